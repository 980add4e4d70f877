// vorlix-probe scene3d: a scene built from a profile-string file of inputs,
// its meshes and the viewer values it printed, and a rendered picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "../probe_support.h"

namespace {

// Supplies one set of machine, block and profile inputs from which the probe builds every scene
// tested here. Each test appends a [Scene] section naming the builder and its options, so the text
// must keep its final line break. The probe prints key=value lines, which the tests look up by
// key, and can also write a picture. Numbers are printed with a decimal comma, whichever sign the
// input used.
const QByteArray kMachine = "[Config]\n"
                            "Machine_Largeur=1200\nMachine_Longueur=1000\nMachine_Hauteur=500\nPosition_Moteur=0\n"
                            "[Jauge]\n"
                            "Text27(0)=12abc\nText27(1)=200\nText27(2)=50\nText27(3)=0\n"
                            "[BLOC]\n"
                            "Text3=1000\nText11=800\nText4=600\nText5=300\nText1=100\nText12=100\nText26=50\n"
                            "Text10=355\nText8=100\nText18=40\nText22=60\nCheck1=1\nOption1=1\nIM_Machine=1\n"
                            "Style=Filaire\n"
                            "[Main]\n"
                            "Text2=300\nText3=200\nText1=36\nText4=24\nzFleche=50\n"
                            "[Profils]\n"
                            "Emplanture=1;0|0,5;0,1|0;0|0.5;-0.1\n"
                            "Saumon=1;0|;|0;0\n"
                            "[FrmConfig]\nOption3=2\n"
                            "[Etat]\nFlag_Stop=1\n";

using Sortie = vxtest::ProbeLines;

// The caller owns the directory, so a picture written there outlives the run and can be opened
// afterwards.
Sortie run(const QByteArray& inputs, const QStringList& options, QTemporaryDir& dir) {
    return vxtest::runProbeOnFile(QStringLiteral("scene3d"), dir.filePath(QStringLiteral("inputs.ini")), inputs, options);
}

} // namespace

TEST(ProbeScene3D, MachineWithHalfPanels) {
    QTemporaryDir dir;
    // Panneau=1 asks for the half panels, the last two of the 30 meshes counted below.
    const Sortie r = run(kMachine + "[Scene]\nBuilder=Build_Machine_3D\nPanneau=1\n", {}, dir);
    ASSERT_EQ(r.code, 0) << r.lines.join(u'\n').toStdString();
    // Marker, 14 parts, support, 12 edges, two half panels.
    EXPECT_EQ(r.value(QStringLiteral("meshes")), QStringLiteral("30"));
    EXPECT_EQ(r.value(QStringLiteral("cameras")), QStringLiteral("1"));
    EXPECT_EQ(r.value(QStringLiteral("lights")), QStringLiteral("1"));
    // Meshes are numbered from 1, so this equals the mesh count.
    EXPECT_EQ(r.value(QStringLiteral("Vue3D_Objet")), QStringLiteral("30"));
    EXPECT_EQ(r.value(QStringLiteral("Render_Mode")), QStringLiteral("1"));
    EXPECT_EQ(r.value(QStringLiteral("Flag_Stop")), QStringLiteral("1"));
    // The input is 12abc: the leading number is kept and the trailing letters are dropped.
    EXPECT_EQ(r.value(QStringLiteral("Text27(0)")), QStringLiteral("12"));
    EXPECT_EQ(r.value(QStringLiteral("Text27(1)")), QStringLiteral("200"));
    EXPECT_EQ(r.value(QStringLiteral("mesh4_min")), QStringLiteral("-38,8;-20;83"));
    // Red, green and blue come first; the fourth number is a fraction, here one half.
    EXPECT_EQ(r.value(QStringLiteral("mesh16_color")), QStringLiteral("255;0;0;0,5"));
    EXPECT_EQ(r.value(QStringLiteral("mesh30_color")), QStringLiteral("0;0;0;1"));
}

TEST(ProbeScene3D, WingAndOutlineAndPreview) {
    QTemporaryDir dir;
    // The --faces option is what makes the probe list face1, checked below.
    Sortie r = run(kMachine + "[Scene]\nBuilder=Build_Aile_3D\nMoities=2\n", {QStringLiteral("--faces")}, dir);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.value(QStringLiteral("meshes")), QStringLiteral("8"));
    EXPECT_EQ(r.value(QStringLiteral("Vue3D_Objet")), QStringLiteral("8"));
    EXPECT_EQ(r.value(QStringLiteral("Flag_Stop")), QStringLiteral("1"));
    EXPECT_EQ(r.value(QStringLiteral("mesh1_color")), QStringLiteral("110;0;0;0,9"));
    // value() answers <missing> for a key that was not printed, so this asks only that the line
    // exists, whatever it holds.
    EXPECT_NE(r.value(QStringLiteral("face1")), QStringLiteral("<missing>"));

    // Reuses the directory: each run rewrites the inputs file and builds its scene in a new
    // process, so no mesh of the wing is counted here.
    r = run(kMachine + "[Scene]\nBuilder=Build_Contour_Aile\n", {}, dir);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.value(QStringLiteral("meshes")), QStringLiteral("4"));

    r = run(kMachine + "[Scene]\nBuilder=Carte_Machine\n", {}, dir);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.value(QStringLiteral("meshes")), QStringLiteral("15"));
    // Mode 3 although the inputs say Style=Filaire, which goes with mode 1 in the machine scene
    // above.
    EXPECT_EQ(r.value(QStringLiteral("Render_Mode")), QStringLiteral("3"));
    EXPECT_EQ(r.value(QStringLiteral("mesh2_max")), QStringLiteral("60;-20;100"));
}

TEST(ProbeScene3D, RendersThePicture) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("scene.png"));
    const Sortie r = run(kMachine + "[Scene]\nBuilder=Build_Machine_3D\nPanneau=0\n",
                      {QStringLiteral("--render"), QStringLiteral("320x240"), QStringLiteral("--out"), png,
                       QStringLiteral("--pixel"), QStringLiteral("0,0")},
                      dir);
    ASSERT_EQ(r.code, 0) << r.lines.join(u'\n').toStdString();
    // toInt() turns a missing value into 0, so an absent line fails as well. The bound is loose on
    // purpose of surviving small changes in the culling.
    EXPECT_GT(r.value(QStringLiteral("drawn")).toInt(), 100);
    EXPECT_EQ(r.value(QStringLiteral("pixel")), QStringLiteral("0;0;0;0;0"));
    QImage image(png);
    // Stops here when the picture did not load, since the pixel loop below would then count
    // nothing.
    ASSERT_EQ(image.size(), QSize(320, 240));
    int lit = 0;
    // The mask drops the alpha byte, which is 255 in an opaque pixel; without it black would count
    // as lit. At least 201 of the 76800 pixels must differ from black.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 200);
}

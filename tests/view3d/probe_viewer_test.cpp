// vorlix-probe viewer: viewer and menu events on fresh models, one a line,
// and the state they leave.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../probe_support.h"

namespace {

using Sortie = vxtest::ProbeLines;

// Plays a list of viewer events, one a line, through the probe and returns the state it prints at
// the end. Every call starts from fresh models, so nothing carries over from one script to the
// next and each expectation follows from its own script alone. Switches are printed as -1 for on
// and 0 for off. The temporary directory goes away on return, which is fine because the output has
// already been collected.
Sortie run(const QByteArray& script) {
    QTemporaryDir dir;
    return vxtest::runProbeOnFile(QStringLiteral("viewer"), dir.filePath(QStringLiteral("events.txt")), script);
}

} // namespace

TEST(ProbeViewer, FreshModels) {
    // An empty script prints the starting values that the other tests depart from.
    const Sortie r = run("");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.value(QStringLiteral("Vue3D_Distance")), QStringLiteral("370"));
    EXPECT_EQ(r.value(QStringLiteral("Vue3D_Verrou")), QStringLiteral("0"));
    // The lock label in the words of the program folder's French file.
    EXPECT_EQ(r.value(QStringLiteral("zlock")), QString::fromUtf8("déverrouillé"));
    EXPECT_EQ(r.value(QStringLiteral("PB_3d")), QStringLiteral("3D On"));
    EXPECT_EQ(r.value(QStringLiteral("Objet")), QStringLiteral("0"));
    EXPECT_EQ(r.value(QStringLiteral("IM_Surface")), QStringLiteral("-1"));
    EXPECT_EQ(r.value(QStringLiteral("IM_Filaire")), QStringLiteral("0"));
    EXPECT_EQ(r.value(QStringLiteral("IM_Machine(0)")), QStringLiteral("-1"));
    EXPECT_EQ(r.value(QStringLiteral("background")), QStringLiteral("0;0;0"));
    EXPECT_EQ(r.value(QStringLiteral("Render_Mode")), QStringLiteral("2"));
    EXPECT_EQ(r.value(QStringLiteral("requests")), QStringLiteral("0"));
    EXPECT_EQ(r.value(QStringLiteral("turns")), QStringLiteral("0"));
}

TEST(ProbeViewer, DragsTurnsAndMenus) {
    // The drag covers 400 pixels to the right and takes 4 off the angle: 3 - 4 = -1, or 0.01 a
    // pixel. Of the two turn events only one is counted, as the first has already used up the
    // pending request.
    Sortie r = run("set Vue3D_Lacet 3\n"
                   "move 0 100 100\n"
                   "down 100 100\n"
                   "move 1 300 100\n"
                   "move 1 500 100\n"
                   "turn\n"
                   "turn\n");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.value(QStringLiteral("Vue3D_Lacet")), QStringLiteral("-1"));
    EXPECT_EQ(r.value(QStringLiteral("turns")), QStringLiteral("1"));
    EXPECT_EQ(r.value(QStringLiteral("requests")), QStringLiteral("0"));
    // Compares the two printed values with each other, so the test holds wherever the drag leaves
    // the camera.
    EXPECT_EQ(r.value(QStringLiteral("light")), r.value(QStringLiteral("camera")));

    // The two styles exclude each other: choosing IM_Filaire also switches IM_Surface off. Two
    // menu events leave a single request, so requests do not add up.
    r = run("menu IM_Machine(3)\nmenu IM_Filaire\n");
    EXPECT_EQ(r.value(QStringLiteral("Objet")), QStringLiteral("3"));
    EXPECT_EQ(r.value(QStringLiteral("IM_Filaire")), QStringLiteral("-1"));
    EXPECT_EQ(r.value(QStringLiteral("IM_Surface")), QStringLiteral("0"));
    EXPECT_EQ(r.value(QStringLiteral("Render_Mode")), QStringLiteral("1"));
    EXPECT_EQ(r.value(QStringLiteral("requests")), QStringLiteral("1"));

    // The menu index is not the object number: entry 2 selects object 4, while entry 3 above
    // selects object 3.
    r = run("menu IM_Machine(2)\nmenu IM_Transparent\n");
    EXPECT_EQ(r.value(QStringLiteral("Objet")), QStringLiteral("4"));
    EXPECT_EQ(r.value(QStringLiteral("background")), QStringLiteral("0;0;255"));
    EXPECT_EQ(r.value(QStringLiteral("Render_Mode")), QStringLiteral("3"));

    // Pressing pb3d twice brings its caption back to the starting text.
    r = run("lock\nset Vue3D_Lacet 1\nturn\nkeyup 16\npb3d\npb3d\n");
    EXPECT_EQ(r.value(QStringLiteral("Vue3D_Verrou")), QStringLiteral("0"));
    EXPECT_EQ(r.value(QStringLiteral("zlock")), QString::fromUtf8("verrouillé"));
    EXPECT_EQ(r.value(QStringLiteral("PB_3d")), QStringLiteral("3D On"));

    r = run("option3 1\n");
    EXPECT_EQ(r.value(QStringLiteral("Render_Mode")), QStringLiteral("1"));
    // Compared as numbers with a tolerance, since the printed text need not be exactly -0,67.
    EXPECT_NEAR(r.number(QStringLiteral("Vue3D_Lacet")), -0.67, 1e-6);
    EXPECT_NEAR(r.number(QStringLiteral("Vue3D_Tangage")), 0.72, 1e-6);

    // An unknown event gives exit code 1 and an error keyed by its line number, here 1.
    r = run("bogus 1\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.value(QStringLiteral("error1")), QStringLiteral("<missing>"));
}

// vorlix-probe wizard: the positioning step, the superposition preview and
// the cut launch on a program folder and a project of its own.
#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

#include "../../../probe_support.h"

namespace {

// Runs the probe's wizard command on a program folder written afresh for each test and checks what
// it prints. SetUp lays down the language file, the settings, the profile and a project with a
// sweep of 20; a test may rewrite the project through projet before calling run. A run hands back
// its printed values by name and leaves the exit code and the raw text in the inherited code and
// output. The tests read code first, because the values mean little when the command itself
// failed.
class WizardProbe : public vxtest::ProbeTest {
public:
    void SetUp() override {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs on
        // a folder that was never created.
        ASSERT_TRUE(dir.isValid());
        // Lang has to exist before the next line writes a file into it.
        QDir(dir.path()).mkdir(QStringLiteral("Lang"));
        write(QStringLiteral("Lang/FRANCAIS.LNG"), "[Messages]\r\n2BL=L2**\r\n200BL=H200**\r\n[AskFor]\r\n5=Q5\r\n");
        // Numbers in the settings carry a decimal comma (0,05), those of the profile below a
        // point. The machine is 1000 wide and 500 long; the tests further down depend on both
        // figures.
        write(QStringLiteral("VORLIX.INI"),
              "[Langue]\r\nLangue=0\r\n[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\n"
              "X1_mm=0,05\r\nX2_mm=0,05\r\nY1_mm=0,05\r\nY2_mm=0,05\r\n[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\n"
              "Y1_Sens=6\r\nY2_Sens=8\r\n[Pas]\r\nX1_NbPas=200\r\nX2_NbPas=200\r\nY1_NbPas=200\r\n"
              "Y2_NbPas=200\r\n[Vitesse]\r\nX1_TpsMini=1000\r\nV_Max=6\r\n"
              "[Machine]\r\nLargeur=1000\r\nHauteur=300\r\nLongueur=500\r\nCarte=KORVEN\r\n"
              "[Chauffe]\r\nTimer_Chauffe=250\r\n[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\nPin_Chauffe=16\r\n"
              "[Bloc]\r\nHauteur=200\r\nLargeur=600\r\nLongueur=400\r\nMarge Gauche=100\r\n"
              "Marge a vide=50\r\nMarge inferieure=10\r\nMarge Haute=50\r\nMarge Basse=20\r\n");
        // A symmetric profile of nine points, leading edge at row 5.
        write(QStringLiteral("profil.dat"),
              "PROFIL\r\n1.0 0.0\r\n0.75 0.04\r\n0.5 0.06\r\n0.25 0.05\r\n0.0 0.0\r\n0.25 -0.05\r\n0.5 -0.06\r\n"
              "0.75 -0.04\r\n1.0 0.0\r\n");
        projet(QStringLiteral("20"));
    }
    // The project: root chord 200, tip chord 100, span 400, the sweep given.
    void projet(const QString& fleche) {
        const QString profil = dir.filePath(QStringLiteral("profil.dat"));
        // The two-argument arg() fills %1 and %2 in a single pass, so a % in the temporary path is
        // not taken for a marker. The profile path goes in twice: root and tip share one file.
        write(QStringLiteral("aile.cvb"),
              QStringLiteral("[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=24\r\nCorde Saumon=100\r\n"
                             "Epaisseur Saumon=12\r\nEnvergure=400\r\nAlign_User=%2\r\nDiedre=0\r\n"
                             "Emplanture=%1\r\nSaumon=%1\r\n")
                  .arg(profil, fleche)
                  .toUtf8()
                  .constData());
    }
    // Runs the probe's wizard command on the folder and the project; the
    // printed values by name (the last one of a name wins).
    QMap<QString, QString> run(QStringList steps) {
        QStringList args{QStringLiteral("wizard"), dir.path(), dir.filePath(QStringLiteral("aile.cvb"))};
        // Appends the steps one by one after the project, so they keep the order in which the test
        // lists them.
        args << steps;
        return runValues(args, vxtest::probeEnvironment(dir.path()));
    }
};

TEST_F(WizardProbe, PositioningTabPlacesTheWing) {
    // Tabs count from 0, so 2 is the third one.
    const auto v = run({QStringLiteral("--tab"), QStringLiteral("2")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("BLOC.T_Perreur")), QStringLiteral("1")) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("BLOC.Text3")), QStringLiteral("1000"));
    EXPECT_EQ(v.value(QStringLiteral("BLOC.Text10")), QStringLiteral("400"));
    EXPECT_FALSE(v.value(QStringLiteral("BLOC.Text21")).isEmpty());
    // Asks contains() rather than value(), which gives an empty string for a missing name too:
    // with neither --preview nor --launch, these names must not be printed.
    EXPECT_FALSE(v.contains(QStringLiteral("sup.rows")));
    EXPECT_FALSE(v.contains(QStringLiteral("cut")));
}

TEST_F(WizardProbe, PreviewLeavesTheRootChartAndDrawsTheClearance) {
    // A run without steps gives the reference rows of the main chart, to compare with those after
    // the preview.
    const auto avant = run({});
    ASSERT_EQ(code, 0) << output.toStdString();
    const auto v = run({QStringLiteral("I_degagement=2"), QStringLiteral("--preview")});
    ASSERT_EQ(code, 0) << output.toStdString();
    // Nine rows, one for each point of the profile.
    EXPECT_EQ(v.value(QStringLiteral("sup.rows")), QStringLiteral("9")) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("F_CDS.Picture4.ScaleWidth")), QStringLiteral("569"));
    for (int r = 1; r <= 9; ++r) {
        const QString k = QStringLiteral("Main.MSChart1.row%1").arg(r);
        EXPECT_EQ(v.value(k), avant.value(k)) << r;
    }
    // Root and tip rows 1-2 to 7-8 (seven each), then the square twice.
    int verts = 0, bleus = 0, jaunes = 0;
    // Each segment needs a key of its own for these counts to hold, since repeated names would
    // fall into one map entry. The colour is the first field of the value, up to the semicolon.
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("seg"))) continue;
        if (it.value().startsWith(QLatin1String("green;"))) ++verts;
        if (it.value().startsWith(QLatin1String("blue;"))) ++bleus;
        if (it.value().startsWith(QLatin1String("yellow;"))) ++jaunes;
    }
    EXPECT_EQ(verts, 7);
    EXPECT_EQ(bleus, 7);
    // Six strokes a pass, the short lead-in and five for the square, drawn in two passes: 12.
    EXPECT_EQ(jaunes, 12);
}

TEST_F(WizardProbe, LaunchAfterAFailedLengthCheckIsRefused) {
    // A sweep of 300 puts the leading-edge lines 750 apart on a machine 500 long.
    projet(QStringLiteral("300"));
    const auto v = run({QStringLiteral("--launch")});
    // A refused cut still exits with 0; the refusal shows only in the printed values.
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("cut")), QStringLiteral("refused")) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("steps")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("heat")), QStringLiteral("off"));
    EXPECT_EQ(v.value(QStringLiteral("motors")), QStringLiteral("off"));
    // L2 is the text SetUp gave to message 2BL in the language file.
    EXPECT_TRUE(output.contains(QStringLiteral("L2"))) << output.toStdString();
}

TEST_F(WizardProbe, LaunchRunsAndStopEndsItSafe) {
    const auto fin = run({QStringLiteral("--launch")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(fin.value(QStringLiteral("cut")), QStringLiteral("done")) << output.toStdString();
    const qlonglong total = fin.value(QStringLiteral("steps")).toLongLong();
    // Makes sure that the full cut is longer than the 40 steps asked for below, so that the second
    // run stops part way and not at its natural end.
    EXPECT_GT(total, 100);
    EXPECT_EQ(fin.value(QStringLiteral("heat")), QStringLiteral("off"));
    EXPECT_EQ(fin.value(QStringLiteral("motors")), QStringLiteral("off"));
    EXPECT_EQ(fin.value(QStringLiteral("CDS_Actif")), QStringLiteral("True"));

    const auto v = run({QStringLiteral("--launch"), QStringLiteral("--stop-at"), QStringLiteral("40")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("cut")), QStringLiteral("stopped")) << output.toStdString();
    // Exactly 40: no further step is counted once the stop is reached.
    EXPECT_EQ(v.value(QStringLiteral("steps")), QStringLiteral("40"));
    EXPECT_EQ(v.value(QStringLiteral("heat")), QStringLiteral("off"));
    EXPECT_EQ(v.value(QStringLiteral("motors")), QStringLiteral("off"));
    EXPECT_EQ(v.value(QStringLiteral("F_CDS.PB_Chauffe")), QStringLiteral("0"));
}

} // namespace

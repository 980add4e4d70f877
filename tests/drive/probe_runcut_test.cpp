// vorlix-probe run-cut and estimate: a small cut run assisted, free,
// simulated and stopped on the recording fake, and the estimates of a known
// material over the same job.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "../naca4.h"
#include "../probe_support.h"
#include "grblstandin.h"

namespace {

class ProbeRunCut : public vxtest::FolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // X1 3/2, X2 5/4, Y1 7/6, Y2 9/8, 0,5 mm a step.
        write(QStringLiteral("VORLIX.INI"), vxtest::petiteMachine("0,5"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("job")));
        write(QStringLiteral("job/root.dat"), "1 0\r\n0 1\r\n1 1\r\n");
        write(QStringLiteral("job/tip.dat"), "1 0\r\n0 1\r\n1 1\r\n");
        // Leading edges at 30, trailing edges at 10, bottom lines at 5.
        write(QStringLiteral("job/cut.job"),
              "[Cut]\r\nRoot=root.dat\r\nTip=tip.dat\r\n"
              "[Placement]\r\nX_BA_Cote0=30\r\nX_BdF_Cote0=10\r\nX_BA_CoteW=30\r\nX_BdF_CoteW=10\r\n"
              "Y_Haut_Cote0=6\r\nY_Bas_Cote0=5\r\nY_Haut_CoteW=6\r\nY_Bas_CoteW=5\r\n"
              "[Estim]\r\nCombo3=Dur" +
                  QByteArray(50, ' ') +
                  ";30;2;61;8;20;100;300;0,5;1,5;\r\nHScroll8=5\r\nIndice=40\r\nText8=50\r\nText18=20\r\n"
                  "Text2=250\r\nText3=200\r\nText22=0,8\r\nText28=0,7\r\nHScroll1=5\r\n");
    }
    QStringList probe(const QString& command, const QStringList& options) {
        const vxtest::ProbeRun r = vxtest::runProbe(
            QStringList{command, dir.path(), dir.filePath(QStringLiteral("job/cut.job"))} + options, std::nullopt, 120000);
        if (!r.finished) return {};
        EXPECT_EQ(r.code, 0);
        // The travel verdict and the gauge after each run have tests of their own.
        QStringList l = r.lines();
        l.removeIf([](const QString& s) {
            return s.startsWith(QLatin1String("travel=")) || s.startsWith(QLatin1String("gauge=")) ||
                   s.startsWith(QLatin1String("position_steps=")) || s.startsWith(QLatin1String("time=")) ||
                   s.startsWith(QLatin1String("run_steps="));
        });
        return l;
    }
    // The lines that are not writes.
    static QStringList sansEcritures(const QStringList& out) {
        QStringList r;
        for (const QString& l : out)
            if (!l.startsWith(QLatin1String("t="))) r << l;
        return r;
    }
    static int ecritures(const QStringList& out) { return int(out.size() - sansEcritures(out).size()); }
};

TEST_F(ProbeRunCut, AnAssistedCutComesBackWithHeatAndMotorsOff) {
    const QStringList out = probe(QStringLiteral("run-cut"), {QStringLiteral("--gauge"), QStringLiteral("0;0;7;8")});
    EXPECT_GT(ecritures(out), 0);
    EXPECT_EQ(sansEcritures(out),
              (QStringList{"send=4;80;160;Y1DY2D", "send=2;64;128;Y2D", "send=20;5;10;X1AX2A", "send=20;0;10;X1RX2R",
                           "send=2;0;160;Y1MY2M", "send=2;0;128;Y2M", "X1=0,0000", "X2=0,0000", "Y1=7,0000",
                           "Y2=8,0000", "heat=off", "motors=off", "control=11", "board=0/17/0/0", "Flag_Stop=1", "Tag=",
                           "status=>> Retour Hauteur", "progress_max=80", "progress=80", "runfile=absent",
                           "steps=130"}));
}

TEST_F(ProbeRunCut, FreeSimulatedAndStoppedRuns) {
    // Free: no positioning; the gauge shows its frame again, with the wire
    // where the cut left it (far enough from X = 0 for the 5 mm back-off to
    // stay on the machine): 5 mm back on both carriages, and the line-up.
    QStringList out = sansEcritures(probe(QStringLiteral("run-cut"), {QStringLiteral("--free"), QStringLiteral("--gauge"),
                                                                       QStringLiteral("13;14;5;6")}));
    EXPECT_EQ(out.mid(0, 5), (QStringList{"send=10;0;10;X1RX2R", "X1=8,0000", "X2=9,0000", "Y1=6,0000", "Y2=7,0000"}));
    EXPECT_TRUE(out.contains(QStringLiteral("status=>> Rattrapage Flèche")));
    EXPECT_TRUE(out.contains(QStringLiteral("motors=off")));

    // A simulation, pre-heat included, writes nothing at all.
    const QStringList sim = probe(QStringLiteral("run-cut"), {QStringLiteral("--simulate"), QStringLiteral("--heat"),
                                                                QStringLiteral("50"), QStringLiteral("--preheat"),
                                                                QStringLiteral("1")});
    EXPECT_EQ(ecritures(sim), 0);
    EXPECT_TRUE(sim.contains(QStringLiteral("steps=142")));
    EXPECT_TRUE(sim.contains(QStringLiteral("runfile=absent")));
    EXPECT_TRUE(sim.contains(QStringLiteral("motors=off")));

    // STOP at the 50th step: no return, the Tag stays, the run file is gone.
    out = sansEcritures(probe(QStringLiteral("run-cut"), {QStringLiteral("--stop-at"), QStringLiteral("50")}));
    EXPECT_EQ(out.mid(0, 2), (QStringList{"send=10;0;160;Y1MY2M", "send=20;5;10;X1AX2A"}));
    EXPECT_TRUE(out.contains(QStringLiteral("Tag=assist")));
    EXPECT_TRUE(out.contains(QStringLiteral("heat=off")));
    EXPECT_TRUE(out.contains(QStringLiteral("motors=off")));
    EXPECT_TRUE(out.contains(QStringLiteral("steps=50")));
    EXPECT_TRUE(out.contains(QStringLiteral("runfile=absent")));
}

TEST_F(ProbeRunCut, ThreeCutsInARowEndExactlyWhereTheyStarted) {
    // Assisted cuts and simulations, each back to the start by its return
    // move: the gauge counts whole steps, so nothing drifts.
    for (const char* mode : {"", "--simulate"}) {
        SCOPED_TRACE(mode);
        QStringList args{QStringLiteral("run-cut"), dir.path(), dir.filePath(QStringLiteral("job/cut.job")),
                         QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--gauge"),
                         QStringLiteral("0;0;7;8")};
        if (*mode) args << QString::fromLatin1(mode);
        const vxtest::ProbeRun r = vxtest::runProbe(args, std::nullopt, 120000);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 0);
        QStringList runs, travel, gauge, steps;
        for (const QString& l : r.lines()) {
            if (l.startsWith(QLatin1String("repeat_run="))) runs << l;
            if (l.startsWith(QLatin1String("travel="))) travel << l;
            if (l.startsWith(QLatin1String("gauge="))) gauge << l;
            if (l.startsWith(QLatin1String("position_steps="))) steps << l;
        }
        EXPECT_EQ(runs, (QStringList{"repeat_run=1", "repeat_run=2", "repeat_run=3"}));
        EXPECT_EQ(travel, QStringList(3, QStringLiteral("travel=ok")));
        EXPECT_EQ(gauge, QStringList(3, QStringLiteral("gauge=0,0000;0,0000;7,0000;8,0000")));
        EXPECT_EQ(steps, QStringList(3, QStringLiteral("position_steps=0;0;14;16")));
    }
}

TEST_F(ProbeRunCut, ACutThatWouldLeaveTheMachineIsRefusedEachTime) {
    // Bottom lines at 140 mm on a machine 100 mm high: all three runs are
    // tried, each refused before a step, heat and motors off.
    QFile job(dir.filePath(QStringLiteral("job/cut.job")));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    QByteArray texte = job.readAll();
    job.close();
    texte.replace("Y_Haut_Cote0=6", "Y_Haut_Cote0=150").replace("Y_Bas_Cote0=5", "Y_Bas_Cote0=140");
    texte.replace("Y_Haut_CoteW=6", "Y_Haut_CoteW=150").replace("Y_Bas_CoteW=5", "Y_Bas_CoteW=140");
    write(QStringLiteral("job/cut.job"), texte);
    QFile ini(dir.filePath(QStringLiteral("VORLIX.INI")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[Machine]\r\nLongueur=500\r\nHauteur=100\r\n");
    ini.close();
    const vxtest::ProbeRun r = vxtest::runProbe(
        QStringList{QStringLiteral("run-cut"), dir.path(), dir.filePath(QStringLiteral("job/cut.job")),
                    QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--gauge"), QStringLiteral("0;0;7;8")},
        std::nullopt, 120000);
    ASSERT_TRUE(r.finished);
    const QStringList l = r.lines();
    EXPECT_EQ(l.filter(QStringLiteral("repeat_run=")).size(), 3);
    const QStringList refus = l.filter(QStringLiteral("travel="));
    ASSERT_EQ(refus.size(), 3);
    for (const QString& t : refus) {
        // The highest point of the whole path: the outline's top line.
        EXPECT_EQ(t, QStringLiteral("travel=refused;axis=Y1;planned=150,0000;limit=100,0000"));
    }
    EXPECT_EQ(l.filter(QStringLiteral("send=")).size(), 0);
    EXPECT_TRUE(l.contains(QStringLiteral("heat=off")));
    EXPECT_TRUE(l.contains(QStringLiteral("motors=off")));
    EXPECT_TRUE(l.contains(QStringLiteral("steps=0")));
    EXPECT_TRUE(l.contains(QStringLiteral("runfile=absent")));
}

TEST_F(ProbeRunCut, AFullDiskNamesTheSystemsReasonAndLeavesNoPartialFile) {
    // Each step file in turn lands on a full device: the message names the
    // system's reason, nothing moves, and neither file is left behind.
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    for (const char* nom : {"DECOUPE.TXT", "DECOUPE.DPC"}) {
        SCOPED_TRACE(nom);
        const QString plein = dir.filePath(QString::fromLatin1(nom));
        QFile::remove(plein);
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), plein));
        const vxtest::ProbeRun r = vxtest::runProbe(
            QStringList{QStringLiteral("run-cut"), dir.path(), dir.filePath(QStringLiteral("job/cut.job")),
                        QStringLiteral("--gauge"), QStringLiteral("0;0;7;8")},
            std::nullopt, 120000);
        ASSERT_TRUE(r.finished);
        const QStringList l = r.lines();
        const QStringList messages = l.filter(QStringLiteral("message="));
        ASSERT_FALSE(messages.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(messages.join(u' ').contains(QStringLiteral("No space left on device"))) << messages.join(u' ').toStdString();
        EXPECT_FALSE(messages.join(u' ').contains(QStringLiteral("Unknown error")));
        EXPECT_TRUE(l.filter(QStringLiteral("send=")).isEmpty());
        EXPECT_TRUE(l.contains(QStringLiteral("steps=0")));
        EXPECT_TRUE(l.contains(QStringLiteral("heat=off")));
        EXPECT_TRUE(l.contains(QStringLiteral("motors=off")));
        EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("DECOUPE.TXT"))).exists());
        EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("DECOUPE.DPC"))).exists());
        QFile::remove(plein);
    }
}

TEST_F(ProbeRunCut, WithoutTheParallelPortEachCommandSaysWhy) {
    // The program's own port in place of the fake, on a system without
    // /dev/parport0: every command that needs it names the device and the
    // system's reason, and nothing is counted as moved.
    if (QFileInfo::exists(QStringLiteral("/dev/parport0"))) GTEST_SKIP() << "this system has a parallel port";
    write(QStringLiteral("s.SAP"), "[1] Avance;;;10;x;\r\n");
    const QString job = dir.filePath(QStringLiteral("job/cut.job"));
    const QString real = QStringLiteral("--real-port");
    const QList<QStringList> commandes = {
        {QStringLiteral("jog"), dir.path(), QStringLiteral("axis"), QStringLiteral("1"), QStringLiteral("10"),
         QStringLiteral("10"), real},
        {QStringLiteral("jog"), dir.path(), QStringLiteral("arrow"), QStringLiteral("0"), QStringLiteral("5"),
         QStringLiteral("5"), real},
        {QStringLiteral("goto"), dir.path(), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"),
         QStringLiteral("10"), real},
        {QStringLiteral("run-cut"), dir.path(), job, QStringLiteral("--gauge"), QStringLiteral("0;0;7;8"), real},
        {QStringLiteral("script-run"), dir.path(), dir.filePath(QStringLiteral("s.SAP")), real},
    };
    for (const QStringList& c : commandes) {
        SCOPED_TRACE(c.join(u' ').toStdString());
        const vxtest::ProbeRun r = vxtest::runProbe(c, std::nullopt, 120000);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 0);
        const QStringList l = r.lines();
        const QStringList messages = l.filter(QRegularExpression(QStringLiteral("^message=")));
        ASSERT_FALSE(messages.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("/dev/parport0"))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("No such file or directory"))) << messages[0].toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("steps=0"))) << r.out.toStdString();
    }
}

TEST_F(ProbeRunCut, EstimatesOfAKnownMaterial) {
    const QStringList out = probe(QStringLiteral("estimate"), {QStringLiteral("--plus"), QStringLiteral("1"),
                                                               QStringLiteral("--minus"), QStringLiteral("2"),
                                                               QStringLiteral("--valider")});
    // The whole run from the gauge at 0 (down 10 steps to the bottom lines,
    // 20 to the trailing edge, the 80 of the outline, and back): 142 steps
    // of 1000 x 0,5 / (5 x 750) s, 18,9 s; at the suggested 4 mm/s, 23,7 s.
    EXPECT_EQ(out, (QStringList{"Text1(0)=00:18", "Text1(1)=0,8", "Text1(2)=0,7", "Text1(3)=5", "Text1(4)=40",
                                "Text1(5)=1,25", "Text1(6)=1", "Text1(7)=4", "Text1(8)=40,33", "Text1(9)=00:23",
                                "Text1(10)=80", "Text1(11)=Dur" + QString(50, u' ') + ";30;2;61;8;20;100;300;0,5;1,5;",
                                "Text1(12)=250", "Text1(13)=200", "HScroll8=4", "HScroll9=101", "Text22=1,25",
                                "Text28=1", "Togglebutton3=1", "Mode_Decoupe=0"}));
    // On the board, with the gauge hidden, a step lasts 1000ths in place of 750ths.
    const QStringList carte = probe(QStringLiteral("estimate"), {QStringLiteral("--board")});
    EXPECT_EQ(carte.value(0), QStringLiteral("Text1(0)=00:14"));
}

// The estimate times the run's own step plan: a NACA 2412 panel (chords 200
// and 120) on a machine of 0,0125 mm a step on X and 0,00625 on Y, from the
// origin and from where a stopped cut left the wire, assisted and free, with
// and without the pre-heat: "estimate" says within 2 % what "run-cut" takes
// on the drive's clock, and both agree on the travel.
TEST_F(ProbeRunCut, TheEstimateIsTheRunsTimeWithinTwoPercent) {
    write(QStringLiteral("VORLIX.INI"),
          "[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\n"
          "X1_mm=0,0125\r\nX2_mm=0,0125\r\nY1_mm=0,00625\r\nY2_mm=0,00625\r\n[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\n"
          "Y1_Sens=6\r\nY2_Sens=8\r\n[Vitesse]\r\nV_Max=6\r\n[Machine]\r\nLargeur=1000\r\nHauteur=300\r\n"
          "Longueur=1000\r\n[Chauffe]\r\nTimer_Chauffe=250\r\n[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\n"
          "Pin_Chauffe=16\r\n");
    const vxtest::Naca4 n = vxtest::naca2412();
    write(QStringLiteral("job/n2412.dat"), vxtest::seligFile(n));
    write(QStringLiteral("job/panel.job"),
          "[Cut]\r\nRoot=n2412.dat\r\nTip=n2412.dat\r\n"
          "[Placement]\r\nX_BA_Cote0=250\r\nX_BdF_Cote0=50\r\nX_BA_CoteW=220\r\nX_BdF_CoteW=100\r\n"
          "Y_Haut_Cote0=64\r\nY_Bas_Cote0=40\r\nY_Haut_CoteW=54,4\r\nY_Bas_CoteW=40\r\n"
          "[Estim]\r\nHScroll1=5\r\n");
    struct Cas {
        QStringList run, estimate;
    };
    const QStringList assiste{QStringLiteral("--feed"), QStringLiteral("5")};
    const QStringList ailleurs{QStringLiteral("--gauge"), QStringLiteral("15;15;19,79;19,79")};
    const Cas cas[] = {
        {assiste, {}},
        {assiste + ailleurs, ailleurs},
        {assiste + QStringList{QStringLiteral("--heat"), QStringLiteral("40"), QStringLiteral("--preheat"), QStringLiteral("7")},
         {QStringLiteral("--heat"), QStringLiteral("--preheat"), QStringLiteral("7")}},
        {assiste + ailleurs + QStringList{QStringLiteral("--free")}, ailleurs + QStringList{QStringLiteral("--free")}},
    };
    auto valeur = [](const QStringList& lignes, const QString& cle) {
        for (const QString& l : lignes)
            if (l.startsWith(cle + u'=')) return l.mid(cle.size() + 1);
        return QString();
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.run.join(u' ').toStdString());
        const QString job = dir.filePath(QStringLiteral("job/panel.job"));
        const vxtest::ProbeRun run = vxtest::runProbe(QStringList{QStringLiteral("run-cut"), dir.path(), job} + c.run,
                                                      std::nullopt, 240000);
        const vxtest::ProbeRun est = vxtest::runProbe(
            QStringList{QStringLiteral("estimate"), dir.path(), job} + c.estimate, std::nullopt, 120000);
        ASSERT_TRUE(run.finished && est.finished);
        const QStringList r = run.lines(), e = est.lines();
        EXPECT_EQ(valeur(r, QStringLiteral("travel")), QStringLiteral("ok")) << run.out.toStdString();
        EXPECT_EQ(valeur(e, QStringLiteral("travel")), QStringLiteral("ok")) << est.out.toStdString();
        const double tRun = valeur(r, QStringLiteral("time")).replace(u',', u'.').toDouble();
        const double tEstime = valeur(e, QStringLiteral("time")).replace(u',', u'.').toDouble();
        ASSERT_GT(tRun, 60);
        EXPECT_NEAR(tEstime, tRun, 0.02 * tRun) << est.out.toStdString();
    }
}

} // namespace

namespace {

// grbl-run streams the cut's own G-code export to a controller (a stand-in
// grbl on a pseudo-terminal): the whole cut answered and back where it
// started, or stopped after a given line; a port that is no controller is
// said; a wrong option is a usage error.
// An action script with the board "grbl (port série)": each row a jog of
// the controller, the row's heat as the spindle before it, the gauge where
// the controller ends, the spindle off at the end.
TEST_F(ProbeRunCut, AScriptRunsAsGcodeOnTheGrblController) {
    vxt::GrblStandIn s;
    write(QStringLiteral("VORLIX.INI"),
          vxtest::petiteMachine("0,5", "[Machine]\r\nCarte=GRBL\r\nGrbl_Port=" + s.port().toLocal8Bit() + "\r\n"));
    write(QStringLiteral("g.SAP"), "[1] Avance;x;;30;x;\r\n[3] Monte Gauche;;;2.5;\r\n");
    const vxtest::ProbeRun r =
        vxtest::runProbe(QStringList{QStringLiteral("script-run"), dir.path(), dir.filePath(QStringLiteral("g.SAP"))}, std::nullopt, 120000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    QStringList commandes;
    for (const QByteArray& l : s.lignes())
        if (!l.startsWith("G10")) commandes << QString::fromLatin1(l);
    ASSERT_EQ(commandes.size(), 5) << commandes.join(u'|').toStdString() << r.out.toStdString();
    EXPECT_TRUE(commandes[0].startsWith(QStringLiteral("M3 S"))) << commandes[0].toStdString();
    EXPECT_TRUE(commandes[1].startsWith(QStringLiteral("$J=G91 G21 X30 Y0 Z30 A0 F"))) << commandes[1].toStdString();
    EXPECT_EQ(commandes[2], QStringLiteral("M5"));
    EXPECT_TRUE(commandes[3].startsWith(QStringLiteral("$J=G91 G21 X0 Y2.5 Z0 A0 F"))) << commandes[3].toStdString();
    EXPECT_EQ(commandes[4], QStringLiteral("M5"));
    EXPECT_FALSE(s.broche());
    const QStringList l = r.lines();
    QString jauge;
    for (const QString& x : l)
        if (x.startsWith(QLatin1String("gauge2="))) jauge = x.mid(7);
    const QStringList v = jauge.split(u';');
    ASSERT_EQ(v.size(), 4) << r.out.toStdString();
    const double attendu[4] = {30, 30, 2.5, 0};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(QString(v[i]).replace(u',', u'.').toDouble(), attendu[i], 1e-9) << i;
    // Nothing was stepped on the port.
    EXPECT_TRUE(l.contains(QStringLiteral("steps=0"))) << r.out.toStdString();
}

TEST_F(ProbeRunCut, GrblRunStreamsTheCutsGcodeToTheController) {
    const QString job = dir.filePath(QStringLiteral("job/cut.job"));
    auto valeur = [](const QStringList& lignes, const QString& cle) {
        for (const QString& l : lignes)
            if (l.startsWith(cle + u'=')) return l.mid(cle.size() + 1);
        return QString();
    };
    for (const QString& axes : {QStringLiteral("XYZA"), QStringLiteral("XYUV")}) {
        SCOPED_TRACE(axes.toStdString());
        vxt::GrblStandIn s;
        const vxtest::ProbeRun r = vxtest::runProbe(QStringList{QStringLiteral("grbl-run"), dir.path(), job, QStringLiteral("--port"),
                                                                s.port(), QStringLiteral("--axes"), axes},
                                                    std::nullopt, 120000);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 0) << r.out.toStdString();
        const QStringList l = r.lines();
        EXPECT_EQ(valeur(l, QStringLiteral("stopped")), QStringLiteral("0")) << r.out.toStdString();
        EXPECT_GT(valeur(l, QStringLiteral("lines")).toInt(), 5) << r.out.toStdString();
        EXPECT_TRUE(valeur(l, QStringLiteral("error")).isEmpty()) << r.out.toStdString();
        // An assisted cut from the origin comes back to it.
        for (const char* a : {"X1", "X2", "Y1", "Y2"})
            EXPECT_EQ(valeur(l, QString::fromLatin1(a)), QStringLiteral("0,0000")) << a << r.out.toStdString();
        EXPECT_LE(s.maxRx(), 127);
        EXPECT_FALSE(s.broche());
    }
    {
        vxt::GrblStandIn s;
        const vxtest::ProbeRun r = vxtest::runProbe(QStringList{QStringLiteral("grbl-run"), dir.path(), job, QStringLiteral("--port"),
                                                                s.port(), QStringLiteral("--stop-at-line"), QStringLiteral("3")},
                                                    std::nullopt, 120000);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(valeur(r.lines(), QStringLiteral("stopped")), QStringLiteral("1")) << r.out.toStdString();
        EXPECT_TRUE(s.tempsReel().contains('!'));
        EXPECT_FALSE(s.broche());
    }
    // A device that is no controller: said, nothing answered.
    const vxtest::ProbeRun n = vxtest::runProbe(
        QStringList{QStringLiteral("grbl-run"), dir.path(), job, QStringLiteral("--port"), dir.filePath(QStringLiteral("absent"))},
        std::nullopt, 60000);
    ASSERT_TRUE(n.finished);
    EXPECT_FALSE(valeur(n.lines(), QStringLiteral("error")).isEmpty()) << n.out.toStdString();
    EXPECT_EQ(valeur(n.lines(), QStringLiteral("lines")), QStringLiteral("0")) << n.out.toStdString();
    for (const QStringList& mauvais : {QStringList{QStringLiteral("--axes"), QStringLiteral("XYZB")}, QStringList{}}) {
        const vxtest::ProbeRun u = vxtest::runProbe(QStringList{QStringLiteral("grbl-run"), dir.path(), job} + mauvais, std::nullopt, 60000);
        ASSERT_TRUE(u.finished);
        EXPECT_EQ(u.code, 2);
    }
}

} // namespace

// vorlix-probe run-cut and estimate: a small cut run assisted, free,
// simulated and stopped on the recording fake, and the estimates of a known
// material over the same job.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "../probe_support.h"

namespace {

class ProbeRunCut : public vxtest::FolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // X1 3/2, X2 5/4, Y1 7/6, Y2 9/8, 0,5 mm a step.
        write(QStringLiteral("VORLIX.INI"),
              "[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\n"
              "X1_mm=0,5\r\nX2_mm=0,5\r\nY1_mm=0,5\r\nY2_mm=0,5\r\n[Pas Perdus]\r\nX_Perdus=0\r\n"
              "[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\nY1_Sens=6\r\nY2_Sens=8\r\n"
              "X1_Inv=0\r\nX2_Inv=0\r\nY1_Inv=0\r\nY2_Inv=0\r\n"
              "[Chauffe]\r\nTimer_Chauffe=250\r\n[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\nPin_Chauffe=16\r\n"
              "[Port]\r\nLPT=-1\r\n");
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
                   s.startsWith(QLatin1String("position_steps="));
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
    // Free: no positioning; the gauge shows its frame again.
    QStringList out = sansEcritures(
        probe(QStringLiteral("run-cut"), {QStringLiteral("--free"), QStringLiteral("--gauge"), QStringLiteral("3;4;5;6")}));
    EXPECT_EQ(out.mid(0, 5), (QStringList{"send=10;0;10;X1RX2R", "X1=3", "X2=4", "Y1=5", "Y2=6"}));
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

TEST_F(ProbeRunCut, EstimatesOfAKnownMaterial) {
    const QStringList out = probe(QStringLiteral("estimate"), {QStringLiteral("--plus"), QStringLiteral("1"),
                                                               QStringLiteral("--minus"), QStringLiteral("2"),
                                                               QStringLiteral("--valider")});
    EXPECT_EQ(out, (QStringList{"Text1(0)=00:10", "Text1(1)=0,8", "Text1(2)=0,7", "Text1(3)=5", "Text1(4)=40",
                                "Text1(5)=1,25", "Text1(6)=1", "Text1(7)=4", "Text1(8)=40,33", "Text1(9)=01:00",
                                "Text1(10)=80", "Text1(11)=Dur" + QString(50, u' ') + ";30;2;61;8;20;100;300;0,5;1,5;",
                                "Text1(12)=250", "Text1(13)=200", "HScroll8=4", "HScroll9=101", "Text22=1,25",
                                "Text28=1", "Togglebutton3=1", "Mode_Decoupe=0"}));
    // On the board a step lasts 600ths in place of 750ths.
    const QStringList carte = probe(QStringLiteral("estimate"), {QStringLiteral("--board")});
    EXPECT_EQ(carte.value(0), QStringLiteral("Text1(0)=00:13"));
}

} // namespace

// vorlix-probe build-cut: a small cut built in estimate mode from a job file,
// its step lines, run lines and total, and a stopped build.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "../probe_support.h"

namespace {

// Program folder, job/ inputs and work/ output are kept apart, so a file written to the wrong
// place shows.
class ProbeBuildCut : public vxtest::FolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // X1 3/2, X2 5/4, Y1 7/6, Y2 9/8, 1 mm a step.
        write(QStringLiteral("VORLIX.INI"), vxtest::petiteMachine("1"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("job")));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("work")));
        // Trailing edge, leading edge, trailing edge; the tip written with commas.
        write(QStringLiteral("job/root.dat"), "1 0\r\n0 1\r\n1 1\r\n");
        // Same three points as root.dat, but with decimal commas on the first line and bare LF
        // endings: both spellings have to be readable.
        write(QStringLiteral("job/tip.dat"), "1,0 0,0\n0 1\n1 1\n");
    }
    // Each call overwrites job/cut.job. `cut` must end with a line break, because [Placement] is
    // appended straight after it. A run that does not finish gives an empty list and leaves `code`
    // as the caller set it, hence the -1 in the first test.
    QStringList probe(const QByteArray& cut, int* code = nullptr) {
        write(QStringLiteral("job/cut.job"),
              "[Cut]\r\n" + cut +
                  "[Placement]\r\nX_BA_Cote0=2\r\nX_BA_CoteW=2.0\r\nY_Haut_Cote0=1\r\nY_Haut_CoteW=1\r\n");
        const vxtest::ProbeRun r =
            vxtest::runProbe({QStringLiteral("build-cut"), dir.path(), dir.filePath(QStringLiteral("job/cut.job")),
                              QStringLiteral("--dir"), dir.filePath(QStringLiteral("work"))});
        if (!r.finished) return {};
        if (code) *code = r.code;
        return r.lines();
    }
};

TEST_F(ProbeBuildCut, PrintsStepAndRunLinesAndLeavesTheRunFile) {
    int code = -1;
    const QStringList out = probe("Root=root.dat\r\nTip=tip.dat\r\nAile_Gauche=0\r\nDegagement=1\r\n"
                                  "Epaisseur_Emplanture=20\r\nzFleche=0\r\n",
                                  &code);
    EXPECT_EQ(code, 0);
    // The number after step= is the sum of the direction bits: X1 forward 1 plus X2 forward 4
    // gives 5, X2 alone gives 4, backward and up moves add 0.
    QStringList attendu{QStringLiteral("step=5;170*20:X1AY1MX2AY2M !2"), QStringLiteral("step=5;10*20:X1AX2A !2"),
                        QStringLiteral("step=4;8*10:X2A;99 !rattrappage Saumon ")};
    for (int i = 0; i < 11; ++i) attendu << QStringLiteral("step=5;10*10:X1AX2A;99 !avance_synchro vers ext\u00e9rieur ");
    for (int i = 0; i < 11; ++i) attendu << QStringLiteral("step=0;10*10:X1RX2R;99 !retour_synchro vers int\u00e9rieur ");
    attendu << QStringLiteral("step=0;8*10:X2R;99 !retour Saumon ") << QStringLiteral("step=0;10*20:X1RX2R !3")
            << QStringLiteral("step=0;10*20:X1RX2R !3");
    // Equal neighbouring step lines fold into one run line that starts with their count, so the 11
    // forward lines become run=11-5. The counts 1+1+1+11+11+1+2 add up to the total of 28.
    attendu << QStringLiteral("run=1-5;170*20:X1AY1MX2AY2M !2") << QStringLiteral("run=1-5;10*20:X1AX2A !2")
            << QStringLiteral("run=1-4;8*10:X2A;99 !rattrappage Saumon ")
            << QStringLiteral("run=11-5;10*10:X1AX2A;99 !avance_synchro vers ext\u00e9rieur ")
            << QStringLiteral("run=11-0;10*10:X1RX2R;99 !retour_synchro vers int\u00e9rieur ")
            << QStringLiteral("run=1-0;8*10:X2R;99 !retour Saumon ") << QStringLiteral("run=2-0;10*20:X1RX2R !3")
            << QStringLiteral("total=28");
    EXPECT_EQ(out, attendu);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("work/DECOUPE.DPC"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("work/DECOUPE.TXT"))));
    // The run file goes where --dir points, with no second copy in the program folder.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("DECOUPE.DPC"))));
}

TEST_F(ProbeBuildCut, AStoppedBuildPrintsItsMessageAndNoRunLine) {
    // Two points only: the third one, which leads back from the leading edge in root.dat, is
    // absent.
    write(QStringLiteral("job/flat.dat"), "1 0\r\n0 0\r\n");
    const QStringList out = probe("Root=root.dat\r\nTip=flat.dat\r\n");
    // Exactly two lines means no step or run line came out either; the assert also protects the
    // two indexed reads below.
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0], QStringLiteral("stopped=1"));
    EXPECT_TRUE(out[1].startsWith(QStringLiteral("message="))) << out[1].toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("work/DECOUPE.DPC"))));
}

} // namespace

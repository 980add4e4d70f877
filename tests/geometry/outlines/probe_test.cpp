// vorlix-probe pipeline: a project file and its profile files on disk, the
// fields set on the command line, the rows and extents printed.
#include "../probe_fixture.h"

namespace {

// Each test writes a project and a seven-point profile to disk, runs the probe on them and
// compares the printed values as text, so decimal commas and padding count too. Position 30, size
// 5 and thickness 20 repeat NotchTest, which keeps its hand-worked numbers valid here.
class ProbePipeline : public ProbeFilesTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Upper surface 1 -> 0.6 -> 0.2, leading edge 0, lower surface back.
        write(QStringLiteral("SEVEN.DAT"), "SEVEN POINTS\r\n1.0 0.0\r\n0.6 0.05\r\n0.2 0.06\r\n0.0 0.0\r\n"
                                           "0.2 -0.04\r\n0.6 -0.03\r\n1.0 0.0\r\n");
        // The root names its profile by a path in another directory, while SEVEN.DAT lies beside
        // the project, so the expected rows need it to be found by file name. Only the tip has a
        // skin.
        write(QStringLiteral("wing.cvb"),
              "[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=20\r\nPeau Emplanture=0\r\nPeau Saumon=1\r\n"
              "Corde Saumon=200\r\nEpaisseur Saumon=20\r\nEmplanture=C:\\profils\\SEVEN.DAT\r\nSaumon=SEVEN.DAT\r\n"
              "Vrillage=0\r\n=\r\n[Longerons]\r\nIntrados=0\r\nExtrados=0\r\nBA=0\r\nType_BA=0\r\nHauteur_BA=3\r\n"
              "Profondeur_BA=3\r\nType_Saignee=2\r\ndiametre=5\r\n=\r\n[Ailerons]\r\nLargeur=0\r\n"
              "[Saignee]\r\nSaignee=-1\r\nDistance BA=30\r\n=\r\n");
    }
    QString run(QStringList args) {
        // The project goes in first and the command before it, giving pipeline, wing.cvb, then the
        // caller's arguments. Swapping the two prepends would put the project where the command
        // belongs.
        args.prepend(dir.filePath(QStringLiteral("wing.cvb")));
        args.prepend(QStringLiteral("pipeline"));
        return runProbe(args);
    }
};

TEST_F(ProbePipeline, RootDiamondNotch) {
    // cx = 0.3, w = 2.5 x 0.06 / 20 = 0.0075, entry (0.3, 0.0575), cy = 0.01.
    const QString out = run({QStringLiteral("--side"), QStringLiteral("root")});
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_EQ(line(out, QStringLiteral("cuts")), QStringLiteral("1"));
    // Seven profile rows plus seven for the hole: the entry (row 3), the diamond with its top
    // repeated (rows 4-8) and the return (row 9).
    EXPECT_EQ(line(out, QStringLiteral("rows")), QStringLiteral("14"));
    EXPECT_EQ(line(out, QStringLiteral("row2")), QStringLiteral("0,6000000;0,0500000;;"));
    // The entry's X is printed without the seven decimals of the other points; the return row
    // repeats it.
    EXPECT_EQ(line(out, QStringLiteral("row3")), QStringLiteral("0,3;0,0575000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row4")), QStringLiteral("0,3000000;0,0175000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row5")), QStringLiteral("0,3075000;0,0100000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row6")), QStringLiteral("0,3000000;0,0025000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row7")), QStringLiteral("0,2925000;0,0100000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row9")), QStringLiteral("0,3;0,0575000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row10")), QStringLiteral("0,2000000;0,0600000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row14")), QStringLiteral("1,0000000;0,0000000;;"));
    // The outline's extents: the leading edge is now row 11, the reference 9.
    EXPECT_EQ(line(out, QStringLiteral("GETMAXPOINTY_CHART1")), QStringLiteral("0,0600000"));
    EXPECT_EQ(line(out, QStringLiteral("GETMINPOINTY_CHART1")), QStringLiteral("-0,0400000"));
    // The reference is two less than the leading edge's row: 11 - 2 = 9 here, 4 - 2 = 2 for the
    // uncut profile.
    EXPECT_EQ(line(out, QStringLiteral("maxXPoint_CHART1")), QStringLiteral("9"));
}

TEST_F(ProbePipeline, FieldsSetByControlOrFieldName) {
    // A size of 2,5 mm halves the diamond: w = 0.00375.
    QString out = run({QStringLiteral("--side"), QStringLiteral("root"), QStringLiteral("--set"), QStringLiteral("Saignee_Diametre=2,5")});
    // An ignored setting would leave the size at 5 and print 0,3075000. Y stays at 0,01 because
    // the centre does not depend on the size.
    EXPECT_EQ(line(out, QStringLiteral("row5")), QStringLiteral("0,3037500;0,0100000;;"));
    out = run({QStringLiteral("--side"), QStringLiteral("root"), QStringLiteral("--set"), QStringLiteral("Text11=2,5")});
    EXPECT_EQ(line(out, QStringLiteral("row5")), QStringLiteral("0,3037500;0,0100000;;"));
    // The notch switched off: the profile as loaded.
    out = run({QStringLiteral("--side"), QStringLiteral("root"), QStringLiteral("--set"), QStringLiteral("Saignee=0")});
    EXPECT_EQ(line(out, QStringLiteral("rows")), QStringLiteral("7"));
    EXPECT_EQ(line(out, QStringLiteral("row3")), QStringLiteral("0,2000000;0,0600000;;"));
}

TEST_F(ProbePipeline, TipWithSkinHasFourColumns) {
    const QString out = run({QStringLiteral("--side"), QStringLiteral("tip")});
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_EQ(line(out, QStringLiteral("columns")), QStringLiteral("4"));
    // Both column pairs grow by the same seven rows, so the count equals the root's.
    EXPECT_EQ(line(out, QStringLiteral("rows")), QStringLiteral("14"));
    // Columns 3-4 carry the profile with the full hole: its top at (0.3, 0.0175).
    EXPECT_TRUE(line(out, QStringLiteral("row4")).endsWith(QStringLiteral(";0,3000000;0,0175000"))) << out.toStdString();
    EXPECT_NE(line(out, QStringLiteral("GETMAXPOINTY_CHART3")), QStringLiteral("<none>"));
}

} // namespace

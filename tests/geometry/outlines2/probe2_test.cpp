// vorlix-probe pipeline reaches the aileron notch and the spar slots: a
// project and its profile on disk, the fields set on the command line.
#include "../probe_fixture.h"

namespace {

class ProbePipeline2 : public ProbeFilesTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        write(QStringLiteral("EIGHT.DAT"), "EIGHT POINTS\r\n1.0 0.0\r\n0.95 0.02\r\n0.5 0.06\r\n0.0 0.0\r\n"
                                           "0.5 -0.03\r\n0.88 -0.01\r\n0.93 -0.006\r\n1.0 0.0\r\n");
        write(QStringLiteral("wing.cvb"),
              "[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=20\r\nPeau Emplanture=0\r\nPeau Saumon=0\r\n"
              "Corde Saumon=200\r\nEpaisseur Saumon=20\r\nEmplanture=EIGHT.DAT\r\nSaumon=EIGHT.DAT\r\n"
              "Vrillage=0\r\n[Longerons]\r\nIntrados=0\r\nExtrados=0\r\nBA=0\r\nType_BA=0\r\n"
              "[Ailerons]\r\nLargeur=0\r\n[Saignee]\r\nSaignee=0\r\n");
    }
    QString run(const QStringList& sets) {
        QStringList args{QStringLiteral("pipeline"), dir.filePath(QStringLiteral("wing.cvb")), QStringLiteral("--side"),
                         QStringLiteral("root")};
        for (const QString& s : sets) args << QStringLiteral("--set") << s;
        return runProbe(args);
    }
};

TEST_F(ProbePipeline2, AileronNotch) {
    // Chord 200, depth 20: hinge 0.9; apex at Y 0.02 of row 2; bevel foot
    // 0.908; feet on the line from (0.88, -0.01) to (0.93, -0.006).
    const QString out = run({QStringLiteral("Aileron_Largeur=20")});
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_EQ(line(out, QStringLiteral("rows")), QStringLiteral("11"));
    EXPECT_EQ(line(out, QStringLiteral("columns")), QStringLiteral("4"));
    EXPECT_EQ(line(out, QStringLiteral("row6")), QStringLiteral("0,8800000;-0,0100000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row7")), QStringLiteral("0,9;-0,0084000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row8")), QStringLiteral("0,9;0,0200000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row9")), QStringLiteral("0,908;-0,0077600;;"));
    EXPECT_EQ(line(out, QStringLiteral("row10")), QStringLiteral("0,9300000;-0,0060000;;"));
}

TEST_F(ProbePipeline2, UpperSparSlot) {
    // 30 %, 20 mm wide, 2 mm deep on a 200 mm chord, thickness 20, height
    // 0.09: walls at 0.3 and 0.4, floor 0.009 below (0.5, 0.06); the mouths
    // on the line from (0.5, 0.06) to the leading edge (0, 0).
    const QString out = run({QStringLiteral("Extrados=1"), QStringLiteral("Longeron_Distance_BA=30"),
                             QStringLiteral("Longeron_Largeur=20"), QStringLiteral("Longeron_Hauteur=2"),
                             QStringLiteral("Longeron_Angle=0")});
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_EQ(line(out, QStringLiteral("rows")), QStringLiteral("12"));
    EXPECT_EQ(line(out, QStringLiteral("row3")), QStringLiteral("0,5000000;0,0600000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row4")), QStringLiteral("0,4;0,048;;"));
    EXPECT_EQ(line(out, QStringLiteral("row5")), QStringLiteral("0,4;0,0510000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row6")), QStringLiteral("0,3;0,0510000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row7")), QStringLiteral("0,3;0,0360000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row8")), QStringLiteral("0,0000000;0,0000000;;"));
    EXPECT_EQ(line(out, QStringLiteral("row12")), QStringLiteral("1,0000000;0,0000000;;"));
}

} // namespace

// vorlix-probe block-views on a program folder, a project and two profiles
// of its own.
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "block_probe_fixture.h"

namespace {

// Every test works in its own temporary folder; run() leaves the exit code in code and the raw
// text in output.
class BlockViewsProbe : public vxtest::BlockProbeFolder {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeBlockFolder("Emplanture=racine.dat\r\nSaumon=saumon.dat\r\n");
        // Root: 5 points from -0.04 to 0.06; tip: 6 points.
        write(QStringLiteral("racine.dat"), "RACINE\n1.0 0.0\n0.5 0.06\n0.0 0.0\n0.5 -0.04\n1.0 0.0\n");
        write(QStringLiteral("saumon.dat"), "SAUMON\n1.0 0.0\n0.5 0.05\n0.0 0.0\n0.3 -0.03\n0.6 -0.02\n1.0 0.0\n");
    }
    // Prepending in reverse order puts the command first, then the .cvb path, then the test's own
    // options.
    QMap<QString, QString> run(QStringList args) {
        args.prepend(dir.filePath(QStringLiteral("aile.cvb")));
        args.prepend(QStringLiteral("block-views"));
        return runValues(args, vxtest::probeEnvironment(dir.path()));
    }
};

} // namespace

TEST_F(BlockViewsProbe, TopView) {
    const auto v = run({QStringLiteral("--view"), QStringLiteral("top")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("rows")), QStringLiteral("5"));
    // A row is six X;Y pairs: panel, block, leading edge, trailing edge, then the machine's two
    // sides.
    EXPECT_EQ(v.value(QStringLiteral("row1")), QStringLiteral("200;50;100;10;0;260;0;10;0;0;1000;0"));
    EXPECT_EQ(v.value(QStringLiteral("row2")), QStringLiteral("600;130;700;10;1000;210;1000;210;0;1000;1000;1000"));
    EXPECT_EQ(v.value(QStringLiteral("Fleche_Aile")), QStringLiteral("20"));
    EXPECT_FALSE(v.contains(QStringLiteral("error"))) << output.toStdString();
}

TEST_F(BlockViewsProbe, FrontViewOfALeftWing) {
    const auto v = run({QStringLiteral("--side"), QStringLiteral("left"), QStringLiteral("--set"),
                        QStringLiteral("Text17=2,5"), QStringLiteral("--view"), QStringLiteral("front")});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("rows")), QStringLiteral("20"));
    EXPECT_EQ(v.value(QStringLiteral("row3")), QStringLiteral("10;300;;;;;;;;;;"));
    // The block outline closes on its first corner: margin 100 drawn 10 mm further right, bottom
    // at 20.
    EXPECT_EQ(v.value(QStringLiteral("row15")), QStringLiteral(";;110;20;;;;;;;;"));
    // On a left wing the raised end is drawn first: 50 + 400 x tan(0.0436332), the angle of 2.5
    // degrees rounded to seven decimals.
    EXPECT_EQ(v.value(QStringLiteral("row16")), QStringLiteral(";;;;210;67,464364619595;;;;;;"));
    EXPECT_EQ(v.value(QStringLiteral("row17")), QStringLiteral(";;;;610;50;;;;;;"));
    EXPECT_EQ(v.value(QStringLiteral("Y_Fin_Entier")), QStringLiteral("67"));
}

TEST_F(BlockViewsProbe, SectionView) {
    const auto v = run({QStringLiteral("--view"), QStringLiteral("section")});
    ASSERT_EQ(code, 0) << output.toStdString();
    // Six rows (the tip's), the root in five, the tip in five, the block in four.
    EXPECT_EQ(v.value(QStringLiteral("rows")), QStringLiteral("6"));
    // Root X is 1.0 shifted by (410 - 250) / 200 = 0.8 chords; tip X is 0.9 + 0.5 x 1.0.
    EXPECT_EQ(v.value(QStringLiteral("row1")), QStringLiteral("1,8;0,14;0;0;1,4;0,14;;;;;;"));
    // Block corner in root chart units: 400 / 200 = 2 long, 200 x 0.10 / 30 = 0.6667 high.
    EXPECT_EQ(v.value(QStringLiteral("row3")), QStringLiteral("0,8;0,14;2;0,666666666666667;0,9;0,14;;;;;;"));
    // Tip Y is scaled by 20 / 30: 0.14 - 0.02 x 2 / 3, rounded to seven decimals.
    EXPECT_EQ(v.value(QStringLiteral("row5")), QStringLiteral("1,8;0,14;;;1,2;0,1266667;;;;;;"));
    // The tip's last point is not drawn, so its row exists but stays blank.
    EXPECT_EQ(v.value(QStringLiteral("row6")), QStringLiteral(";;;;;;;;;;;"));
}

TEST_F(BlockViewsProbe, TheViewIsRequired) {
    run({});
    EXPECT_EQ(code, 2);
    // An unknown view name gives the same exit code as a missing one.
    run({QStringLiteral("--view"), QStringLiteral("side")});
    EXPECT_EQ(code, 2);
}

// Notch hole: circle, rectangle and diamond on a small hand-made profile;
// expected values worked out from the rules by hand.
#include "geometry/notch.h"
#include "outlines_fixture.h"

using vx::geometry::Decoupe_Saignee;

namespace {

// Upper surface 1 -> 0.6 -> 0.2, leading edge 0, lower surface 0.2 -> 0.6 -> 1.
vx::PointTable profile() {
    return OutlinesTest::table({{1, 0}, {0.6, 0.05}, {0.2, 0.06}, {0, 0}, {0.2, -0.04}, {0.6, -0.03}, {1, 0}});
}
vx::PointTable profileTwice() {
    return OutlinesTest::table({{1, 0, 1, 0}, {0.6, 0.05, 0.6, 0.05}, {0.2, 0.06, 0.2, 0.06}, {0, 0, 0, 0},
                                {0.2, -0.04, 0.2, -0.04}, {0.6, -0.03, 0.6, -0.03}, {1, 0, 1, 0}});
}

// Position 30 % of Xmax 1: cx = 0.3. Size 5 mm, thickness 20 mm, largest Y
// 0.06: w = 2.5 x 0.06 / 20 = 0.0075. Upper surface: rows 1-2 lie at or aft
// of cx, k = 3, yU = 0.05. Entry: r = (0.6 - 0.2) / (0.3 - 0.2) = 4,
// Y = 0.06 + (0.05 - 0.06) / 4 = 0.0575. Lower surface: the scan from row 7
// stops at row 5, yL = Y(6) = -0.03; cy = -0.03 + 0.08 / 2 = 0.01.
constexpr double kCx = 0.3, kCy = 0.01;
const std::pair<double, double> kEntry{0.3, 0.0575};

void cut(vx::ProfileChart& ch) {
    Decoupe_Saignee(ch, vx::wingCutInputs(), 1.0, 0.06, vx::geometry::FieldNumber::read(u"30"), vx::geometry::FieldNumber::read(u"200"),
                    vx::geometry::FieldNumber::read(u"20"));
}

} // namespace

class NotchTest : public OutlinesTest {
protected:
    void SetUp() override {
        OutlinesTest::SetUp();
        set("Text11", "5");
        set("Text22", "0");
        set("Text28", "0");
    }
    // The rows kept around the hole: rows 1-2 and the entry before it, the
    // return row and rows 3-7 after it.
    static void expectFrame(const vx::ProfileChart& ch, int c, int added) {
        expectPoints(ch, c, {{1, 0}, {0.6, 0.05}, kEntry});
        expectPoints(ch, c, {kEntry, {0.2, 0.06}, {0, 0}, {0.2, -0.04}, {0.6, -0.03}, {1, 0}}, 3 + added - 1);
    }
};

TEST_F(NotchTest, CircleRunsClockwiseFromTheTop) {
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(profile());
    main("Combo4").setListIndex(0);
    cut(ch);
    ASSERT_EQ(ch.rowCount(), 7 + 15);
    EXPECT_EQ(ch.columnCount(), 2);
    expectFrame(ch, 1, 15);
    const double w = 0.0075, s = 0.0075 * 0.8660254;
    expectPoints(ch, 1, {{kCx, kCy + w}, {kCx + w / 2, kCy + s}, {kCx + s, kCy + w / 2}, {kCx + w, kCy}}, 4);
    expectPoints(ch, 1, {{kCx, kCy - w}}, 10);        // 180 degrees
    expectPoints(ch, 1, {{kCx - w, kCy}}, 13);        // 270 degrees
    expectPoints(ch, 1, {{kCx, kCy + w}}, 16);        // 360 degrees, the top again
    EXPECT_EQ(ch.cell(4, 2), QStringLiteral("0,0175000"));
    EXPECT_EQ(ch.cell(3, 2), QStringLiteral("0,0575000"));
}

TEST_F(NotchTest, RectangleAndDiamond) {
    vx::ProfileChart& ch = vx::rootChart();
    // Rectangle of height 2 mm: hh = 1 x 0.06 / 20 = 0.003.
    ch.setChartData(profile());
    main("Combo4").setListIndex(1);
    set("Text25", "2");
    cut(ch);
    ASSERT_EQ(ch.rowCount(), 7 + 8);
    expectFrame(ch, 1, 8);
    expectPoints(ch, 1, {{0.3, 0.013}, {0.3075, 0.013}, {0.3075, 0.007}, {0.2925, 0.007}, {0.2925, 0.013}, {0.3, 0.013}}, 4);

    // A rectangle of height 0 is a horizontal slot of no height.
    ch.setChartData(profile());
    set("Text25", "0");
    cut(ch);
    expectPoints(ch, 1, {{0.3, 0.01}, {0.3075, 0.01}, {0.3075, 0.01}, {0.2925, 0.01}, {0.2925, 0.01}, {0.3, 0.01}}, 4);

    // Diamond: 0, 90, 180, 270, 360 degrees.
    ch.setChartData(profile());
    main("Combo4").setListIndex(2);
    cut(ch);
    ASSERT_EQ(ch.rowCount(), 7 + 7);
    expectFrame(ch, 1, 7);
    expectPoints(ch, 1, {{0.3, 0.0175}, {0.3075, 0.01}, {0.3, 0.0025}, {0.2925, 0.01}, {0.3, 0.0175}}, 4);
}

TEST_F(NotchTest, WithASkinTheSkinOutlineGetsASmallerHoleOnTheSameCentre) {
    // Skin 1 mm, chord 200 mm: sx = 1 / 200 = 0.005, so the skin outline's
    // hole has w = 0.0075 - 0.0025 = 0.005; sy = 0.003 takes 0.0015 off the
    // rectangle's half-height.
    set("Text22", "1");
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(profileTwice());
    main("Combo4").setListIndex(2);
    cut(ch);
    ASSERT_EQ(ch.rowCount(), 14);
    ASSERT_EQ(ch.columnCount(), 4);
    expectFrame(ch, 1, 7);
    expectFrame(ch, 3, 7);
    expectPoints(ch, 3, {{0.3, 0.0175}, {0.3075, 0.01}, {0.3, 0.0025}, {0.2925, 0.01}, {0.3, 0.0175}}, 4);
    expectPoints(ch, 1, {{0.3, 0.015}, {0.305, 0.01}, {0.3, 0.005}, {0.295, 0.01}, {0.3, 0.015}}, 4);

    ch.setChartData(profileTwice());
    main("Combo4").setListIndex(1);
    set("Text25", "4");   // hh = 2 x 0.06 / 20 = 0.006, on the skin outline 0.0045
    cut(ch);
    ASSERT_EQ(ch.rowCount(), 15);
    expectPoints(ch, 3, {{0.3, 0.016}, {0.3075, 0.016}}, 4);
    expectPoints(ch, 1, {{0.3, 0.0145}, {0.305, 0.0145}, {0.305, 0.0055}, {0.295, 0.0055}, {0.295, 0.0145}, {0.3, 0.0145}}, 4);
}

TEST_F(NotchTest, NoHoleLeavesTheChartAsItWas) {
    vx::ProfileChart& ch = vx::rootChart();
    struct Case {
        int shape;
        const char* size;
        const char* position;
        const char* chord;
        const char* thickness;
    };
    const Case cases[] = {
        {-1, "5", "30", "200", "20"},    // no shape chosen
        {3, "5", "30", "200", "20"},     // no such shape
        {0, "0", "30", "200", "20"},     // size 0
        {0, "5", "0", "200", "20"},      // position 0
        {0, "5", "30", "0", "20"},       // chord 0
        {0, "5", "30", "200", "0"},      // thickness 0
        {0, "5", "120", "200", "20"},    // centre aft of every upper point
        {0, "x", "30", "200", "20"},     // a field that is no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shape) + " " + c.size + " " + c.position + " " + c.chord + " " + c.thickness);
        ch.setChartData(profile());
        main("Combo4").setListIndex(c.shape);
        set("Text11", c.size);
        Decoupe_Saignee(ch, fields(), 1.0, 0.06, fn(QString::fromLatin1(c.position)), fn(QString::fromLatin1(c.chord)), fn(QString::fromLatin1(c.thickness)));
        EXPECT_EQ(ch.chartData(), profile());
    }
}

TEST_F(NotchTest, CentreOnAPointOfTheOutline) {
    // Position 20 %: cx = 0.2 equals row 3's X, which counts as aft of the
    // centre on both surfaces.
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(profile());
    main("Combo4").setListIndex(2);
    Decoupe_Saignee(ch, fields(), 1.0, 0.06, fn(QStringLiteral("20")), fn(QStringLiteral("200")), fn(QStringLiteral("20")));
    // Rows 1, 2 and 3 (X = 0.2 >= cx) are copied; k = 4 (the leading edge).
    // xa = 0.2, ya = 0.06, xb = 0, yb = 0: r = 0.2 / 0.2 = 1, the entry is
    // (0.2, 0.06), yU = 0.06. Lower scan: rows 7, 6, 5 (0.2 >= 0.2) go,
    // yL = -0.04; cy = 0.01, the top of the diamond at 0.0175.
    ASSERT_EQ(ch.rowCount(), 14);
    expectPoints(ch, 1, {{1, 0}, {0.6, 0.05}, {0.2, 0.06}, {0.2, 0.06}, {0.2, 0.0175}}, 1);
}

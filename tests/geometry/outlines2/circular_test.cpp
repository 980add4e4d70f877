// Circular leading-edge groove on a small hand-made profile; every expected
// value was worked out by hand from the groove's rules.
#include "geometry/lespar_circular.h"
#include "outlines2_fixture.h"

using vx::geometry::Longeron_BA_Circulaire;

namespace {

// Leading edge in row 7: reference row R = 5, the groove's centre (0.01, 0.015).
const Points kNose = {{1, 0},       {0.5, 0.07},    {0.05, 0.04}, {0.03, 0.03},  {0.01, 0.015},   {0.002, 0.006},
                      {0, 0},       {0.002, -0.006}, {0.01, -0.012}, {0.03, -0.02}, {0.06, -0.03}, {1, 0}};

// Chord 100, largest X 1, height 2 mm, depth 4 mm: b = 0.02, a = 0.04. The
// groove points 0 ... 165 degrees at (0.01 + 0.04 sin, 0.015 + 0.02 cos) go
// into rows 6 ... 17, rows 5 ... 12 of the chart into rows 18 ... 25.
// Upper junction: the 30-degree point (0.03, 0.0323205) reaches row 4
// (0.03, 0.03) and no point reaches row 3, so best = 4 and i = 8; J is the
// midpoint of rows 3 and 4, (0.04, 0.035), and takes rows 4 ... 8.
// Lower junction: the 150-degree point (0.03, -0.0023205) reaches row 20
// (0, 0); nothing reaches row 21: best = 20, i = 16; J is the midpoint of
// rows 20 and 21, (0.001, -0.003), and takes rows 16 ... 20.
const Points kNoseGrooved = {
    {1, 0},          {0.5, 0.07},         {0.05, 0.04},        {0.04, 0.035},      {0.04, 0.035},
    {0.04, 0.035},   {0.04, 0.035},       {0.04, 0.035},       {0.0382843, 0.0291421}, {0.0446410, 0.025},
    {0.0486370, 0.0201764}, {0.05, 0.015}, {0.0486370, 0.0098236}, {0.0446410, 0.005}, {0.0382843, 0.0008579},
    {0.001, -0.003}, {0.001, -0.003},     {0.001, -0.003},     {0.001, -0.003},    {0.001, -0.003},
    {0.002, -0.006}, {0.01, -0.012},      {0.03, -0.02},       {0.06, -0.03},      {1, 0}};

} // namespace

class CircularTest : public Outlines2Test {
protected:
    void SetUp() override {
        Outlines2Test::SetUp();
        set("Text2", "100");
        set("Text1", "10");
        set("Text23", "2");
        set("Text24", "4");
    }
};

TEST_F(CircularTest, GrooveAndJunctionsWithoutSkin) {
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table(kNose));
    Longeron_BA_Circulaire(ch, fields(), 1.0, 0.1, fn(QStringLiteral("100")), fn(QStringLiteral("5")));
    ASSERT_EQ(ch.rowCount(), 12 + 14);
    ASSERT_EQ(ch.columnCount(), 2);
    expectPoints(ch, 1, kNoseGrooved);
    expectEmpty(ch, 1, 26, 26);
    // Groove points are seven-decimal texts.
    EXPECT_EQ(ch.cell(10, 1), QStringLiteral("0,0446410"));
}

TEST_F(CircularTest, SkinPassGrooveSitsHalfASkinForward) {
    // Root skin 1 mm, thickness 10, section height 0.1: sY = sX = 0.01.
    // Columns 3-4 get the groove of the test above. Columns 1-2 (here the
    // same outline): centre (0.01 - 0.005, 0.015), a = 0.035, b = 0.015. The
    // 0-degree point (0.005, 0.03) lies ahead of row 5 and covers nothing;
    // the 15-degree point (0.0140587, 0.0294889) reaches row 5 but not row 4:
    // best = 5, i = 7, J = midpoint of rows 4 and 5 = (0.02, 0.0225) on rows
    // 5 ... 7. Lower: the 135-degree point (0.0297487, 0.0043934) reaches row
    // 19 (0.002, 0.006), nothing reaches row 20: best = 19, i = 15, J =
    // (0.001, 0.003) on rows 15 ... 19.
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(fourColumns(kNose, kNose));
    set("Text22", "1");
    Longeron_BA_Circulaire(ch, fields(), 1.0, 0.1, fn(QStringLiteral("100")), fn(QStringLiteral("5")));
    ASSERT_EQ(ch.rowCount(), 26);
    ASSERT_EQ(ch.columnCount(), 4);
    expectPoints(ch, 3, kNoseGrooved);
    expectPoints(ch, 1,
                 {{1, 0}, {0.5, 0.07}, {0.05, 0.04}, {0.03, 0.03}, {0.02, 0.0225}, {0.02, 0.0225}, {0.02, 0.0225},
                  {0.0225, 0.0279904}, {0.0297487, 0.0256066}, {0.0353109, 0.0225}, {0.0388074, 0.0188823},
                  {0.04, 0.015}, {0.0388074, 0.0111177}, {0.0353109, 0.0075}, {0.001, 0.003}, {0.001, 0.003},
                  {0.001, 0.003}, {0.001, 0.003}, {0.001, 0.003}, {0, 0}, {0.002, -0.006}, {0.01, -0.012},
                  {0.03, -0.02}, {0.06, -0.03}, {1, 0}});
    expectEmpty(ch, 1, 26, 26);
    expectEmpty(ch, 3, 26, 26);
}

TEST_F(CircularTest, ZeroOrEmptyHeightOrDepthLeavesTheChart) {
    vx::ProfileChart& ch = vx::rootChart();
    const vx::PointTable before = table(kNose);
    for (auto [height, depth] : {std::pair{"0", "4"}, std::pair{"2", "0"}, std::pair{"", "4"}, std::pair{"2", ""}}) {
        SCOPED_TRACE(std::string(height) + " / " + depth);
        ch.setChartData(before);
        set("Text23", height);
        set("Text24", depth);
        Longeron_BA_Circulaire(ch, fields(), 1.0, 0.1, fn(QStringLiteral("100")), fn(QStringLiteral("5")));
        EXPECT_EQ(ch.chartData(), before);
    }
}

TEST_F(CircularTest, ScansOutsideTheTableAreErrorsThatChangeNothing) {
    vx::ProfileChart& ch = vx::rootChart();
    struct Case {
        Points pts;
        const char* ref;
        int error;
    };
    const Case cases[] = {
        // No row 0 for the centre.
        {kNose, "0", 9},
        // The groove covers row 1 of a short outline: the junction would need row 0.
        {{{0.02, 0.01}, {0.01, 0.012}, {0, 0}, {0.01, -0.01}, {1, 0}}, "1", 9},
        // The centre in the last row: the lower scan starts on the empty row.
        {kNose, "12", 9},
        // A chord of 0.
        {kNose, "5", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        const vx::PointTable before = table(c.pts);
        ch.setChartData(before);
        try {
            Longeron_BA_Circulaire(ch, fields(), 1.0, 0.1, fn(QString::fromLatin1(c.error == 11 ? "0" : "100")), fn(QString::fromLatin1(c.ref)));
            ADD_FAILURE() << "no error";
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(ch.chartData(), before);
    }
}

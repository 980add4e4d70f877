// Spar slots in the upper and lower surfaces on small hand-made profiles;
// every expected value was worked out by hand from the slot rules.
#include "geometry/sparslots.h"
#include "outlines2_fixture.h"

using vx::geometry::Longeron_Extrados;
using vx::geometry::Longeron_Intrados;

namespace {

// Leading edge in row 7 (reference row 5).
const Points kProfile = {{1, 0},    {0.6, 0.05},    {0.32, 0.07},  {0.25, 0.072}, {0.18, 0.068},  {0.05, 0.04},
                         {0, 0},    {0.1, -0.03},   {0.25, -0.035}, {0.6, -0.02}, {1, 0}};

// Chord 100, largest X 1, thickness 10, height 0.1; 20 %, 10 mm wide, 2 mm
// deep: pos = 0.2, w = 0.1, dx = dy = 0.02.
//
// Upper: rows 1-3 lie at or aft of 0.3 (P1 = (0.32, 0.07)); row 4 (0.25) is
// inside; row 5 (0.18) is P2. Aft mouth: r = 0.14 / 0.12 = 1.1666667,
// c = 0.0017143, Y = 0.068 + c = 0.0697143. Forward mouth: r = 7,
// c = 0.0002857, Y = 0.0682857. Floors at 0.07 - 0.02 = 0.05. The one dropped
// row leaves one fill row repeating the trailing edge.
const Points kUpperCut = {{1, 0},        {0.6, 0.05}, {0.32, 0.07}, {0.3, 0.0697143}, {0.3, 0.05},    {0.2, 0.05},
                          {0.2, 0.0682857}, {0.18, 0.068}, {0.05, 0.04}, {0, 0},        {0.1, -0.03}, {0.25, -0.035},
                          {0.6, -0.02},  {1, 0},     {1, 0}};

// Lower: rows 1-5 kept, rows 6-8 at or ahead of 0.2 (P1 = (0.1, -0.03)),
// row 9 (0.25) inside, row 10 (0.6, -0.02) is P2. Forward mouth: r = 1.25,
// c = -0.008, Y = -0.028; aft mouth: r = 1.6666667, c = -0.006, Y = -0.026.
// Floors at -0.03 + 0.02 = -0.01.
const Points kLowerCut = {{1, 0},       {0.6, 0.05},   {0.32, 0.07}, {0.25, 0.072}, {0.18, 0.068},  {0.05, 0.04},
                          {0, 0},       {0.1, -0.03},  {0.2, -0.028}, {0.2, -0.01},  {0.3, -0.01},   {0.3, -0.026},
                          {0.6, -0.02}, {1, 0},        {1, 0}};

} // namespace

class SlotTest : public Outlines2Test {
protected:
    void SetUp() override {
        Outlines2Test::SetUp();
        set("Text2", "100");
        set("Text3", "100");
        set("Text1", "10");
        set("Text4", "10");
        set("Text8", "20");
        set("Text9", "10");
        set("Text10", "2");
        set("Text16", "0");
    }
    static void upper(vx::ProfileChart& ch, const char* chord = "100") {
        Longeron_Extrados(ch, fields(), 1.0, 0.1, fn(QString::fromLatin1(chord)), fn(QStringLiteral("5")));
    }
    static void lower(vx::ProfileChart& ch, const char* ref = "5") {
        Longeron_Intrados(ch, fields(), 1.0, 0.1, fn(QStringLiteral("100")), fn(QString::fromLatin1(ref)));
    }
};

TEST_F(SlotTest, UpperSlotWithoutLean) {
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table(kProfile));
    upper(ch);
    ASSERT_EQ(ch.rowCount(), 11 + 4);
    ASSERT_EQ(ch.columnCount(), 4);
    expectPoints(ch, 1, kUpperCut);
    expectEmpty(ch, 3, 1, 15);
    // The aft rows as they were, the walls unrounded (0.2 + 0.1 is not quite
    // 0.3), the rest as seven-decimal texts.
    EXPECT_EQ(ch.cell(3, 1), QStringLiteral("0,3200000"));
    EXPECT_EQ(ch.cell(4, 1), QStringLiteral("0,30000000000000004"));
    EXPECT_EQ(ch.cell(10, 2), QStringLiteral("0,0000000"));
}

TEST_F(SlotTest, LowerSlotWithoutLean) {
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table(kProfile));
    lower(ch);
    ASSERT_EQ(ch.rowCount(), 15);
    ASSERT_EQ(ch.columnCount(), 2);
    expectPoints(ch, 1, kLowerCut);
}

TEST_F(SlotTest, LeaningWallsAndTheOpposition) {
    // Angle 10: dx sin 10 = 0.0034730, dy cos 10 = 0.0196962. Upper: both
    // floor corners move forward by 0.003473 and lie dy cos 10 below their
    // own mouths. Lower with "//": the same way along X, above the mouths;
    // with "/\" the other way.
    set("Text16", "10");
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table(kProfile));
    upper(ch);
    Points up = kUpperCut;
    up[4] = {0.296527, 0.0500181};
    up[5] = {0.196527, 0.0485895};
    expectPoints(ch, 1, up);

    struct Case {
        bool parallel;
        double forwardX, aftX;
    };
    for (const Case& c : {Case{true, 0.196527, 0.296527}, Case{false, 0.203473, 0.303473}}) {
        SCOPED_TRACE(c.parallel);
        main("Option3").setValue(c.parallel ? 1 : 0);
        main("Option4").setValue(c.parallel ? 0 : 1);
        ch.setChartData(table(kProfile));
        lower(ch);
        Points low = kLowerCut;
        low[9] = {c.forwardX, -0.0083038};
        low[10] = {c.aftX, -0.0063038};
        expectPoints(ch, 1, low);
        // The upper slot does not follow the opposition.
        ch.setChartData(table(kProfile));
        upper(ch);
        expectPoints(ch, 1, up);
    }
}

TEST_F(SlotTest, SkinOutlineGetsANarrowerSlotWithTheSameCentre) {
    // Root skin 1.5 mm: s = 0.015; columns 1-2 get w = 0.1 - 0.01 = 0.09 from
    // pos = 0.205 (walls 0.205 and 0.295), columns 3-4 the slot as entered.
    // Columns 1-2: aft mouth r = 0.14 / 0.115, c = 0.0016429, Y = 0.0696429;
    // forward mouth r = 5.6, c = 0.0003571, Y = 0.0683571.
    set("Text22", "1,5");
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(fourColumns(kProfile, kProfile));
    upper(ch);
    ASSERT_EQ(ch.rowCount(), 15);
    expectPoints(ch, 3, kUpperCut);
    Points skinCut = kUpperCut;
    skinCut[3] = {0.295, 0.0696429};
    skinCut[4] = {0.295, 0.05};
    skinCut[5] = {0.205, 0.05};
    skinCut[6] = {0.205, 0.0683571};
    expectPoints(ch, 1, skinCut);

    // The lower slot writes four columns on a chart with a skin.
    ch.setChartData(fourColumns(kProfile, kProfile));
    lower(ch);
    ASSERT_EQ(ch.columnCount(), 4);
    expectPoints(ch, 3, kLowerCut);
    expectPoints(ch, 1, {{0.205, -0.0279}, {0.205, -0.01}, {0.295, -0.01}, {0.295, -0.0261}}, 9);
}

TEST_F(SlotTest, LowerSlotAfterTheUpperOneOnASkinOutline) {
    // Root skin 0.5 mm: s = 0.005; columns 1-2 get pos = 0.2 + s / 3 =
    // 0.2016667 (a value with no short decimal form) and w = 0.1 - s / 1.5.
    // The upper slot writes its forward walls (rows 6 and 7) at exactly pos;
    // the lower walk from row 6 takes them as forward of the lower slot (X at
    // most pos), goes on round the leading edge and stops at (0.25, -0.035):
    // the lower slot lies on the lower surface, rows 12 to 15. Upper forward
    // mouth between (0.32, 0.07) and (0.18, 0.068): r = 6.4615385,
    // c = 0.0003095, Y = 0.0683095. Lower forward mouth on the line from
    // (0.1, -0.03) to (0.6, -0.02): r = 1.2552301, c = -0.0079667,
    // Y = -0.0279667; aft mouth at 0.2983333: r = 1.6574586, c = -0.0060333,
    // Y = -0.0260333; floors at -0.03 + 0.02.
    set("Text22", "0,5");
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(fourColumns(kProfile, kProfile));
    upper(ch);
    lower(ch);
    ASSERT_EQ(ch.rowCount(), 19);
    const double pos = 0.2 + 0.005 / 3, aft = pos + 0.1 - 0.005 / 1.5;
    expectPoints(ch, 1,
                 {{pos, 0.05}, {pos, 0.0683095}, {0.18, 0.068}, {0.05, 0.04}, {0, 0}, {0.1, -0.03}, {pos, -0.0279667},
                  {pos, -0.01}, {aft, -0.01}, {aft, -0.0260333}, {0.6, -0.02}, {1, 0}, {1, 0}, {1, 0}},
                 6);
    // Columns 3-4, with the slots as entered, agree.
    expectPoints(ch, 3, {{0.1, -0.03}, {0.2, -0.028}, {0.2, -0.01}, {0.3, -0.01}, {0.3, -0.026}}, 11);
}

TEST_F(SlotTest, SkinThickerThanTheSlotGivesAWallessSlotInTheMiddle) {
    // Skin 20 mm: s = 0.2, w - s / 1.5 < 0: both walls of the columns 1-2
    // slot at 0.2 + 0.1 / 2 = 0.25. Row 4 (0.25) is then at the aft wall and
    // stays aft of the slot: P1 = (0.25, 0.072), nothing is dropped; both
    // mouths take 0.072, both floors 0.052.
    set("Text22", "20");
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(fourColumns(kProfile, kProfile));
    upper(ch);
    expectPoints(ch, 1, {{0.25, 0.072}, {0.25, 0.072}, {0.25, 0.052}, {0.25, 0.052}, {0.25, 0.072}, {0.18, 0.068}}, 4);
    expectPoints(ch, 1, {{1, 0}}, 15);
}

TEST_F(SlotTest, FirstRowBelowTheChordLineMakesTheSlotShallower) {
    // D = -0.01 (the first row's Y): dx = dy = 0.02 - 0.01 = 0.01.
    Points pts = kProfile;
    pts[0] = {1, -0.01};
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table(pts));
    upper(ch);
    expectPoints(ch, 1, {{0.3, 0.06}, {0.2, 0.06}}, 5);
}

TEST_F(SlotTest, RowsExactlyOnTheWallsOfTheLowerSlot) {
    // 25 %, 12.5 mm: pos = 0.25, w = 0.125. Row 5 at X = pos stays forward
    // (P1 = (0.25, -0.03)); row 7 at X = pos + w stays aft (P2) and the aft
    // mouth keeps Y1. Forward mouth: r = 1, Y = -0.04 + 0.01 = -0.03.
    set("Text8", "25");
    set("Text9", "12,5");
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table({{1, 0}, {0.5, 0.06}, {0.1, 0.04}, {0, 0}, {0.25, -0.03}, {0.3, -0.035}, {0.375, -0.04}, {1, 0}}));
    lower(ch, "2");
    ASSERT_EQ(ch.rowCount(), 12);
    expectPoints(ch, 1,
                 {{1, 0}, {0.5, 0.06}, {0.1, 0.04}, {0, 0}, {0.25, -0.03}, {0.25, -0.03}, {0.25, -0.01}, {0.375, -0.01},
                  {0.375, -0.03}, {0.375, -0.04}, {1, 0}, {1, 0}});
}

TEST_F(SlotTest, UpperCopyEndsAtAnEmptyXCell) {
    // Row 8's X is empty: rows 5-7 are copied after the slot, every later row
    // repeats the leading edge (0, 0).
    vx::PointTable t = table(kProfile);
    t.set(8, 1, QString());
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(t);
    upper(ch);
    ASSERT_EQ(ch.rowCount(), 15);
    expectPoints(ch, 1, {{0.18, 0.068}, {0.05, 0.04}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 8);
}

TEST_F(SlotTest, TheTipThicknessGuardsBothCharts) {
    // Tip thickness 0: neither chart gets a slot, the root included.
    set("Text4", "0");
    for (vx::ProfileChart* ch : {&vx::rootChart(), &vx::tipChart()}) {
        ch->setChartData(table(kProfile));
        upper(*ch);
        lower(*ch);
        EXPECT_EQ(ch->chartData(), table(kProfile));
    }
    // Root thickness 0: the root chart stays, the tip gets its slots.
    set("Text4", "10");
    set("Text1", "0");
    vx::rootChart().setChartData(table(kProfile));
    upper(vx::rootChart());
    lower(vx::rootChart());
    EXPECT_EQ(vx::rootChart().chartData(), table(kProfile));
    vx::tipChart().setChartData(table(kProfile));
    upper(vx::tipChart());
    expectPoints(vx::tipChart(), 1, kUpperCut);
}

TEST_F(SlotTest, FailuresLeaveTheChartAsItWas) {
    struct Case {
        const char* field;
        const char* text;
    };
    // Depth 0 (the guard); a chord, position or width of 0; a field that is
    // not a number; a slot aft of the trailing edge (no row aft of it on the
    // upper surface, none at or aft of its aft wall on the lower one); a
    // reference row past the end.
    const Case cases[] = {{"Text10", "0"}, {"Text2", "0"},   {"Text8", "0"},   {"Text9", "0"},
                          {"Text9", "x"},  {"Text16", ""},   {"Text8", "95"},  {"Text22", "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        const QString kept = main(c.field).text();
        set(c.field, c.text);
        vx::ProfileChart& ch = vx::rootChart();
        const vx::PointTable before = table(kProfile);
        ch.setChartData(before);
        upper(ch, main("Text2").text().toLatin1().constData());
        EXPECT_EQ(ch.chartData(), before);
        Longeron_Intrados(ch, fields(), 1.0, 0.1, fn(main("Text2").text()), fn(QStringLiteral("5")));
        EXPECT_EQ(ch.chartData(), before);
        main(c.field).setText(kept);
    }
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table(kProfile));
    for (const char* ref : {"11", "", "-1"}) {
        lower(ch, ref);
        EXPECT_EQ(ch.chartData(), table(kProfile)) << ref;
    }
}

TEST_F(SlotTest, UpperCopyWritesSevenDecimalTexts) {
    // Cells forward of the slot in other forms come out as seven-decimal
    // texts; the first forward point (P2) keeps the mouths where they were.
    vx::PointTable t = table(kProfile);
    t.set(5, 1, QStringLiteral("0,18"));
    t.set(6, 2, QStringLiteral("0,040000004"));
    t.set(7, 1, QStringLiteral("-0,0000000"));
    t.set(7, 2, QStringLiteral("00,0000000"));
    t.set(8, 2, QStringLiteral("-3E-2"));
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(t);
    upper(ch);
    ASSERT_EQ(ch.rowCount(), 15);
    expectPoints(ch, 1, kUpperCut);
    EXPECT_EQ(ch.cell(8, 1), QStringLiteral("0,1800000"));
    EXPECT_EQ(ch.cell(9, 2), QStringLiteral("0,0400000"));
    EXPECT_EQ(ch.cell(10, 1), QStringLiteral("0,0000000"));
    EXPECT_EQ(ch.cell(10, 2), QStringLiteral("0,0000000"));
    EXPECT_EQ(ch.cell(11, 2), QStringLiteral("-0,0300000"));
    // A cell forward of the slot that is no number: no slot.
    t.set(9, 2, QStringLiteral("x"));
    ch.setChartData(t);
    upper(ch);
    EXPECT_EQ(ch.chartData(), t);
}

// Vertical leading-edge cut, the four-column form, skin offset and washout on
// small hand-made profiles; expected values worked out from the rules by hand.
#include "geometry/lespar_vertical.h"
#include "geometry/skin.h"
#include "geometry/washout.h"
#include "outlines_fixture.h"

using vx::geometry::Decoupe_Peau;
using vx::geometry::Longeron_BA_Vertical;
using vx::geometry::Normalise_ChartData;
using vx::geometry::Vrillage_Saumon;

namespace {

// Trailing edge, upper surface, leading edge, lower surface, trailing edge.
vx::PointTable sevenPoints() {
    return OutlinesTest::table({{1, 0}, {0.5, 0.05}, {0.1, 0.03}, {0, 0}, {0.1, -0.02}, {0.5, -0.03}, {1, 0}});
}

} // namespace

// --- Vertical leading-edge cut ---

TEST_F(OutlinesTest, VerticalCutRemovesThePointsInFrontOfTheLine) {
    vx::ProfileChart& ch = vx::rootChart();
    struct Case {
        const char* depth;
        int rows;
        std::vector<std::pair<double, double>> pts;
    };
    const Case cases[] = {
        // d = 1 / (100 / 20) = 0.2: rows 3 (upper) and 5 (lower) are the first in
        // front of the line; row 4 goes; rows 3 and 5 move onto X = 0.2.
        {"20", 6, {{1, 0}, {0.5, 0.05}, {0.2, 0.03}, {0.2, -0.02}, {0.5, -0.03}, {1, 0}}},
        // d = 0.05: only the leading-edge point lies in front; it is taken twice.
        {"5", 8, {{1, 0}, {0.5, 0.05}, {0.1, 0.03}, {0.05, 0}, {0.05, 0}, {0.1, -0.02}, {0.5, -0.03}, {1, 0}}},
        // A decimal depth: d = 0.125.
        {"12,5", 6, {{1, 0}, {0.5, 0.05}, {0.125, 0.03}, {0.125, -0.02}, {0.5, -0.03}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        ch.setChartData(sevenPoints());
        set("Text24", c.depth);
        Longeron_BA_Vertical(ch, fields(), 1.0, 0.08, fn(QStringLiteral("100")));
        ASSERT_EQ(ch.rowCount(), c.rows);
        EXPECT_EQ(ch.columnCount(), 2);
        expectPoints(ch, 1, c.pts);
    }
    // The face's X is the seven-decimal text of d, with the decimal comma.
    set("Text24", "20");
    ch.setChartData(sevenPoints());
    Longeron_BA_Vertical(ch, fields(), 1.0, 0.08, fn(QStringLiteral("100")));
    EXPECT_EQ(ch.cell(3, 1), QStringLiteral("0,2000000"));
    EXPECT_EQ(ch.cell(4, 1), QStringLiteral("0,2000000"));
}

TEST_F(OutlinesTest, VerticalCutComparesTheLowerSurfaceOnSevenDecimalTexts) {
    // d = 0.03; 0.02999996 is in front of the line on the upper surface
    // (below d) but on it to seven decimals on the lower surface, where it
    // counts as behind the line and stays.
    vx::PointTable t = table({{1, 0}, {0.5, 0.05}, {0, 0.02}, {0, 0}, {0, -0.02}, {0.5, -0.03}, {1, 0}});
    t.set(3, 1, QStringLiteral("0,02999996"));
    t.set(5, 1, QStringLiteral("0,02999996"));
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(t);
    set("Text24", "3");
    Longeron_BA_Vertical(ch, fields(), 1.0, 0.08, fn(QStringLiteral("100")));
    ASSERT_EQ(ch.rowCount(), 7);   // u = 3, v = 4: 7 - 4 + 3 + 1
    expectPoints(ch, 1, {{1, 0}, {0.5, 0.05}, {0.03, 0.02}, {0.03, 0}, {0.02999996, -0.02}, {0.5, -0.03}, {1, 0}});
    EXPECT_EQ(ch.cell(5, 1), QStringLiteral("0,02999996"));
}

TEST_F(OutlinesTest, VerticalCutThatCannotBeMadeKeepsTheGrid) {
    vx::ProfileChart& ch = vx::rootChart();
    struct Case {
        const char* depth;
        const char* chord;
    };
    // depth 0; a negative depth (no point in front); deeper than the chord
    // (row 1 already in front); a chord of 0; fields that are no numbers.
    const Case cases[] = {{"0", "100"}, {"-3", "100"}, {"120", "100"}, {"3", "0"}, {"", "100"}, {"3", "abc"}, {"3.5", "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.depth) + " / " + c.chord);
        ch.setChartData(sevenPoints());
        set("Text24", c.depth);
        Longeron_BA_Vertical(ch, fields(), 1.0, 0.08, fn(QString::fromLatin1(c.chord)));
        EXPECT_EQ(ch.chartData(), sevenPoints());
    }
}

// --- Four-column form ---

TEST_F(OutlinesTest, NormaliseFillsEmptyCellsFromTheRowAbove) {
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table({{kNone, 0.1}, {0.5, kNone}, {kNone, kNone}, {0.2, -0.1}, {kNone, 0.3}}));
    Normalise_ChartData(ch);
    ASSERT_EQ(ch.rowCount(), 5);
    ASSERT_EQ(ch.columnCount(), 4);
    expectPoints(ch, 1, {{0, 0.1}, {0.5, 0.1}, {0.5, 0.1}, {0.2, -0.1}, {0.2, 0.3}});
    for (int r = 1; r <= 5; ++r) {
        EXPECT_TRUE(ch.cell(r, 3).isEmpty());
        EXPECT_TRUE(ch.cell(r, 4).isEmpty());
    }

    // A four-column chart gets columns 3-4 filled the same way.
    ch.setChartData(table({{1, 0, 1, 0}, {0.5, 0.1, kNone, kNone}, {kNone, kNone, 0.4, kNone}}));
    Normalise_ChartData(ch);
    ASSERT_EQ(ch.columnCount(), 4);
    expectPoints(ch, 1, {{1, 0}, {0.5, 0.1}, {0.5, 0.1}});
    expectPoints(ch, 3, {{1, 0}, {1, 0}, {0.4, 0}});
}

// --- Skin offset ---
// Skin 1 mm, thickness 20 mm, largest Y 0.06: d = -(1 x 0.06 / 20) = -0.003.

TEST_F(OutlinesTest, SkinOfAFourRowChartEndsWithEveryRowOnTheClosingPoint) {
    set("Text22", "1");
    set("Text1", "20");
    vx::ProfileChart& ch = vx::rootChart();
    const vx::PointTable in = table({{1, 0}, {0.5, 0.05}, {0, 0}, {1, 0}});
    ch.setChartData(in);
    Decoupe_Peau(ch, fields(), 0.06);
    ASSERT_EQ(ch.rowCount(), 4);
    ASSERT_EQ(ch.columnCount(), 4);
    // Row 2, the apex of a symmetric corner: a = (-0.5, 0.05), b = (-0.5, -0.05),
    // c = 0.2475 / 0.2525, q = -0.05 / 0.2525, q / (1 + c) = -0.1, so the point
    // moves straight up by 0.003 x 1.0049876 and keeps X = 0.5.
    // Row 1: Y1 + d bx / Lb = -0.003 x -0.5 / sqrt(0.2525) = 0.0029851116.
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(ch.cell(r, 1), QStringLiteral("0,5000000")) << r;
        EXPECT_NEAR(cell(ch, r, 2), 0.0029851116, 1e-10) << r;
    }
    // Columns 3-4: the outline the routine started from.
    expectPoints(ch, 3, {{1, 0}, {0.5, 0.05}, {0, 0}, {1, 0}});
    // The chart draws the profile dotted under the cut outline.
    EXPECT_EQ(ch.seriesPen(3).style, 3);
    EXPECT_EQ(ch.seriesPen(1).width, 10);
    EXPECT_DOUBLE_EQ(ch.axis(0).minimum, -0.1);
    EXPECT_FALSE(ch.axis(0).valueAuto);
}

TEST_F(OutlinesTest, SkinReplacesZeroComponentsByTheirLastNonZeroValue) {
    // Upper surface flat between rows 2 and 3 (row 2's next Y step and row 3's
    // previous Y step are 0), lower surface flat between rows 5 and 6.
    set("Text28", "1");
    set("Text4", "20");
    vx::ProfileChart& ch = vx::tipChart();
    ch.setChartData(table({{1, 0}, {0.6, 0.04}, {0.2, 0.04}, {0, 0}, {0.2, -0.02}, {0.6, -0.02}, {1, 0}}));
    Decoupe_Peau(ch, fields(), 0.06);
    ASSERT_EQ(ch.rowCount(), 7);
    // Row 2: b's Y step 0 becomes 0.04 (row 1's), so both segments are
    // (-0.4, 0.04): a straight run moved by d along its normal
    // (-0.04, -0.4) / 0.4019950 -> (+0.0002985, +0.0029851).
    // Row 3: a's Y step 0 becomes 0.04 (row 2's): a = (-0.4, 0.04), b = (-0.2, -0.04).
    // Row 4: a = (-0.2, -0.04), b = (0.2, -0.02). Row 5: b's Y step 0 becomes -0.02.
    // Rows 1, 2, 6, 7: the closing point (0.6002985, 0.0029851116).
    const std::pair<double, double> c{0.6002985, 0.0029851116};
    expectPoints(ch, 1, {c, c, {0.1998518, 0.0430298}, {-0.0202479, -0.0009902}, {0.1997757, -0.0229925}, c, c});
}

TEST_F(OutlinesTest, SkinCornerTurningStraightBackUsesThePreviousNormalOnly) {
    set("Text22", "1");
    set("Text1", "20");
    vx::ProfileChart& ch = vx::rootChart();
    // At row 2: a = (-0.75, 1), b = (0.375, -0.5) = -a / 2, so c = -1: the point
    // moves by d along a's normal (-1, -0.75) / 1.25 = (-0.8, -0.6): (+0.0024, +0.0018).
    ch.setChartData(table({{1, 0}, {0.25, 1}, {0.625, 0.5}, {0, 0}, {1, 0}}));
    Decoupe_Peau(ch, fields(), 0.06);
    EXPECT_EQ(ch.cell(1, 1), QStringLiteral("0,2524000"));
    EXPECT_NEAR(cell(ch, 1, 2), 0.0018, 1e-12);   // -0.003 x -0.75 / 1.25
    EXPECT_NEAR(cell(ch, 3, 1), 0.6208554, 1.5e-7);
    EXPECT_NEAR(cell(ch, 3, 2), 0.5005262, 1.5e-7);
}

TEST_F(OutlinesTest, SkinWithLargestYZeroKeepsTheInnerRows) {
    set("Text22", "1");
    set("Text1", "20");
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(sevenPoints());
    Decoupe_Peau(ch, fields(), 0);
    const std::pair<double, double> c{0.5, 0};   // (X2, Y1)
    expectPoints(ch, 1, {c, c, {0.1, 0.03}, {0, 0}, {0.1, -0.02}, c, c});
}

TEST_F(OutlinesTest, SkinOfAProfileStartingAtTheOriginOrWithRepeatedPointsEndsNormally) {
    set("Text22", "1");
    set("Text1", "20");
    vx::ProfileChart& ch = vx::rootChart();
    for (const vx::PointTable& t : {table({{0, 0}, {0.5, 0.05}, {1, 0}, {0.5, -0.05}, {0, 0}}),
                                    table({{1, 0}, {1, 0}, {1, 0}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {1, 0}})}) {
        ch.setChartData(t);
        Decoupe_Peau(ch, fields(), 0.06);
        ASSERT_EQ(ch.rowCount(), t.rowCount());
        for (int r = 1; r <= ch.rowCount(); ++r)
            for (int c = 1; c <= 4; ++c) EXPECT_TRUE(std::isfinite(cell(ch, r, c))) << r << "," << c;
    }
}

TEST_F(OutlinesTest, SkinFailuresGoToTheCaller) {
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(sevenPoints());
    set("Text22", "1");
    set("Text1", "0");
    EXPECT_THROW(Decoupe_Peau(ch, fields(), 0.06), vx::VxError);
    set("Text1", "20");
    set("Text22", "x");
    EXPECT_THROW(Decoupe_Peau(ch, fields(), 0.06), vx::VxError);
    EXPECT_EQ(ch.chartData(), sevenPoints());
}

// --- Washout ---

TEST_F(OutlinesTest, WashoutTurnsAboutTheOrigin) {
    vx::ProfileChart& ch = vx::tipChart();
    ch.setChartData(table({{1, 0}, {0, 0}, {0.5, 0.1}}));
    Vrillage_Saumon(ch, fields(), 3);
    // x' = x cos 3 - y sin 3, y' = x sin 3 + y cos 3.
    expectPoints(ch, 1, {{0.9986295, 0.0523360}, {0, 0}, {0.4940812, 0.1260309}});
    EXPECT_EQ(ch.cell(1, 1), QStringLiteral("0,9986295"));
    EXPECT_EQ(ch.cell(2, 2), QStringLiteral("0,0000000"));

    // 0 degrees rewrites the values as seven-decimal texts only.
    vx::PointTable t(1, 2);
    t.set(1, 1, QStringLiteral("0,25"));
    t.set(1, 2, QStringLiteral("-0,125"));
    ch.setChartData(t);
    Vrillage_Saumon(ch, fields(), 0);
    EXPECT_EQ(ch.cell(1, 1), QStringLiteral("0,2500000"));
    EXPECT_EQ(ch.cell(1, 2), QStringLiteral("-0,1250000"));
}

TEST_F(OutlinesTest, WashoutTurnsTheProfileUnderTheSkinOnlyWhenTheSkinFilledIt) {
    vx::ProfileChart& ch = vx::tipChart();
    const vx::PointTable four = table({{1, 0, 1, 0}});
    struct Case {
        int cutsShown;
        const char* tipSkin;
        const char* rootSkin;
        bool turned;
    };
    const Case cases[] = {{1, "1", "0", true}, {1, "0", "1", false}, {0, "1", "1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipSkin);
        main("Togglebutton3").setValue(c.cutsShown);
        set("Text28", c.tipSkin);
        set("Text22", c.rootSkin);
        ch.setChartData(four);
        Vrillage_Saumon(ch, fields(), 3);
        expectPoints(ch, 1, {{0.9986295, 0.0523360}});
        if (c.turned) expectPoints(ch, 3, {{0.9986295, 0.0523360}});
        else expectPoints(ch, 3, {{1, 0}});
    }
}

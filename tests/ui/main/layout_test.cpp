// The layout rules as shares of the window's outer size, the minimum size
// and the vertical centring.
#include "ui/main/main_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace vx::mainwin;

TEST(MainLayout, MinimumSizeAndCentring) {
    // 1024 x 768: at least 799 x 670; the designed 830 x 632 keeps its width
    // and is raised to 670, its top then at 49 (735 twips).
    EXPECT_EQ(minimumOuterSize({1024, 768}), QSize(799, 670));
    EXPECT_EQ(boundedOuterSize({830, 632}, {1024, 768}), QSize(830, 670));
    EXPECT_EQ(centredTop(768, 670), 49);
    // a larger window keeps its size; a smaller one snaps to the minimum
    EXPECT_EQ(boundedOuterSize({1000, 760}, {1024, 768}), QSize(1000, 760));
    EXPECT_EQ(boundedOuterSize({300, 200}, {1024, 768}), QSize(799, 670));
    EXPECT_EQ(minimumOuterSize({1280, 1024}), QSize(999, 893));
}

TEST(MainLayout, BlocksTakeTheirShares) {
    LayoutInput in;
    in.outer = {1000, 1000};
    in.innerWidth = 992;
    in.pxPerCm = 96 / 2.54;
    in.frame2Width = 372;
    in.text17Bottom = 150;
    in.sstabHeight = 196;
    in.text5Bottom[0] = 36;
    in.text5Bottom[1] = 40;
    in.command4Height = 40;
    const LayoutResult r = computeLayout(in);
    struct Share {
        const char* what;
        int got;
        double expected;
    };
    const Share shares[] = {
        {"Frame1 height", r.frame1Height, 0.33972 * 1000},
        {"Frame1 width", r.frame1Width, 992 - 372 - 0.5 * 96 / 2.54},
        {"Frame1(1) top", r.frame1_1Top, 0.33972 * 1000},
        {"chart height", r.chartHeight, 0.88932 * r.frame1Height},
        {"chart width", r.chartWidth, 0.97106 * r.frame1Width},
        {"Command3 top", r.command3Top, 0.69109 * 1000},
        {"Command4 top", r.command4Top, 0.75978 * 1000},
        {"Command8 top", r.command8Top, double(r.command4Top)},
        {"Frame2 height", r.frame2Height, 0.68031 * 1000},
        {"Frame2 left", r.frame2Left, 992 - 372},
        {"Frame5 left", r.frame5Left, 0.20099 * 1000},
        {"Frame5 top", r.frame5Top, 0.67954 * 1000},
        {"Frame5 height", r.frame5Height, 0.23574 * 1000},
        {"Frame5 width", r.frame5Width, 0.78515 * 1000},
        {"Frame8 top", r.frame8Top, 0.55805 * 1000},
        {"sstab1 top", r.sstabTop, 150 + ((558 - 150) - 196) / 2.0},
        {"Frame9 left", r.frame9Left, 0.69122 * r.frame5Width},
        {"Frame7 left", r.frame7Left, double(r.frame9Left)},
        {"Frame4 top", r.frame4Top, r.command4Top + 40 + 0.1 * 96 / 2.54},
        {"Text26(0) top", r.text26Top[0], 36},
        {"Text26(1) top", r.text26Top[1], 40},
    };
    for (const Share& s : shares) EXPECT_NEAR(s.got, s.expected, 1.0) << s.what;
}

TEST(MainLayout, SharesFollowTheHeightAndWidthApart) {
    LayoutInput in;
    in.outer = {800, 670};
    in.innerWidth = 800;
    const LayoutResult small = computeLayout(in);
    in.outer = {1600, 670};
    const LayoutResult wide = computeLayout(in);
    EXPECT_EQ(small.frame1Height, wide.frame1Height);   // heights follow H only
    EXPECT_EQ(small.frame5Top, wide.frame5Top);
    EXPECT_NEAR(wide.frame5Width, 2 * small.frame5Width, 1);   // widths follow W
    EXPECT_NEAR(wide.frame5Left, 2 * small.frame5Left, 1);
}

} // namespace

namespace {

using namespace vx::mainwin;

TEST(MainLayout, WindowKeepsInsideTheFreeArea) {
    // 1366 x 768 with a panel of 30: the minimum 1066 x 670 fits as it is.
    EXPECT_EQ(fittedOuterSize({830, 632}, {1366, 768}, {1366, 738}), QSize(1066, 670));
    // 800 x 600 with a panel: the designed 830 wide is brought inside it.
    EXPECT_EQ(fittedOuterSize({830, 632}, {800, 600}, {800, 570}), QSize(800, 570));
    // a raise to the minimum stops at the free area
    EXPECT_EQ(fittedOuterSize({300, 200}, {1024, 768}, {1024, 600}), QSize(799, 600));
    // the centred top moves only to keep the window inside the free area
    EXPECT_EQ(fittedTop(49, 670, {0, 0, 1024, 768}), 49);
    EXPECT_EQ(fittedTop(49, 670, {0, 60, 1024, 708}), 60);
    EXPECT_EQ(fittedTop(-15, 600, {0, 0, 800, 570}), 0);
    EXPECT_EQ(fittedTop(300, 400, {0, 0, 800, 570}), 170);
}

TEST(MainLayout, SmallestLayoutIsThatOfTheDesignedScreen) {
    EXPECT_EQ(smallestLaidOutSize({800, 600}), QSize(799, 670));
    EXPECT_EQ(smallestLaidOutSize({1024, 600}), QSize(799, 670));
    EXPECT_EQ(smallestLaidOutSize({1024, 768}), QSize(799, 670));
    EXPECT_EQ(smallestLaidOutSize({1366, 768}), QSize(1066, 670));
    EXPECT_EQ(smallestLaidOutSize({1280, 1024}), QSize(999, 893));
}

TEST(MainLayout, ClientAreaScrollsOnlyWhereItIsTooSmall) {
    const struct {
        QSize area, needed;
        QSize content;
        bool x, y;
    } cases[] = {
        {{1066, 650}, {1066, 650}, {1066, 650}, false, false},   // just the size: nothing scrolls
        {{1200, 700}, {1066, 650}, {1200, 700}, false, false},   // larger: the blocks take it all
        {{1024, 560}, {799, 650}, {1009, 650}, false, true},     // too low only: the width less the bar
        {{800, 560}, {799, 650}, {799, 650}, true, true},        // the bar then makes it too narrow too
        {{700, 640}, {799, 620}, {799, 625}, true, false},       // too narrow only
        {{700, 640}, {799, 630 + 5}, {799, 635}, true, true},    // the bar then makes it too low too
    };
    for (const auto& c : cases) {
        const ScrolledArea r = scrolledArea(c.area, c.needed, 15);
        EXPECT_EQ(r.content, c.content) << c.area.width() << "x" << c.area.height();
        EXPECT_EQ(r.scrollX, c.x) << c.area.width() << "x" << c.area.height();
        EXPECT_EQ(r.scrollY, c.y) << c.area.width() << "x" << c.area.height();
    }
}

} // namespace

// Aileron hinge notch on small hand-made profiles; every expected value was
// worked out by hand from the notch's rules.
#include "geometry/aileron.h"
#include "outlines2_fixture.h"

using vx::geometry::Decoupe_Aileron;

namespace {

// Trailing edge, upper surface, leading edge (row 6: reference row 4), lower surface.
const Points kPlain = {{1, 0},    {0.95, 0.02}, {0.85, 0.035}, {0.5, 0.06},  {0.1, 0.04},   {0, 0},
                       {0.1, -0.02}, {0.5, -0.03}, {0.88, -0.01}, {0.93, -0.006}, {1, 0}};

} // namespace

TEST_F(Outlines2Test, AileronNotchWithoutSkin) {
    // Chord 200, largest X 1, depth 20 mm: hinge line h = 1 - 0.1 = 0.9.
    // The apex takes Y 0.02 of row 2, the last upper point aft of the hinge
    // (row 3 at 0.85 lies ahead of it), not an interpolated height; the bevel
    // foot lies 0.4 x 0.02 = 0.008 aft of the hinge. A1 = (0.88, -0.01),
    // B1 = (0.93, -0.006): hinge foot -0.0084, bevel foot -0.00776. Nothing
    // lies under the wedge.
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table(kPlain));
    set("Text20", "20");
    Decoupe_Aileron(ch, fields(), 1.0, 0.06, fn(QStringLiteral("200")), fn(QStringLiteral("4")));
    ASSERT_EQ(ch.rowCount(), 14);
    ASSERT_EQ(ch.columnCount(), 4);
    expectPoints(ch, 1,
                 {{1, 0}, {0.95, 0.02}, {0.85, 0.035}, {0.5, 0.06}, {0.1, 0.04}, {0, 0}, {0.1, -0.02}, {0.5, -0.03},
                  {0.88, -0.01}, {0.9, -0.0084}, {0.9, 0.02}, {0.908, -0.00776}, {0.93, -0.006}, {1, 0}});
    EXPECT_EQ(ch.cell(11, 2), QStringLiteral("0,0200000"));
    EXPECT_EQ(ch.cell(10, 2), QStringLiteral("-0,0084000"));
    EXPECT_EQ(ch.cell(12, 2), QStringLiteral("-0,0077600"));
    // Without a skin columns 3-4 are present and empty.
    expectEmpty(ch, 3, 1, 14);
}

TEST_F(Outlines2Test, AileronNotchWithSkinDropsThePointsUnderTheWedge) {
    // Root skin 1 mm, thickness 20 mm, largest Y 0.06: sx = 0.005, sy = 0.003;
    // hinge h = 1 - 0.1 + 0.005 = 0.905. yTop = 0.06 (row 3, the last upper
    // point aft of 0.905); apex 0.06 - 2 x 0.003 = 0.054; bevel foot
    // 0.905 + 0.024 = 0.929. The walk stops at row 11 (0.91); rows 11 and 12
    // (0.91, 0.92) lie under the wedge and go; the two rows they leave at the
    // end repeat the trailing edge. A1 = (0.9, -0.01), B1 = (0.95, -0.005):
    // hinge foot -0.0095, bevel foot -0.0071.
    const Points outline = {{1, 0},      {0.95, 0.05},   {0.92, 0.06},   {0.8, 0.07},    {0.3, 0.06},   {0.05, 0.02},
                            {0, 0},      {0.1, -0.02},   {0.5, -0.03},   {0.9, -0.01},   {0.91, -0.009}, {0.92, -0.008},
                            {0.95, -0.005}, {0.97, -0.003}, {0.99, -0.001}, {1, 0}};
    Points profile;
    for (const auto& [x, y] : outline) profile.push_back({x, y * 0.9});
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(fourColumns(outline, profile));
    set("Text20", "20");
    set("Text22", "1");
    set("Text1", "20");
    Decoupe_Aileron(ch, fields(), 1.0, 0.06, fn(QStringLiteral("200")), fn(QStringLiteral("5")));
    ASSERT_EQ(ch.rowCount(), 19);
    expectPoints(ch, 1,
                 {{1, 0}, {0.95, 0.05}, {0.92, 0.06}, {0.8, 0.07}, {0.3, 0.06}, {0.05, 0.02}, {0, 0}, {0.1, -0.02},
                  {0.5, -0.03}, {0.9, -0.01}, {0.905, -0.0095}, {0.905, 0.054}, {0.929, -0.0071}, {0.95, -0.005},
                  {0.97, -0.003}, {0.99, -0.001}, {1, 0}, {1, 0}, {1, 0}});
    // The profile under the skin outline stays, rows n + 1 ... n + 3 empty.
    expectPoints(ch, 3, profile);
    expectEmpty(ch, 3, 17, 19);
}

TEST_F(Outlines2Test, AileronNotchKeepsTheLastFourRows) {
    // Hinge 0.9, yTop 0.05 (row 2), bevel foot 0.92. The walk stops at row 6
    // (0.905); the skip passes row 6 and stops at row 7 = n - 3 although rows
    // 7 to 9 still lie ahead of the bevel foot. A1 = (0.5, -0.03),
    // B1 = (0.91, -0.009): r = 41 for the hinge foot (-0.0095122) and -41 for
    // the bevel foot (-0.0084878), both on the line through A1 and B1.
    vx::ProfileChart& ch = vx::tipChart();
    ch.setChartData(table({{1, 0}, {0.95, 0.05}, {0.5, 0.06}, {0, 0}, {0.5, -0.03}, {0.905, -0.01}, {0.91, -0.009},
                           {0.915, -0.008}, {0.918, -0.007}, {1, 0}}));
    set("Text20", "20");
    Decoupe_Aileron(ch, fields(), 1.0, 0.06, fn(QStringLiteral("200")), fn(QStringLiteral("2")));
    ASSERT_EQ(ch.rowCount(), 13);
    expectPoints(ch, 1,
                 {{1, 0}, {0.95, 0.05}, {0.5, 0.06}, {0, 0}, {0.5, -0.03}, {0.9, -0.0095122}, {0.9, 0.05},
                  {0.92, -0.0084878}, {0.91, -0.009}, {0.915, -0.008}, {0.918, -0.007}, {1, 0}, {1, 0}});
}

TEST_F(Outlines2Test, AileronNotchUsesTheTipsOwnFields) {
    // The tip's chord (Text3 as passed), skin Text28 and thickness Text4; the
    // root's skin plays no part. Tip skin 2 mm, chord 400, thickness 10,
    // largest Y 0.05, depth 20: sx = 0.005, sy = 0.01; h = 1 - 0.05 + 0.005 =
    // 0.955. yTop = 0 (row 1, the only upper point aft of 0.955); apex -0.02;
    // bevel foot at the hinge line itself.
    vx::ProfileChart& ch = vx::tipChart();
    const Points pts = {{1, 0}, {0.9, 0.04}, {0.4, 0.05}, {0, 0}, {0.4, -0.03}, {0.95, -0.004}, {0.97, -0.002}, {1, 0}};
    ch.setChartData(fourColumns(pts, pts));
    set("Text20", "20");
    set("Text22", "5");
    set("Text28", "2");
    set("Text4", "10");
    Decoupe_Aileron(ch, fields(), 1.0, 0.05, fn(QStringLiteral("400")), fn(QStringLiteral("2")));
    ASSERT_EQ(ch.rowCount(), 11);
    // A1 = (0.95, -0.004), B1 = (0.97, -0.002): both feet at X 0.955 on that
    // line, Y -0.0035.
    expectPoints(ch, 1,
                 {{1, 0}, {0.9, 0.04}, {0.4, 0.05}, {0, 0}, {0.4, -0.03}, {0.95, -0.004}, {0.955, -0.0035},
                  {0.955, -0.02}, {0.955, -0.0035}, {0.97, -0.002}, {1, 0}});
}

TEST_F(Outlines2Test, AileronDepthZeroLeavesTheChartAlone) {
    vx::ProfileChart& ch = vx::rootChart();
    const vx::PointTable before = table(kPlain);
    ch.setChartData(before);
    for (const char* depth : {"0", "0,0"}) {
        set("Text20", depth);
        Decoupe_Aileron(ch, fields(), 1.0, 0.06, fn(QStringLiteral("200")), fn(QStringLiteral("4")));
        EXPECT_EQ(ch.chartData(), before);
    }
}

TEST_F(Outlines2Test, AileronFailuresReachTheCallerWithTheChartUnchanged) {
    vx::ProfileChart& ch = vx::rootChart();
    const vx::PointTable before = table(kPlain);
    set("Text20", "20");
    struct Case {
        const char* chord;
        const char* ref;
        int error;
    };
    // A chord of 0; a reference row that is not a number; a leading edge in
    // the first two rows (reference row below 1), where the hinge foot would
    // need row 0.
    const Case cases[] = {{"0", "4", 11}, {"200", "", 13}, {"200", "-1", 9}, {"200", "0", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        ch.setChartData(before);
        try {
            Decoupe_Aileron(ch, fields(), 1.0, 0.06, fn(QString::fromLatin1(c.chord)), fn(QString::fromLatin1(c.ref)));
            ADD_FAILURE() << "no error";
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(ch.chartData(), before);
    }
}

// The axes layout of the point editors: steps, rounded limits, margins,
// labels and the scale errors.
#include "tools/quadro.h"

#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vx::tools;

namespace {

// Lays out the axes of a point editor from four limits and checks the result as numbers, with
// nothing drawn. layout() fills the request and uses fixed text metrics, so margins that depend on
// label widths can be worked out by hand. layoutAxes() rounds the limits outward to whole steps,
// then sets ticks, labels and window, or returns an error text with no lines. Quadro() reports
// that text in a dialog.
AxesLayout layout(float x0, float x1, float y0, float y1, bool former = false, QString caption = QStringLiteral("x")) {
    AxesRequest r;
    r.xmin = x0; r.xmax = x1; r.ymin = y0; r.ymax = y1;
    r.former = former;
    r.xCaption = caption;
    return layoutAxes(r, FixedAxesMetrics());
}

// Dashed lines are left out, so the count covers the axes and their arrows.
int solidLines(const AxesLayout& L) {
    int n = 0;
    for (const auto& l : L.lines) n += !l.dashed;
    return n;
}

TEST(Axes, ArrondiSup) {
    // Rounds up toward plus infinity: -2.5 gives -2, not -3, and a whole number stays as it is.
    const std::pair<double, double> cases[] = {{2.1, 3}, {3, 3}, {-2.5, -2}, {-0.4, 0}, {-1.5, -1}, {0, 0}};
    for (auto [v, want] : cases) EXPECT_EQ(Arrondi_Sup(v), want) << v;
}

TEST(Axes, StepsAndRoundedLimits) {
    struct Case { const char* name; float lo, hi, step, rlo, rhi; };
    // Limits move outward to multiples of the step. With a step of 0.25, -0.7 becomes -0.75 and
    // 1.52 becomes 1.75; a limit already on a multiple, such as 0.3 with 0.025, stays.
    const Case cases[] = {
        {"X -0.1..0.92", -0.1f, 0.92f, 0.2f, -0.2f, 1.0f},
        {"Y -0.15..0.55", -0.15f, 0.55f, 0.1f, -0.2f, 0.6f},
        {"0..0.2 keeps the single-precision divisor", 0.0f, 0.2f, 0.025f, 0.0f, 0.2f},
        {"zoom -5, X", -0.7f, 1.52f, 0.25f, -0.75f, 1.75f},
        {"zoom -5, Y", -0.7f, 1.1f, 0.2f, -0.8f, 1.2f},
        {"zoom 5, X", 0.3f, 0.52f, 0.025f, 0.3f, 0.525f},
        {"zoom 5, Y", 0.05f, 0.35f, 0.05f, 0.05f, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same rule on both axes.
        const AxesLayout L = layout(c.lo, c.hi, c.lo, c.hi);
        ASSERT_TRUE(L.ok);
        EXPECT_NEAR(L.xstep, c.step, 1e-6);
        EXPECT_NEAR(L.xmin, c.rlo, 1e-6);
        EXPECT_NEAR(L.xmax, c.rhi, 1e-6);
        EXPECT_NEAR(L.ystep, c.step, 1e-6);
        EXPECT_NEAR(L.ymin, c.rlo, 1e-6);
        EXPECT_NEAR(L.ymax, c.rhi, 1e-6);
        EXPECT_LE(L.xticks, kMaxTicks);
    }
}

TEST(Axes, WindowMarginsAndLabels) {
    const AxesLayout L = layout(0, 0.2f, -0.15f, 0.55f);
    ASSERT_TRUE(L.ok);
    // Both ends carry a tick: 0.2 / 0.025 = 8 intervals make 9. Y is rounded to -0.2..0.6 with a
    // step of 0.1, which makes 9 as well.
    EXPECT_EQ(L.xticks, 9);
    EXPECT_EQ(L.yticks, 9);
    EXPECT_EQ(L.xlabels.join(u'|'), QStringLiteral("0,0|0,025|0,05|0,075|0,1|0,125|0,15|0,175|0,2"));
    // Ranges after rounding; the margins are fractions of these, not of the limits asked for.
    const double dx = 0.2, dy = 0.8;
    EXPECT_NEAR(L.right, 0.2 + dx / 10, 1e-6);
    EXPECT_NEAR(L.top, 0.6 + dy / 7, 1e-6);
    EXPECT_NEAR(L.bottom, -0.2 - dy / 10, 1e-6);
    // Narrow labels: the left margin is its least, a tenth of the X range.
    EXPECT_NEAR(L.left, -dx / 10, 1e-6);
    // The marker is 30 twips on a surface of 7320 by 5940, turned into axis units by the window's
    // width and height.
    EXPECT_NEAR(L.markerW, 30 * (L.right - L.left) / 7320, 1e-9);
    EXPECT_NEAR(L.markerH, 30 * (L.top - L.bottom) / 5940, 1e-9);

    // Wide labels ("-0,2 ", 5 characters of 300 twips) widen it in proportion.
    AxesRequest wide;
    wide.xmin = 0; wide.xmax = 0.2f; wide.ymin = -0.15f; wide.ymax = 0.55f;
    const AxesLayout W = layoutAxes(wide, FixedAxesMetrics(300));
    // The label takes 5 * 300 = 1500 of the 7320 twips, and the other 5820 show the range with its
    // right margin, 0.22. The left margin is thus 0.22 * 1500 / 5820, about 0.057, above the least
    // of 0.02.
    EXPECT_NEAR(W.left, -(dx + dx / 10) * 1500 / (7320 - 1500), 1e-6);

    // Without a caption the right margin is halved, from 0.02 to 0.01.
    const AxesLayout bare = layout(0, 0.2f, -0.15f, 0.55f, false, QString());
    EXPECT_NEAR(bare.right, 0.2 + dx / 20, 1e-6);
}

TEST(Axes, AxesOnlyThroughTheOrigin) {
    EXPECT_EQ(solidLines(layout(-0.1f, 0.92f, -0.15f, 0.55f)), 6);   // both axes, two arrow strokes each
    // X starts at 0.3, so 0 is outside and the vertical axis goes with its arrow, leaving one axis
    // and two strokes.
    EXPECT_EQ(solidLines(layout(0.3f, 0.52f, -0.15f, 0.55f)), 3);    // no vertical axis
    EXPECT_EQ(solidLines(layout(0.3f, 0.52f, 0.05f, 0.35f)), 0);
}

TEST(Axes, TitleWiderThanTheSurfaceIsCut) {
    AxesRequest r;
    r.xmin = 0; r.xmax = 1; r.ymin = 0; r.ymax = 1;
    r.title = QString(200, u'W');
    const AxesLayout L = layoutAxes(r, FixedAxesMetrics());
    ASSERT_TRUE(L.ok);
    // The title is the last text added.
    const AxesText& t = L.texts.back();
    EXPECT_TRUE(t.title);
    EXPECT_TRUE(t.text.endsWith(QStringLiteral(" . . . .")));
    // A cut title starts at the window's left edge.
    EXPECT_EQ(t.x, L.left);
    // 112.5 twips a character: (7320 - 8 * 112.5) / 112.5 = 57 characters kept.
    EXPECT_EQ(t.text.size(), 57 + 8);
}

TEST(Axes, ScaleErrorsEndWithoutDrawing) {
    struct Case { const char* name; float x0, x1, y0, y1; bool former; bool ok; const char* error; };
    // Every ordered comparison with this value is false, so it passes a test that only looks for
    // reversed limits.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Near a million, neighbouring floats are 0.0625 apart, so 1000000.01f is the same number as
    // 1000000.0f. The huge range is 6e38, more than a float can hold (about 3.4e38). A former
    // fails on equal X without an error text and accepts a reversed Y.
    const Case cases[] = {
        {"equal X", 0.5f, 0.5f, 0, 1, false, false, "Erreur sur Echelle X."},
        {"reversed X", 1, 0, 0, 1, false, false, "Erreur sur Echelle X."},
        {"reversed Y", 0, 1, 1, 0, false, false, "Erreur sur Echelle Y."},
        {"equal Y is widened", 0, 1, 0.3f, 0.3f, false, true, ""},
        {"former: equal X draws nothing, silently", 0.5f, 0.5f, 0, 1, true, false, ""},
        {"former: reversed Y is closed up", 0, 1, 1, 0, true, true, ""},
        {"Y limits single precision cannot tell apart", 0, 1, 1000000.0f, 1000000.01f, false, false, "Erreur sur Echelle Y."},
        {"X limits near a million", 1000000.0f, 1000001.0f, 0, 1, false, true, ""},
        {"huge X range", -3e38f, 3e38f, 0, 1, false, false, "Erreur sur Echelle X."},
        {"not a number", nan, 1, 0, 1, false, false, "Erreur sur Echelle X."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxesLayout L = layout(c.x0, c.x1, c.y0, c.y1, c.former);
        EXPECT_EQ(L.ok, c.ok);
        EXPECT_EQ(L.error, QString::fromUtf8(c.error));
        // The tick count keeps its bound even when the layout fails.
        EXPECT_LE(L.xticks, kMaxTicks);
        EXPECT_LE(L.yticks, kMaxTicks);
        if (!L.ok) {
            EXPECT_TRUE(L.lines.empty());
        }
    }
}

TEST(Axes, QuadroReportsTheScaleErrorTitledQuadro) {
    vx::ScriptedDialogs d;
    // Declared after the dialogs it points to, so it is destroyed before them.
    vx::ScopedDialogs scope(&d);
    AxesRequest r;
    r.xmin = 2; r.xmax = 2;
    EXPECT_FALSE(Quadro(r, FixedAxesMetrics()).ok);
    ASSERT_EQ(d.shown.size(), 1u);
    EXPECT_EQ(d.shown[0].text, QStringLiteral("Erreur sur Echelle X."));
    EXPECT_EQ(d.shown[0].title, QStringLiteral("Quadro"));
    // The same limits fail again, but a former stays silent: the count of dialogs remains 1.
    r.former = true;
    EXPECT_FALSE(Quadro(r, FixedAxesMetrics()).ok);
    EXPECT_EQ(d.shown.size(), 1u);
}

} // namespace

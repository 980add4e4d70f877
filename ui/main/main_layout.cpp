/*
 * Works out in pixels how large the main window is, where it stands and how its blocks divide it,
 * keeping no state between calls. The size functions build on minimumOuterSize: boundedOuterSize
 * raises a size to it, and fittedOuterSize then cuts the result to the free area, even below that
 * minimum. computeLayout must keep its order, since several blocks start from the already rounded
 * place or size of an earlier one.
 */
#include "main_layout.h"

#include <algorithm>
#include <cmath>

namespace vx::mainwin {

namespace {
// The window's own scale is the centimetre; sizes of the whole window are in
// twips (1440 an inch). A factor in cm per twip times twips per cm is a share.
constexpr double kTwipsPerCm = 1440.0 / 2.54;
constexpr double share(double cmPerTwip) { return cmPerTwip * kTwipsPerCm; }

constexpr double kMinWidthShare = 0.7802734375;   // 799 / 1024
constexpr double kMinHeightShare = 0.872395833;   // 670 / 768

int px(double v) { return static_cast<int>(std::lround(v)); }
} // namespace

QSize minimumOuterSize(QSize screen) {
    return {px(kMinWidthShare * screen.width()), px(kMinHeightShare * screen.height())};
}

QSize boundedOuterSize(QSize outer, QSize screen) {
    const QSize min = minimumOuterSize(screen);
    return {std::max(outer.width(), min.width()), std::max(outer.height(), min.height())};
}

int centredTop(int screenHeight, int outerHeight) { return (screenHeight - outerHeight) / 2; }

QSize fittedOuterSize(QSize outer, QSize screen, QSize available) {
    return boundedOuterSize(outer, screen).boundedTo(available);
}

int fittedTop(int top, int outerHeight, QRect available) {
    const int lowest = available.top() + available.height() - outerHeight;
    // The upper edge wins: for a window taller than the free area, lowest falls above
    // available.top() and the top is held there. In a free area from 0 to 700, a height of 670
    // turns a top of 49 into 30.
    return std::max(available.top(), std::min(top, lowest));
}

QSize smallestLaidOutSize(QSize screen) {
    return minimumOuterSize(screen).expandedTo(minimumOuterSize({1024, 768}));
}

ScrolledArea scrolledArea(QSize area, QSize needed, int bar) {
    ScrolledArea r;
    r.scrollY = needed.height() > area.height();
    r.scrollX = needed.width() > area.width() - (r.scrollY ? bar : 0);
    // The horizontal bar takes height, so a content that fitted may now need the vertical bar too:
    // 810 x 590 in 800 x 600 with a bar of 17 leaves 583 for 590.
    if (r.scrollX && !r.scrollY) r.scrollY = needed.height() > area.height() - bar;
    const QSize view(area.width() - (r.scrollY ? bar : 0), area.height() - (r.scrollX ? bar : 0));
    r.content = view.expandedTo(needed);
    return r;
}

LayoutResult computeLayout(const LayoutInput& in) {
    const double H = in.outer.height();
    const double W = in.outer.width();
    LayoutResult r;
    r.frame1Height = px(H * share(0.000599227));
    r.frame1Width = px(in.innerWidth - in.frame2Width - 0.5 * in.pxPerCm);
    r.frame1_1Top = in.frame1Top + r.frame1Height;
    r.chartHeight = px(r.frame1Height * 504.1806020067 / kTwipsPerCm);
    r.chartWidth = px(r.frame1Width * 550.521090523338 / kTwipsPerCm);
    r.command3Top = px(H * share(0.001219));
    r.command4Top = px(H * share(0.00134016105));
    r.frame2Height = px(H * share(0.0012));
    r.frame2Left = in.innerWidth - in.frame2Width;
    r.frame5Left = px(W * share(0.0003545226));
    r.frame5Top = px(H * share(0.0011986335));
    r.frame5Height = px(H * share(0.0004158126));
    r.frame5Width = px(W * share(0.0013849246));
    r.frame8Top = px(H * 0.55805124451);
    const int b = in.text17Bottom;
    // Centred between the span entry and Frame8: b 200, frame8Top 429 and tabs of 150 give 200 +
    // 79 / 2 = 239, the half pixel dropped.
    r.sstabTop = b + ((r.frame8Top - b) - in.sstabHeight) / 2;
    r.frame9Left = px(r.frame5Width / (0.00255185 * kTwipsPerCm));
    r.frame7Left = r.frame9Left;
    r.frame4Top = px(r.command4Top + in.command4Height + 0.1 * in.pxPerCm);
    for (int i = 0; i < 2; ++i) r.text26Top[i] = px(in.text5Bottom[i] + 0.5 / 15.0);
    r.command8Top = r.command4Top;
    return r;
}

} // namespace vx::mainwin

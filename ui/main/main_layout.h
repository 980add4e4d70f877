#pragma once
// The main window's layout at each change of its size: the minimum size, the
// vertical centring on the screen and the places and sizes of the blocks as
// shares of the window's outer size. Plain arithmetic in pixels, so that the
// shares can be checked without a window.
#include <QRect>
#include <QSize>

namespace vx::mainwin {

// The smallest outer size on a screen: 0.7802734375 of its width (799 of
// 1024) and 0.872395833 of its height (670 of 768), rounded to whole pixels.
QSize minimumOuterSize(QSize screen);
// The outer size a window of `outer` takes on that screen: each side raised
// to the minimum, a larger side kept.
QSize boundedOuterSize(QSize outer, QSize screen);
// The top that centres a window of outer height `outerHeight` vertically.
int centredTop(int screenHeight, int outerHeight);

// A screen whose free area (less its panels) is smaller than the window the
// rules ask for. The window then takes the free area and scrolls over its
// blocks, which keep the places and sizes the rules give them.
//
// The outer size a window of `outer` takes: raised to the minimum, and
// within the free area `available`.
QSize fittedOuterSize(QSize outer, QSize screen, QSize available);
// The top of the window inside the free area: `top` unless the window would
// then leave it.
int fittedTop(int top, int outerHeight, QRect available);
// The smallest outer size the blocks are laid out for: the minimum on the
// screen, and never less than that on the designed 1024 x 768 screen, the
// smallest one on which the blocks' fixed contents keep apart.
QSize smallestLaidOutSize(QSize screen);
// The blocks' area inside a client area of `area` that needs at least
// `needed`: the client area where it is large enough, else `needed` with a
// scroll bar (`bar` pixels thick) on each side that is too short, the other
// side then shortened by the bar.
struct ScrolledArea {
    QSize content;
    bool scrollX = false;
    bool scrollY = false;
};
ScrolledArea scrolledArea(QSize area, QSize needed, int bar);

// What the block rules read besides the outer size.
struct LayoutInput {
    QSize outer;              // the window's outer width W and height H
    int innerWidth = 0;       // width of the window's client area
    double pxPerCm = 96 / 2.54;
    int frame2Width = 0;      // Frame2(1): its width is never changed
    int text17Bottom = 0;     // top + height of the span entry, inside Frame2(1)
    int sstabHeight = 0;      // height of the tabs sstab1
    int text5Bottom[2] = {0, 0};   // top + height of the name boxes Text5(0), Text5(1)
    int command4Height = 0;
    int frame1Top = 0;        // designed top of Frame1(0)
};

// The places and sizes the rules give (pixels; inside a frame where the
// control lies in one).
struct LayoutResult {
    int frame1Height = 0;     // Frame1(0) and Frame1(1)
    int frame1Width = 0;
    int frame1_1Top = 0;
    int chartHeight = 0;      // MSChart1 and MSChart3
    int chartWidth = 0;
    int command3Top = 0;
    int command4Top = 0;
    int command8Top = 0;
    int frame2Height = 0;
    int frame2Left = 0;
    int frame5Left = 0;
    int frame5Top = 0;
    int frame5Height = 0;
    int frame5Width = 0;
    int frame8Top = 0;        // inside Frame2(1)
    int sstabTop = 0;         // inside Frame2(1)
    int frame9Left = 0;       // inside Frame5
    int frame7Left = 0;
    int frame4Top = 0;
    int text26Top[2] = {0, 0};
};

LayoutResult computeLayout(const LayoutInput& in);

} // namespace vx::mainwin

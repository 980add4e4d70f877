#pragma once
// Set-up and fixed scales of the two profile charts: a profile and its cut
// outline are shown in proportion with a small margin and about one division
// per 10 mm of chord and thickness.
#include "geometry/cutfields.h"
#include "geometry/pointtable.h"
#include "geometry/profilechart.h"

namespace vx::geometry {

// A side's extent boxes as they read.
struct ExtentBoxes {
    FieldNumber minY, maxY, minX, maxX;
};

// What the scales are computed from: each side's chord, thickness and skin,
// its extent boxes, and the "Axes On" choice (Togglebutton2).
struct ChartScaleInputs {
    SideFields root, tip;
    ExtentBoxes rootBoxes, tipBoxes;
    bool axesOn = false;
};

// Axes and plot rectangles of both charts from their extents, chords,
// thicknesses and skins; the "Axes On" choice gives the axis colours.
// Failures (a chord or thickness that is empty or zero) go to the caller.
void Echelle_Graphiques(const ChartScaleInputs& in);

// A chart's zoom as its zoom box shows it ("100%" for a plot rectangle whose
// right bound is 6500); index 0 or 2 means the root chart, any other the tip.
QString zoomText(int index);

// Puts a point table into a chart as a visible two-dimensional XY chart.
// False when that fails (the caller shows message 32).
bool Init_Graphique(int side, ProfileChart& chart, int rowCount, const PointTable& table);

// The chart type of a two-dimensional XY chart.
constexpr int kChartTypeXY = 16;

} // namespace vx::geometry

#pragma once
// Set-up and fixed scales of the two profile charts: a profile and its cut
// outline are shown in proportion with a small margin and about one division
// per 10 mm of chord and thickness.
#include "geometry/pointtable.h"
#include "geometry/profilechart.h"

namespace vx::geometry {

// Axes and plot rectangles of both charts from their extents, chords,
// thicknesses and skins; applies the "Axes On" choice (Togglebutton2) to the
// axis colours and its caption; then the title colours. Failures (a chord or
// thickness that is empty or zero) go to the caller.
void Echelle_Graphiques();

// Shows a chart's zoom ("100%" for a plot rectangle whose right bound is
// 6500) in its zoom box; index 0 or 2 means the root chart, any other the tip.
void Affiche_Zoom(int index);

// Back colour of the name and zoom boxes: black while the side's chart is
// visible, else the button face (kept as an invalid QColor in the control's
// extra "BackColor").
void Couleur_Titres_Graphiques();

// Puts a point table into a chart as a visible two-dimensional XY chart.
// A failure shows message 32 and returns normally.
void Init_Graphique(int side, ProfileChart& chart, int rowCount, const PointTable& table);

// The chart type of a two-dimensional XY chart.
constexpr int kChartTypeXY = 16;

} // namespace vx::geometry

#pragma once
// Aileron hinge notch: a wedge taken out of the lower surface at the
// aileron's hinge line, so that the aileron can be bent up about the upper
// skin. The one depth (Text20, mm) serves both sections, each converted with
// its own chord.
#include "geometry/cutfields.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// Inserts three rows into the chart's outline: the hinge foot and the bevel
// foot on the lower surface, and the apex between them below the upper
// surface. The hinge line lies at Xmax - depth x Xmax / chord, moved aft by
// the skin (converted along X) on a chart with a skin. The apex reaches the
// Y of the last upper-surface point aft of the hinge line, less two skins
// (converted along Y); the bevel foot lies 2/5 of that Y aft of the hinge.
// The lower-surface points under the wedge are dropped (never the last four
// rows); the rows they leave at the end repeat the last point, so the grid
// always grows by exactly three rows. Columns 3-4 carry the chart's own
// columns 3-4 on a chart with a skin and are empty otherwise.
//
// Nothing happens when the depth reads 0. `maxX` is the chart's largest X,
// `maxY` its largest Y, `chord` its chord and `ref` its leading-edge
// reference row (the row of the first smallest X, less 2). Failures (a field or value that is not a number,
// a chord or thickness of 0, a reference row below 1) go to the caller with
// the chart unchanged.
void Decoupe_Aileron(ProfileChart& chart, const WingCutInputs& in, double maxX, double maxY,
                     const FieldNumber& chord, const FieldNumber& ref);

} // namespace vx::geometry

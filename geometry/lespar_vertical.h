#pragma once
// Leading-edge spar, vertical kind: the section's leading edge is cut off
// along a vertical line at the spar depth behind it, leaving a flat face for
// the spar strip. And the four-column form of a chart's grid that follows each
// leading-edge spar routine.
#include "geometry/cutfields.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// Cuts the chart's outline at d = Xmax / (chord / depth), the depth being the
// spar depth (Text24, "Profondeur"). Every point in front of the line goes;
// the first point removed on each surface is moved onto the line, so the
// face runs from (d, Y of that upper point) to (d, Y of that lower point).
// Any failure (a depth or chord of 0, a field that is not a number, no point
// in front of the line or none behind it) leaves the chart as it was,
// without a message. `height` is the section's height, which the cut does
// not need.
void Longeron_BA_Vertical(ProfileChart& chart, const WingCutInputs& in, double maxX, double height,
                          const FieldNumber& chord);

// Rebuilds the chart's grid as four columns: an empty cell of columns 1-2
// takes the value of the same column one row up (0 on the first row);
// columns 3-4 are filled the same way when the chart had them, else left empty.
void Normalise_ChartData(ProfileChart& chart);

} // namespace vx::geometry

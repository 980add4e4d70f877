#pragma once
// Skin offset: for a side with a skin the cut outline is the profile moved
// outward by the skin thickness.
#include "geometry/cutfields.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// Builds the offset outline of the chart in columns 1-2 and keeps the outline
// it started from in columns 3-4. The offset distance in chart units is
// d = -(skin x largest Y / thickness), rounded to seven decimals, with the
// chart's own skin (Text22 root, Text28 tip) and thickness (Text1, Text4)
// in mm and `maxY` the chart's largest Y. Each point moves to the mitre
// join of its two neighbouring segments, each moved by d along its normal;
// the first row and the last two take the closing point (X of row 2, Y of
// row 1 moved along its first segment's normal). Sets the chart's pens (width
// 10, the profile's series dotted) and its X axis minimum to -0.1. Failures
// (a field that is not a number, a thickness of 0) go to the caller. A chart
// of fewer than four rows is left as it is.
void Decoupe_Peau(ProfileChart& chart, const WingCutInputs& in, double maxY);

} // namespace vx::geometry

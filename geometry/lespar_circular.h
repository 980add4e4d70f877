#pragma once
// Leading-edge spar, circular kind: a rounded groove behind the leading edge
// for a round spar such as a dowel.
#include "geometry/cutfields.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// Inserts a half ellipse of 12 points (0 to 165 degrees from the top, aft
// first) centred on the leading-edge reference row R, then joins it to the
// upper and to the lower surface: the outline points the groove covers and
// the groove points before the deepest reach collapse onto a junction point
// midway between the last covered point and the next. The vertical semi-axis
// is Text23, the horizontal one Text24, both on the X scale (Xmax / chord).
// The grid grows by 14 rows (the last one left empty); it has four columns
// on a chart with a skin, where the profile under the skin (columns 3-4)
// gets the full groove and the skin outline a groove half a skin further
// forward with each semi-axis half a skin smaller; two columns otherwise.
//
// Does nothing when the height or the depth reads 0 (an empty text counts
// as 0). The chord given is not changed. Failures (a field that is not a
// number, a chord of 0, a thickness of 0 with a skin, a reference row or a
// junction scan outside the table) go to the caller with the chart unchanged.
void Longeron_BA_Circulaire(ProfileChart& chart, const WingCutInputs& in, double maxX, double height,
                            const FieldNumber& chord, const FieldNumber& ref);

} // namespace vx::geometry

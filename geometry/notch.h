#pragma once
// Notch hole: a hole through the section (circle, rectangle or diamond) that
// the wire reaches by a vertical cut down from the upper surface and leaves
// by the same line.
#include "geometry/cutfields.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// Number of rows the hole adds to a chart for a shape index of the list
// Combo4 (0 circle 15, 1 rectangle 8, 2 diamond 7); 0 for any other index.
int notchRowsAdded(int shape);

// Inserts the entry point, the hole's outline and the return point into the
// chart's outline. The centre lies at X = Xmax x position / 100 and midway
// between the upper- and lower-surface points nearest aft of it; the size
// (Text11) and the rectangle's height (Text25) in mm are converted with the
// chart's largest Y over its thickness. The shape is the list index of Combo4.
// With the chart's own skin above 0, columns 3-4 get the hole as entered and
// columns 1-2 a hole smaller by half the converted skin on each side, both
// on the same centre. Nothing happens when the chord, the position or the
// size reads 0 or the shape is none of 0, 1, 2; any failure (a field that is
// not a number, a centre outside the outline's range of X) ends silently with
// the chart as it was.
void Decoupe_Saignee(ProfileChart& chart, const WingCutInputs& in, double maxX, double maxY,
                     const FieldNumber& position, const FieldNumber& chord, const FieldNumber& thickness);

} // namespace vx::geometry

#pragma once
// Spar slots let into the upper ("Extrados") and the lower ("Intrados")
// surface: a four-sided notch whose forward wall lies at Text8 percent of the
// chord, Text9 mm wide, Text10 mm deep, its walls leaning by Text16 degrees.
// Each operation drops the outline points inside the slot, puts the four
// corners (mouth, floor, floor, mouth) in their place and fills the end of
// the grid with the last point, so the grid grows by exactly four rows.
//
// On a chart with a skin the profile under the skin (columns 3-4) gets the
// slot as entered and the skin outline (columns 1-2) a slot narrower by two
// thirds of a skin, centred on it.
//
// Both do nothing when the tip thickness (Text4, for both charts) or the
// depth reads 0; any other failure (a field that is not a number, a chord,
// position, width or thickness of 0, no outline point on one side of the
// slot, a mouth that cannot be placed) leaves the chart as it was, without
// a message.
#include "geometry/cutfields.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// The upper-surface slot, found from the trailing edge forward. The result
// always has four columns (3-4 empty without a skin). `maxX` is the chart's
// largest X, `height` its height (largest minus smallest Y); `ref` is not
// needed.
void Longeron_Extrados(ProfileChart& chart, const WingCutInputs& in, double maxX, double height,
                       const FieldNumber& chord, const FieldNumber& ref);

// The lower-surface slot: rows up to the leading-edge reference row `ref`
// are kept, the slot is placed after them. The lean sense follows the
// opposition buttons ("//" Option3 leans it as the upper slot). The result
// has four columns on a chart with a skin, two otherwise.
void Longeron_Intrados(ProfileChart& chart, const WingCutInputs& in, double maxX, double height,
                       const FieldNumber& chord, const FieldNumber& ref);

} // namespace vx::geometry

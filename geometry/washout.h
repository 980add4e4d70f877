#pragma once
// Washout: the tip section turned against the root about the chart origin
// (the leading edge of a profile of unit chord).
#include "geometry/cutfields.h"
#include "geometry/profilechart.h"

namespace vx::geometry {

// Turns every row of columns 1-2 counter-clockwise by `washout` degrees
// (a positive washout raises the trailing edge), writing seven-decimal texts.
// Columns 3-4 turn too while the cut features are shown (Togglebutton3) and
// the chart's own skin is above 0, the case in which the skin step filled
// them. An empty cell stays empty. Failures go to the caller.
void Vrillage_Saumon(ProfileChart& chart, const WingCutInputs& in, double washout);

} // namespace vx::geometry

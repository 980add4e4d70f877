#pragma once
// Leading-edge spar, mortise kind: a rectangular slot cut into the front of
// the section, centred on the chord line, for a spar of rectangular section;
// the slot may be tilted by the angle bar VScroll2.
#include "geometry/cutfields.h"
#include "geometry/profilechart.h"

#include <QString>
#include <functional>

namespace vx::geometry {

// Rewrites the rows around the leading edge in place (the row count does not
// change). With R the leading-edge reference row (the leading-edge point is
// row R + 2), rows R - 2 ... R + 2 become the slot: mouth corner, inner top
// corner, (depth, 0), inner bottom corner, mouth corner. The slot height is
// Text23 on the Y scale (height / thickness), its depth Text24 on the X scale
// (Xmax / chord); on a chart with a skin the outline's slot is lower by two
// skins and shallower by one, its mouth one skin ahead of X = 0, and the
// profile under the skin (columns 3-4) gets the full slot at the same mouth.
// Points covered by the slot move onto its corners; a slot taller than the
// section at its depth breaks out through the surface.
//
// Does nothing when the height reads 0 (an empty text counts as 0), when the
// height is at most twice the chart's own skin, or when the chord is 0. A
// depth that reads 0 is cut as 1: `depthSetToOne` is called then, for the
// depth field to take "1" (its change may rebuild the outlines again, nested
// in this run, which takes the table it started from). The angle bar is shown exactly when both skins are 0. Failures (a
// field that is not a number, a thickness of 0, a reference row too close to
// either end of the table or a clean-up running off it) go to the caller
// with the chart unchanged.
struct MortiseReport {
    bool depthSetToOne = false;
    bool angleBarSet = false;
    bool angleBarVisible = false;
};
MortiseReport Longeron_BA_Mortaise(ProfileChart& chart, const WingCutInputs& in, double maxX, double height,
                                   const FieldNumber& chord, const FieldNumber& ref,
                                   const std::function<void()>& depthSetToOne = {});

// The mortise-against-skin check, run when the spar box, the spar kind or
// the "découpes" toggle changes: while the cut features are shown
// (Togglebutton3), the spar is on (Check4) and its kind is the mortise
// (Combo3 index 1), a side whose skin is above 0 and at least half the
// mortise height (Text23) cannot take the slot; then the main window shows
// message 36 and unticks the spar box. True in that case.
bool Verif_Peau_Mortaise(const WingCutInputs& in);

} // namespace vx::geometry

#pragma once
// The cut-feature pipeline: while the main window's "découpes" toggle
// (Togglebutton3) is ticked, a profile chart shows its cut outline, rebuilt
// from the profile as loaded every time a wing field changes, the features
// applied in one fixed order:
//   1 vertical leading-edge cut    (Check4 ticked, Combo3 index 0)
//   2 skin                          (the chart's own skin above 0)
//   3 circular leading-edge groove  (Check4 ticked, Combo3 index 2)
//   4 leading-edge mortise          (Check4 ticked, Combo3 index 1)
//   5 upper-surface spar slot       (Check2 ticked, Text8 above 0)
//   6 lower-surface spar slot       (Check1 ticked)
//   7 notch hole                    (Option1 ticked)
//   8 washout                       (tip chart, Text15 not 0)
//   9 aileron hinge notch           (Text20 above 0)
//
// The pipeline keeps no state between runs: everything a run needs lives in
// its own RebuildValues, and what the main window has to show afterwards in
// the report the caller hands in.
#include "geometry/cutfields.h"
#include "geometry/extents.h"
#include "geometry/profilechart.h"

#include <QString>
#include <functional>

namespace vx::geometry {

// The values of one rebuild, handed to each step in turn. The extents are
// those of the profile as loaded, measured after it has been put back into
// the chart, so that the features never see the extents of an earlier rebuild.
struct RebuildValues {
    bool root = true;
    double maxX = 0;       // largest X
    double maxY = 0;       // largest Y
    FieldNumber ref;       // leading-edge reference row (row of the first smallest X, less 2)
    double height = 0;     // |smallest Y - largest Y|
};

// What a rebuild leaves for the main window's fields. The caller writes it
// back also when the rebuild fails: what was measured before the failure
// stands.
struct CutFeatureReport {
    // A side without a profile file: the "découpes" toggle goes off.
    bool untickCuts = false;
    // The side's profile as loaded, measured into the side's extent boxes.
    bool restoredMeasured = false;
    bool restoredRoot = true;
    ExtentTexts restored;
    // Both charts measured at the end of the rebuild.
    bool bothMeasured = false;
    ExtentTexts rootExtents, tipExtents;
    // The mortise shows its angle bar exactly when both skins are 0.
    bool angleBarSet = false;
    bool angleBarVisible = false;
};

// Rebuilds the cut outline of one chart (MSChart1 or MSChart3). Unless both
// profile names hold ".DAT", unticks the toggle and stops. With the toggle
// unticked it changes nothing. Otherwise it puts the side's profile as loaded
// back into the chart, measures its extents, applies the features in their
// order, puts both charts' plot rectangles back as they were and measures the
// extents of both charts. Failures of the features go to the caller. The
// mortise calls `depthSetToOne` when it cuts a depth of 0 as 1.
void Applique_Decoupes(ProfileChart& chart, const WingCutInputs& in, CutFeatureReport& report,
                       const std::function<void()>& depthSetToOne = {});

} // namespace vx::geometry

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
// its own RebuildValues, so a run nested in another (a field written by a
// feature raises its change, which rebuilds again) leaves the outer run's
// values alone.
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// The values of one rebuild, handed to each step in turn: a step that
// changes one hands the change to the steps after it. The extents are those
// of the profile as loaded, measured after it has been put back into the
// chart, so that the features never see the extents of an earlier rebuild.
struct RebuildValues {
    bool root = true;
    double maxX = 0;       // largest X
    QString minX;          // the extent texts, as the extent boxes hold them
    QString maxY;
    QString minY;
    QString ref;           // leading-edge reference row (row of the first smallest X, less 2)
    double height = 0;     // |smallest Y - largest Y|
    QString chord;         // the side's chord field (Text2 / Text3)
    QString thickness;     // the side's thickness field (Text1 / Text4)
};

// Rebuilds the cut outline of one chart (MSChart1 or MSChart3). Unless both
// profile name boxes (Text5(0), Text5(1)) hold ".DAT", unticks the toggle and
// stops. With the toggle unticked it changes nothing. Otherwise it puts the
// side's profile as loaded back into the chart, measures its extents into the
// side's extent boxes, applies the features in their order, puts both charts'
// plot rectangles back as they were and measures the extents of both charts.
// Failures of the features go to the caller.
void Applique_Decoupes(ProfileChart& chart);

} // namespace vx::geometry

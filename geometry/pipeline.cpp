#include "pipeline.h"

#include "geometry/aileron.h"
#include "geometry/lespar_circular.h"
#include "geometry/lespar_mortise.h"
#include "geometry/lespar_vertical.h"
#include "geometry/notch.h"
#include "geometry/numeric.h"
#include "geometry/skin.h"
#include "geometry/sparslots.h"
#include "geometry/washout.h"

#include <cmath>

namespace vx::geometry {

namespace {

bool holdsDat(const QString& name) { return name.toUpper().contains(QLatin1String(".DAT")); }

// The profile as loaded is in the chart: measure it and take the values of
// this rebuild from it.
RebuildValues measureRestored(ProfileChart& chart, CutFeatureReport& report) {
    RebuildValues v;
    v.root = chart.isRoot();
    const Extents e = measureExtents(chart);
    report.restoredMeasured = true;
    report.restoredRoot = v.root;
    report.restored = e.texts;
    v.maxX = e.maxX;
    v.maxY = e.maxY;
    v.ref = e.ref;
    v.height = std::fabs(e.minY - e.maxY);
    return v;
}

} // namespace

void Applique_Decoupes(ProfileChart& chart, const WingCutInputs& in, CutFeatureReport& report,
                       const std::function<void()>& depthSetToOne) {
    if (!holdsDat(in.root.name) || !holdsDat(in.tip.name)) {
        // Former files and empty sides get no cut features.
        report.untickCuts = true;
        return;
    }
    if (!in.cutsShown) return;

    ProfileChart& root = rootChart();
    ProfileChart& tip = tipChart();
    const double rootLeft = root.plotLeft(), rootRight = root.plotRight();
    const double tipLeft = tip.plotLeft(), tipRight = tip.plotRight();

    const bool isRoot = &chart == &root;
    chart.setChartData(isRoot ? Data_Emplanture() : Data_Saumon());
    const RebuildValues v = measureRestored(chart, report);
    const SideFields& side = in.side(v.root);
    const FieldNumber& chord = side.chord;

    // 1. Vertical leading-edge cut.
    if (in.leadingEdge(LeadingEdgeKind::Vertical)) {
        Longeron_BA_Vertical(chart, in, v.maxX, v.height, chord);
        Normalise_ChartData(chart);
    }
    // 2. Skin, on a chart whose own skin is above 0.
    if (hasSkin(in, chart)) Decoupe_Peau(chart, in, v.maxY);
    // 3. Circular leading-edge groove. It never hands a changed chord on.
    if (in.leadingEdge(LeadingEdgeKind::Circular)) {
        Longeron_BA_Circulaire(chart, in, v.maxX, v.height, chord, v.ref);
        Normalise_ChartData(chart);
    }
    // 4. Leading-edge mortise.
    if (in.leadingEdge(LeadingEdgeKind::Mortise)) {
        const MortiseReport m = Longeron_BA_Mortaise(chart, in, v.maxX, v.height, chord, v.ref, depthSetToOne);
        if (m.angleBarSet) {
            report.angleBarSet = true;
            report.angleBarVisible = m.angleBarVisible;
        }
        Normalise_ChartData(chart);
    }
    // 5. Upper-surface spar slot.
    if (in.upperSlot && in.slotPosition.number() > 0) Longeron_Extrados(chart, in, v.maxX, v.height, chord, v.ref);
    // 6. Lower-surface spar slot.
    if (in.lowerSlot) Longeron_Intrados(chart, in, v.maxX, v.height, chord, v.ref);
    // 7. Notch hole.
    if (in.notchHole) Decoupe_Saignee(chart, in, v.maxX, v.maxY, in.notchPosition, chord, side.thickness);
    // 8. Washout, on the tip chart.
    if (!v.root && in.washout.number() != 0) Vrillage_Saumon(chart, in, in.washout.number());
    // 9. Aileron hinge notch.
    if (in.aileronDepth.number() > 0) Decoupe_Aileron(chart, in, v.maxX, v.maxY, chord, v.ref);

    // Each chart keeps its zoom.
    root.setPlotLeft(rootLeft);
    root.setPlotRight(rootRight);
    tip.setPlotLeft(tipLeft);
    tip.setPlotRight(tipRight);

    report.rootExtents = measureExtents(root).texts;
    report.tipExtents = measureExtents(tip).texts;
    report.bothMeasured = true;
}

} // namespace vx::geometry

#include "pipeline.h"

#include "geometry/aileron.h"
#include "geometry/cutfields.h"
#include "geometry/extents.h"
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

// The profile as loaded is in the chart: measure it into the side's boxes
// and take the values of this rebuild from it.
RebuildValues measureRestored(ProfileChart& chart) {
    RebuildValues v;
    v.root = chart.isRoot();
    const ExtentTexts t = measureExtents(chart);
    setExtentBoxes(v.root, t);
    v.maxX = number(t.maxX);
    v.minX = t.minX;
    v.maxY = t.maxY;
    v.minY = t.minY;
    v.ref = t.ref;
    v.height = std::fabs(number(t.minY) - number(t.maxY));
    return v;
}

} // namespace

void Applique_Decoupes(ProfileChart& chart) {
    Control& cuts = mainField(QStringLiteral("Togglebutton3"));
    FormModel& f = form(QStringLiteral("Main"));
    if (!holdsDat(f.control(QStringLiteral("Text5"), 0).text()) || !holdsDat(f.control(QStringLiteral("Text5"), 1).text())) {
        // Former files and empty sides get no cut features.
        cuts.setValue(0);
        return;
    }

    ProfileChart& root = rootChart();
    ProfileChart& tip = tipChart();
    const double rootLeft = root.plotLeft(), rootRight = root.plotRight();
    const double tipLeft = tip.plotLeft(), tipRight = tip.plotRight();

    if (!cuts.checked()) return;

    const bool isRoot = &chart == &root;
    chart.setChartData(isRoot ? Data_Emplanture() : Data_Saumon());
    RebuildValues v = measureRestored(chart);
    v.chord = mainField(isRoot ? QStringLiteral("Text2") : QStringLiteral("Text3")).text();
    v.thickness = mainField(isRoot ? QStringLiteral("Text1") : QStringLiteral("Text4")).text();

    const bool spar = mainField(QStringLiteral("Check4")).checked();
    const int sparKind = mainField(QStringLiteral("Combo3")).listIndex();

    // 1. Vertical leading-edge cut.
    if (spar && sparKind == 0) {
        Longeron_BA_Vertical(chart, v.maxX, v.height, v.chord);
        Normalise_ChartData(chart);
    }
    // 2. Skin, on a chart whose own skin is above 0.
    if (hasSkin(chart)) Decoupe_Peau(chart, v.maxY);
    // 3. Circular leading-edge groove. It never hands a changed chord on.
    if (spar && sparKind == 2) {
        Longeron_BA_Circulaire(chart, v.maxX, v.height, v.chord, v.ref);
        Normalise_ChartData(chart);
    }
    // 4. Leading-edge mortise.
    if (spar && sparKind == 1) {
        Longeron_BA_Mortaise(chart, v.maxX, v.height, v.chord, v.ref);
        Normalise_ChartData(chart);
    }
    // 5. Upper-surface spar slot.
    if (mainField(QStringLiteral("Check2")).checked() && fieldNumber(QStringLiteral("Text8")) > 0)
        Longeron_Extrados(chart, v.maxX, v.maxY, v.height, v.chord, v.ref);
    // 6. Lower-surface spar slot.
    if (mainField(QStringLiteral("Check1")).checked()) Longeron_Intrados(chart, v.maxX, v.maxY, v.height, v.chord, v.ref);
    // 7. Notch hole.
    if (mainField(QStringLiteral("Option1")).checked())
        Decoupe_Saignee(chart, v.maxX, v.maxY, mainField(QStringLiteral("Text14")).text(), v.chord, v.thickness);
    // 8. Washout, on the tip chart.
    if (!v.root && fieldNumber(QStringLiteral("Text15")) != 0) Vrillage_Saumon(chart, fieldNumber(QStringLiteral("Text15")));
    // 9. Aileron hinge notch.
    if (fieldNumber(QStringLiteral("Text20")) > 0) Decoupe_Aileron(chart, v.maxX, v.maxY, v.height, v.chord, v.ref);

    // Each chart keeps its zoom.
    root.setPlotLeft(rootLeft);
    root.setPlotRight(rootRight);
    tip.setPlotLeft(tipLeft);
    tip.setPlotRight(tipRight);

    Calcul_Extremes();
}

} // namespace vx::geometry

/*
 * Sets axis ranges, division counts, colours and the plot rectangle of the root and tip charts,
 * and loads point tables into them. Echelle_Graphiques passes each side's skin-to-chord ratio to
 * scaleChart as a margin and lets the axes choice override colours afterwards, so that order
 * matters. zoomText reads a chart's right plot bound back as a percentage of the one scaleChart
 * sets.
 */
#include "chartscales.h"

#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <cstdint>

namespace vx::geometry {

namespace {

// A division count as the chart keeps it: a whole number, half to even. A
// chart needs at least one division: a count from a chord or thickness of 0
// or below fails; a small positive one that rounds to 0 draws one division.
int divisions(double v) {
    if (!(v > 0)) throw VxError(380, QStringLiteral("Invalid property value"));
    const double r = num::roundHalfEven(v);
    // Tested after rounding, so 32767.4 still passes; infinity stops here, while NaN has already
    // failed the test above.
    if (!(r <= 32767)) throw VxError(err::Overflow, QStringLiteral("Overflow"));
    return r < 1 ? 1 : int(r);
}

void scaleChart(ProfileChart& c, const SideFields& side, const ExtentBoxes& boxes, double s) {
    // X axis
    c.setAxisColor(0, 44, 237, 74);
    c.setAxisMaximum(0, boxes.maxX.number() + s);
    const double chord = side.chord.number();
    if (side.skin.number() > 0) {
        // A skin adds one division: a chord of 200 gives 21 here and 20 without a skin.
        c.setAxisMajorDivision(0, divisions(chord / 10 + 1));
        c.setAxisMinimum(0, -0.1);
    } else {
        c.setAxisMajorDivision(0, divisions(chord / 10));
        c.setAxisMinimum(0, 0);
    }
    c.setAxisMinorDivision(0, 10);
    c.setAxisAuto(0, false, false);

    // Y axis
    c.setAxisColor(1, 44, 237, 74);
    c.setAxisMinimum(1, boxes.minY.number() - 0.02 - s);
    c.setAxisMaximum(1, boxes.maxY.number() + 0.02 + s);
    c.setAxisMajorDivision(1, divisions(side.thickness.number() / 10));
    c.setAxisMinorDivision(1, 5);
    c.setAxisAuto(1, false, false);

    // The plot rectangle at 100 %.
    c.setPlotRight(ProfileChart::kPlotRight);
    c.setPlotLeft(ProfileChart::kPlotLeft);
}

} // namespace

void Echelle_Graphiques(const ChartScaleInputs& in) {
    // Both ratios are taken before either chart is touched, so an empty skin or chord changes
    // nothing. A failure inside scaleChart comes later and leaves the settings already made in
    // force.
    const double sRoot = divide(in.root.skin.number(), in.root.chord.number());
    const double sTip = divide(in.tip.skin.number(), in.tip.chord.number());
    ProfileChart& root = rootChart();
    ProfileChart& tip = tipChart();
    scaleChart(root, in.root, in.rootBoxes, sRoot);
    scaleChart(tip, in.tip, in.tipBoxes, sTip);

    // With the axes on, the root's axis 0 keeps the colour that scaleChart gave it.
    if (in.axesOn) {
        root.setAxisColor(3, 44, 237, 76);
        root.setAxisColor(1, 44, 237, 77);
        tip.setAxisColor(0, 44, 237, 74);
        tip.setAxisColor(2, 44, 237, 74);
        tip.setAxisColor(3, 44, 237, 76);
        tip.setAxisColor(1, 44, 237, 77);
    } else {
        for (ProfileChart* c : {&root, &tip})
            for (int a : {0, 2, 3, 1}) c->setAxisColor(a, 0, 0, 0);
    }
}

QString zoomText(int index) {
    const bool root = index == 0 || index == 2;
    const double r = (root ? rootChart() : tipChart()).plotRight();
    // A right bound of 9750 against 6500 gives 3250 / 6500 * 100 + 100 = 150.
    const double zoom = (r - ProfileChart::kPlotRight) / ProfileChart::kPlotRight * 100 + 100;
    return num::general(num::roundHalfEven(zoom)) + u'%';
}

bool Init_Graphique(int side, ProfileChart& chart, int rowCount, const PointTable& table) {
    // A failure gives false without rolling back: the settings made before it stay on the chart.
    try {
        chart.setVisible(true);
        chart.setChartType(kChartTypeXY);
        chart.setAllowDithering(true);
        chart.setRepaint(true);
        chart.setAllowSelections(true);
        if (side == 1) chart.setRowCount(rowCount);
        chart.setColumnCount(2);
        chart.setChartData(table);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace vx::geometry

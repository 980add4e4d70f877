#include "chartscales.h"

#include "core/formmodel.h"
#include "geometry/extents.h"
#include "geometry/numeric.h"
#include "geometry/uiservices.h"
#include "platform/numbers.h"

#include <QColor>
#include <cstdint>

namespace vx::geometry {

namespace {

FormModel& mainForm() { return form(QStringLiteral("Main")); }
double field(const QString& name) { return number(mainForm()[name].text()); }

// A division count as the chart keeps it: a whole number, half to even. A
// chart needs at least one division: a count from a chord or thickness of 0
// or below fails; a small positive one that rounds to 0 draws one division.
int divisions(double v) {
    if (!(v > 0)) throw VxError(380, QStringLiteral("Invalid property value"));
    const double r = num::roundHalfEven(v);
    if (!(r <= 32767)) throw VxError(err::Overflow, QStringLiteral("Overflow"));
    return r < 1 ? 1 : int(r);
}

void scaleChart(ProfileChart& c, bool root, double s) {
    // X axis
    c.setAxisColor(0, 44, 237, 74);
    c.setAxisMaximum(0, number(extentBox(Extent::MaxX, root).text()) + s);
    const double chord = field(root ? QStringLiteral("Text2") : QStringLiteral("Text3"));
    if (field(root ? QStringLiteral("Text22") : QStringLiteral("Text28")) > 0) {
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
    c.setAxisMinimum(1, number(extentBox(Extent::MinY, root).text()) - 0.02 - s);
    c.setAxisMaximum(1, number(extentBox(Extent::MaxY, root).text()) + 0.02 + s);
    c.setAxisMajorDivision(1, divisions(field(root ? QStringLiteral("Text1") : QStringLiteral("Text4")) / 10));
    c.setAxisMinorDivision(1, 5);
    c.setAxisAuto(1, false, false);

    // The plot rectangle at 100 %.
    c.setPlotRight(ProfileChart::kPlotRight);
    c.setPlotLeft(ProfileChart::kPlotLeft);
}

} // namespace

void Echelle_Graphiques() {
    FormModel& f = mainForm();
    const double sRoot = divide(field(QStringLiteral("Text22")), field(QStringLiteral("Text2")));
    const double sTip = divide(field(QStringLiteral("Text28")), field(QStringLiteral("Text3")));
    ProfileChart& root = rootChart();
    ProfileChart& tip = tipChart();
    scaleChart(root, true, sRoot);
    scaleChart(tip, false, sTip);

    Control& axesOn = f[QStringLiteral("Togglebutton2")];
    if (axesOn.checked()) {
        axesOn.setCaption(languageText(QStringLiteral("Main"), QStringLiteral("TB3")));
        root.setAxisColor(3, 44, 237, 76);
        root.setAxisColor(1, 44, 237, 77);
        tip.setAxisColor(0, 44, 237, 74);
        tip.setAxisColor(2, 44, 237, 74);
        tip.setAxisColor(3, 44, 237, 76);
        tip.setAxisColor(1, 44, 237, 77);
    } else {
        axesOn.setCaption(languageText(QStringLiteral("Main"), QStringLiteral("TB30")));
        for (ProfileChart* c : {&root, &tip})
            for (int a : {0, 2, 3, 1}) c->setAxisColor(a, 0, 0, 0);
    }
    Couleur_Titres_Graphiques();
}

void Affiche_Zoom(int index) {
    const bool root = index == 0 || index == 2;
    const double r = (root ? rootChart() : tipChart()).plotRight();
    const double zoom = (r - ProfileChart::kPlotRight) / ProfileChart::kPlotRight * 100 + 100;
    mainForm().control(QStringLiteral("Text26"), root ? 0 : 1)
        .setText(num::general(num::roundHalfEven(zoom)) + u'%');
}

void Couleur_Titres_Graphiques() {
    FormModel& f = mainForm();
    for (int i = 0; i < 2; ++i) {
        const bool shown = (i == 0 ? rootChart() : tipChart()).isVisible();
        const QColor back = shown ? QColor(Qt::black) : QColor();
        f.control(QStringLiteral("Text5"), i).setExtra(QStringLiteral("BackColor"), back);
        f.control(QStringLiteral("Text26"), i).setExtra(QStringLiteral("BackColor"), back);
    }
}

void Init_Graphique(int side, ProfileChart& chart, int rowCount, const PointTable& table) {
    try {
        chart.setVisible(true);
        chart.setChartType(kChartTypeXY);
        chart.setAllowDithering(true);
        chart.setRepaint(true);
        chart.setAllowSelections(true);
        if (side == 1) chart.setRowCount(rowCount);
        chart.setColumnCount(2);
        chart.setChartData(table);
    } catch (const std::exception&) {
        showNumberedMessage(32);
    }
}

} // namespace vx::geometry

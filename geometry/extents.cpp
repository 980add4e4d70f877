#include "extents.h"

#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace vx::geometry {

namespace {
FormModel& mainForm() { return form(QStringLiteral("Main")); }
} // namespace

QString extentBoxName(Extent e, bool root) {
    const QLatin1String suffix = root ? QLatin1String("_CHART1") : QLatin1String("_CHART3");
    switch (e) {
    case Extent::MinY: return QLatin1String("GETMINPOINTY") + suffix;
    case Extent::MaxY: return QLatin1String("GETMAXPOINTY") + suffix;
    case Extent::MinX: return QLatin1String("GETMINPOINTX") + suffix;
    case Extent::MaxX: return QLatin1String("GETMaxPOINTX") + suffix;
    case Extent::Ref: break;
    }
    return QLatin1String("maxXPoint") + suffix;
}

Control& extentBox(Extent e, bool root) { return mainForm()[extentBoxName(e, root)]; }
Control& extentBox(Extent e, const ProfileChart& chart) { return extentBox(e, chart.isRoot()); }

ExtentTexts measureExtents(const ProfileChart& chart) {
    double minX = 9999, minY = 9999, maxX = -9999, maxY = -9999;
    ExtentTexts t{QStringLiteral("9999"), QStringLiteral("-9999"), QStringLiteral("9999"), QStringLiteral("-9999"), QString()};
    QString xs = QStringLiteral("0"), ys = QStringLiteral("0");
    double x = 0, y = 0;
    const int rows = chart.rowCount();
    const bool hasY = chart.columnCount() >= 2;
    int counter = 0;
    for (int i = 1; i <= rows; ++i) {
        const QString& cx = chart.cell(i, 1);
        if (!cx.isEmpty()) { xs = cx; x = number(cx); }
        if (hasY) {
            const QString& cy = chart.cell(i, 2);
            if (!cy.isEmpty()) { ys = cy; y = number(cy); }
        }
        if (y < minY) { minY = y; t.minY = ys; }
        if (y > maxY) { maxY = y; t.maxY = ys; }
        if (x < minX) { minX = x; t.minX = xs; t.ref = QString::number(counter - 1); }
        if (x > maxX) { maxX = x; t.maxX = xs; }
        ++counter;
    }
    return t;
}

void setExtentBoxes(bool root, const ExtentTexts& t) {
    extentBox(Extent::MinY, root).setText(t.minY);
    extentBox(Extent::MaxY, root).setText(t.maxY);
    extentBox(Extent::MinX, root).setText(t.minX);
    extentBox(Extent::MaxX, root).setText(t.maxX);
    extentBox(Extent::Ref, root).setText(t.ref);
}

void Calcul_Extremes() {
    for (const bool root : {true, false}) setExtentBoxes(root, measureExtents(root ? rootChart() : tipChart()));
}

namespace {

struct Bounds {
    double minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
};

// The extents a side's thickness comes from. The boxes follow what the chart
// shows (after a rebuild of the cut outline, the skin and the aileron notch;
// after the washout, the turned tip), which is not the profile: a chord
// changed on one side would otherwise change the other side's thickness.
Bounds thicknessBounds(bool root) {
    const PointTable& loaded = root ? Data_Emplanture() : Data_Saumon();
    const QString name = mainForm().control(QStringLiteral("Text5"), root ? 0 : 1).text().toUpper();
    Bounds b;
    if (name.contains(QLatin1String(".DAT")) && loaded.rowCount() > 0 && loaded.columnCount() >= 2) {
        for (int r = 1; r <= loaded.rowCount(); ++r) {
            const double x = number(loaded.at(r, 1));
            const double y = number(loaded.at(r, 2));
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
        }
        return b;
    }
    b.maxX = number(extentBox(Extent::MaxX, root).text());
    b.minX = number(extentBox(Extent::MinX, root).text());
    b.maxY = number(extentBox(Extent::MaxY, root).text());
    b.minY = number(extentBox(Extent::MinY, root).text());
    return b;
}

} // namespace

void Calcul_Epaisseur_Auto() {
    FormModel& f = mainForm();
    try {
        for (const bool root : {true, false}) {
            Control& lock = f[root ? QStringLiteral("Check6") : QStringLiteral("Check7")];
            if (lock.checked()) continue;
            const Bounds b = thicknessBounds(root);
            const double maxX = b.maxX, minX = b.minX, maxY = b.maxY, minY = b.minY;
            const double chord = number(f[root ? QStringLiteral("Text2") : QStringLiteral("Text3")].text());
            // The height over the share of the X range that the chord covers,
            // times the chord: the height times the chord for a profile from X = 0.
            double thickness = divide(maxY - minY, divide(maxX - minX, maxX)) * chord;
            if (thickness > 100) {
                thickness = 10;
                lock.setValue(1);
            }
            if (root) f[QStringLiteral("Text1")].setText(num::general(num::roundHalfEven(thickness)));
            else f[QStringLiteral("Text4")].setText(num::general(std::floor(thickness)));
        }
    } catch (const VxError&) {
        // what was written stays
    }
}

double Profondeur_Intrados() {
    const double maxY = number(extentBox(Extent::MaxY, true).text());
    const double minY = number(extentBox(Extent::MinY, true).text());
    const double thickness = number(form(QStringLiteral("Main"))[QStringLiteral("Text1")].text());
    const double d = divide(minY * thickness, maxY - minY);
    return std::fabs(std::floor(d));
}

} // namespace vx::geometry

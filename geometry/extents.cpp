/*
 * Measures a chart's extents and derives a side's thickness and the depth below the X axis from
 * such extents. measureExtents scans the table once, remembering which row gave each extent so
 * that the cell's own text can be returned beside the number. The other two take their extents as
 * fields and fail when a field they need is not a number; deriveThickness turns to the loaded
 * profile instead when it can.
 */
#include "extents.h"

#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace vx::geometry {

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

Extents measureExtents(const ProfileChart& chart) {
    Extents e;
    const PointTable& d = chart.chartData();
    // The row whose cell gave each extent: -1 none yet (the text stays
    // "9999" or "-9999"), 0 the "0" that stands before any cell of its column.
    int minYRow = -1, maxYRow = -1, minXRow = -1, maxXRow = -1;
    int xr = 0, yr = 0;   // rows of the cells in force
    double x = 0, y = 0;
    const int rows = d.rowCount();
    // Without a second column y stays 0 and yr stays 0, so any row makes both Y extents read "0".
    const bool hasY = d.columnCount() >= 2;
    int ref = -1;
    bool hasRef = false;
    for (int i = 1; i <= rows; ++i) {
        if (!d.isEmptyCell(i, 1)) { xr = i; x = d.number(i, 1); }
        if (hasY && !d.isEmptyCell(i, 2)) { yr = i; y = d.number(i, 2); }
        // The strict comparisons keep the first row among equal values. The row stored is yr, not
        // i, because an empty cell has no text of its own to return.
        if (y < e.minY) { e.minY = y; minYRow = yr; }
        if (y > e.maxY) { e.maxY = y; maxYRow = yr; }
        // A first smallest X on row 20 gives 18; on row 1 it gives -1, which is why hasRef, not
        // the sign of ref, tells whether a reference exists.
        if (x < e.minX) { e.minX = x; minXRow = xr; ref = i - 2; hasRef = true; }
        if (x > e.maxX) { e.maxX = x; maxXRow = xr; }
    }
    auto text = [&](int row, int column, const char* none) {
        if (row < 0) return QString::fromLatin1(none);
        if (row == 0) return QStringLiteral("0");
        return d.at(row, column);
    };
    ExtentTexts& t = e.texts;
    t = {text(minYRow, 2, "9999"), text(maxYRow, 2, "-9999"), text(minXRow, 1, "9999"), text(maxXRow, 1, "-9999"), QString()};
    if (hasRef) {
        t.ref = QString::number(ref);
        e.ref = FieldNumber::of(ref);
    }
    return e;
}

DerivedThickness deriveThickness(const ThicknessInputs& in) {
    double minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
    const PointTable& loaded = in.root ? Data_Emplanture() : Data_Saumon();
    // The test ignores case and accepts ".DAT" anywhere in the name, not just at its end.
    if (in.name.toUpper().contains(QLatin1String(".DAT")) && loaded.rowCount() > 0 && loaded.columnCount() >= 2) {
        for (int r = 1; r <= loaded.rowCount(); ++r) {
            const double x = loaded.number(r, 1);
            const double y = loaded.number(r, 2);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    } else {
        maxX = in.maxX.number();
        minX = in.minX.number();
        maxY = in.maxY.number();
        minY = in.minY.number();
    }
    // With X from -0.25 to 1, a height of 0.12 and a chord of 200, the share is 1.25 and the
    // thickness 0.12 / 1.25 * 200 = 19.2.
    const double chord = in.chord.number();
    // The height over the share of the X range that the chord covers,
    // times the chord: the height times the chord for a profile from X = 0.
    double thickness = divide(maxY - minY, divide(maxX - minX, maxX)) * chord;
    DerivedThickness d;
    if (thickness > 100) {
        thickness = 10;
        d.lock = true;
    }
    // A thickness of 19.7 reads 20 for the root but 19 for the tip.
    d.text = num::general(in.root ? num::roundHalfEven(thickness) : std::floor(thickness));
    return d;
}

double Profondeur_Intrados(const FieldNumber& maxYBox, const FieldNumber& minYBox, const FieldNumber& thicknessField) {
    const double maxY = maxYBox.number();
    const double minY = minYBox.number();
    const double thickness = thicknessField.number();
    const double d = divide(minY * thickness, maxY - minY);
    // The floor comes before the absolute value, so a depth below the axis rounds up: -6.67
    // becomes -7 and gives 7. A lowest point above the axis rounds down instead, 6.67 giving 6.
    return std::fabs(std::floor(d));
}

} // namespace vx::geometry

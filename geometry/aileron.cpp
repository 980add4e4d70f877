#include "aileron.h"

#include "geometry/cutfields.h"
#include "geometry/numeric.h"
#include "platform/numbers.h"

namespace vx::geometry {

void Decoupe_Aileron(ProfileChart& chart, const WingCutInputs& in, double maxX, double maxY,
                     const FieldNumber& chordField, const FieldNumber& refField) {
    const double depth = in.aileronDepth.number();
    if (depth == 0) return;

    const SideFields& side = in.side(chart);
    const double chord = chordField.number();
    const int m = int(num::roundHalfEvenInt(refField.number()));
    const double skin = side.skin.number();
    const bool withSkin = skin > 0;
    double sx = 0, sy = 0;
    if (withSkin) {
        sx = divide(skin * maxX, chord);
        sy = divide(skin * maxY, side.thickness.number());
    }
    // The hinge line: the depth from the trailing edge, moved aft by the skin.
    const double hinge = maxX - divide(depth * maxX, chord) + sx;

    const PointTable d = chart.chartData();
    const int n = d.rowCount();
    PointTable a(n + 3, 4);
    auto copyRow = [&](int from, int to) {
        a.copy(to, 1, d, from, 1);
        a.copy(to, 2, d, from, 2);
    };

    // Upper surface, trailing edge forward to two rows before the leading
    // edge; the apex reaches the last of these points aft of the hinge line.
    double yTop = 0;
    for (int i = 1; i <= m; ++i) {
        copyRow(i, i);
        if (d.number(i, 1) > hinge) yTop = d.number(i, 2);
    }
    // Round the leading edge and back along the lower surface to the hinge line.
    int i = m + 1;
    while (d.number(i, 1) <= hinge && i < n) {
        copyRow(i, i);
        ++i;
    }
    const int k = i;
    const int rowA = k - 1;   // A1: the last lower point ahead of the hinge
    const double xA = a.number(k - 1, 1);
    const double yA = a.number(k - 1, 2);

    const double bevelX = hinge + 2 * yTop / 5;
    a.setNumber(k, 1, hinge);   // hinge foot
    a.copy(k, 2, a, rowA, 2);
    a.setNumber(k + 1, 1, hinge);   // apex
    a.setText7(k + 1, 2, yTop - 2 * sy);
    a.setNumber(k + 2, 1, bevelX);   // bevel foot
    a.copy(k + 2, 2, a, rowA, 2);

    // The lower-surface points under the wedge are dropped; the last four
    // rows always stay.
    while (d.number(i, 1) < bevelX && i < n - 3) ++i;
    int row = k + 3;
    for (int j = i; j <= n; ++j) copyRow(j, row++);
    for (; row <= n + 3; ++row) copyRow(n, row);

    // Both feet on the straight line from A1 to B1, the first kept point
    // after the notch. A foot whose ratio cannot be formed keeps yA.
    const double xB = a.number(k + 3, 1);
    const double yB = a.number(k + 3, 2);
    if (hinge != xB) {
        const double r = rd((xA - xB) / (hinge - xB));
        if (r != 0) a.setText7(k, 2, rd(yB + rd((yA - yB) / r)));
    }
    if (bevelX != xB) {
        const double r = rd((xA - xB) / (bevelX - xB));
        if (r != 0) a.setText7(k + 2, 2, yB + (yA - yB) / r);
    }

    // The profile under the skin outline stays as it was.
    if (withSkin && d.columnCount() >= 4)
        for (int j = 1; j <= n; ++j) {
            a.copy(j, 3, d, j, 3);
            a.copy(j, 4, d, j, 4);
        }

    chart.setChartData(std::move(a));
}

} // namespace vx::geometry

#include "lespar_vertical.h"

#include "geometry/cutfields.h"
#include "geometry/numeric.h"
#include "platform/numbers.h"

namespace vx::geometry {

void Longeron_BA_Vertical(ProfileChart& chart, const WingCutInputs& in, double maxX, double /*height*/,
                          const FieldNumber& chord) {
    try {
        const PointTable t = chart.chartData();
        const int n = t.rowCount();
        const double depth = in.sparDepth.number();
        const double d = divide(maxX, divide(chord.number(), depth));
        const QString d7 = num::text7(d);

        // First row from the trailing edge of the upper surface that lies in
        // front of the line (compared with d itself).
        int u = 1;
        while (t.number(u, 1) >= d) ++u;   // passing the last row fails (error 9)
        // First row from the trailing edge of the lower surface that lies in
        // front of the line, compared on the seven-decimal texts, so that a
        // point on the line to seven decimals counts as behind it.
        int v = n;
        while (num::text7(t.number(v, 1)).compare(d7) >= 0) --v;   // passing row 1 fails
        // Each scan has to leave at least one point behind the line.
        if (u == 1 || v == n) return;

        PointTable out(n - v + u + 1, 2);
        for (int i = 1; i <= u; ++i) {
            out.copy(i, 1, t, i, 1);
            out.copy(i, 2, t, i, 2);
        }
        for (int i = v; i <= n; ++i) {
            out.copy(u + 1 + i - v, 1, t, i, 1);
            out.copy(u + 1 + i - v, 2, t, i, 2);
        }
        out.set(u, 1, d7);
        out.set(u + 1, 1, d7);
        chart.setChartData(std::move(out));
    } catch (const VxError&) {
        // the chart keeps its grid
    }
}

void Normalise_ChartData(ProfileChart& chart) {
    const PointTable& src = chart.chartData();
    const int n = src.rowCount();
    const bool fourColumns = src.columnCount() > 2;
    PointTable out(n, 4);
    // An empty cell repeats the last cell of its column ("0" before any);
    // every other cell must be a number.
    auto fill = [&](int xc, int yc) {
        int a = 0, b = 0;   // rows of the cells repeated
        for (int i = 1; i <= n; ++i) {
            if (!src.isEmptyCell(i, xc)) { src.number(i, xc); a = i; }
            if (!src.isEmptyCell(i, yc)) { src.number(i, yc); b = i; }
            if (a > 0) out.copy(i, xc, src, a, xc);
            else out.set(i, xc, QStringLiteral("0"));
            if (b > 0) out.copy(i, yc, src, b, yc);
            else out.set(i, yc, QStringLiteral("0"));
        }
    };
    fill(1, 2);
    if (fourColumns) fill(3, 4);
    chart.setChartData(std::move(out));
}

} // namespace vx::geometry

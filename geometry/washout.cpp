/*
 * Turns the points in a local grid, which goes to the chart only after the last column pair is
 * done.
 */
#include "washout.h"

#include "geometry/cutfields.h"
#include "geometry/numeric.h"

#include <cmath>
#include <numbers>

namespace vx::geometry {

void Vrillage_Saumon(ProfileChart& chart, const WingCutInputs& in, double washout) {
    PointTable t = chart.chartData();
    // With washout 2 the point (1, 0) gets y = -sin(-2°) = 0.0349, so it rises.
    const double a = -washout * std::numbers::pi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    auto turn = [&](int xc, int yc) {
        for (int i = 1; i <= t.rowCount(); ++i) {
            if (t.isEmptyCell(i, xc) && t.isEmptyCell(i, yc)) continue;
            // Both old coordinates are needed for both results.
            const double x = t.number(i, xc);
            const double y = t.number(i, yc);
            t.setText7(i, xc, x * ca + y * sa);
            t.setText7(i, yc, y * ca - x * sa);
        }
    };
    turn(1, 2);
    if (t.columnCount() >= 4 && in.cutsShown && hasSkin(in, chart)) turn(3, 4);
    chart.setChartData(std::move(t));
}

} // namespace vx::geometry

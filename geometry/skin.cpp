#include "skin.h"

#include "geometry/cutfields.h"
#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <cmath>
#include <vector>

namespace vx::geometry {

namespace {
struct Vec {
    double x = 0, y = 0;
};
} // namespace

void Decoupe_Peau(ProfileChart& chart, const WingCutInputs& fields, double maxY) {
    const SideFields& side = fields.side(chart);
    const double skin = side.skin.number();
    const double thickness = side.thickness.number();
    const PointTable in = chart.chartData();
    const int n = in.rowCount();
    if (n < 4) return;

    // Rows 1 to n as numbers; P0 is the origin.
    std::vector<Vec> p(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i) p[std::size_t(i)] = {in.number(i, 1), in.number(i, 2)};

    PointTable out(n, 4);
    for (int i = 1; i <= n; ++i) {
        out.copy(i, 3, in, i, 1);
        out.copy(i, 4, in, i, 2);
    }

    const double d = rd(-divide(skin * maxY, thickness));

    // Last non-zero value of each replaceable component.
    double lastAx = 0, lastAy = 0, lastBy = 0;
    double y1 = p[1].y;
    for (int i = 1; i <= n - 1; ++i) {
        const Vec& prev = p[std::size_t(i - 1)];
        const Vec& cur = p[std::size_t(i)];
        const Vec& next = p[std::size_t(i + 1)];
        double ax = cur.x - prev.x, ay = cur.y - prev.y;
        const double bx = next.x - cur.x;
        double by = next.y - cur.y;
        // A component that is exactly 0 takes the slope of an earlier row.
        if (ax == 0) ax = lastAx; else lastAx = ax;
        if (ay == 0) ay = lastAy; else lastAy = ay;
        if (by == 0) by = lastBy; else lastBy = by;

        const double la = std::hypot(ax, ay);
        const double lb = std::hypot(bx, by);
        if (i == 1) {
            // The first row moves along its next segment's normal only.
            if (lb != 0) y1 = cur.y + d * bx / lb;
            continue;
        }
        Vec o = cur;
        if (la != 0 && lb != 0) {
            const Vec ta{ax / la, ay / la};
            const Vec na{-ay / la, ax / la};
            const double c = (ax * bx + ay * by) / (la * lb);
            const double q = (ay * bx - ax * by) / (la * lb);
            if (c != -1) {
                o.x = cur.x + d * (na.x + ta.x * q / (1 + c));
                o.y = cur.y + d * (na.y + ta.y * q / (1 + c));
            } else {
                o.x = cur.x + d * na.x;
                o.y = cur.y + d * na.y;
            }
        } else if (la != 0) {
            // No next segment: along the previous segment's normal.
            o.x = cur.x + d * (-ay / la);
            o.y = cur.y + d * (ax / la);
        } else if (lb != 0) {
            // No previous segment: along the next segment's normal.
            o.x = cur.x + d * (-by / lb);
            o.y = cur.y + d * (bx / lb);
        }
        if (i <= n - 2) {
            out.setText7(i, 1, o.x);
            out.setText7(i, 2, o.y);
        }
    }

    // The closing point: X written for row 2, Y of the first row unrounded.
    for (int r : {1, 2, n - 1, n}) {
        out.copy(r, 1, out, 2, 1);
        out.setNumber(r, 2, y1);
    }

    chart.setChartData(std::move(out));
    for (int s = 1; s <= 4; ++s) chart.setSeriesPenWidth(s, 10);
    chart.setSeriesPenStyle(3, 3);
    chart.setAxisMinimum(0, -0.1);
    chart.setAxisAuto(0, false, false);
}

} // namespace vx::geometry

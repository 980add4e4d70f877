#include "notch.h"

#include "geometry/cutfields.h"
#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <cmath>
#include <numbers>

namespace vx::geometry {

int notchRowsAdded(int shape) {
    switch (shape) {
    case 0: return 15;
    case 1: return 8;
    case 2: return 7;
    default: return 0;
    }
}

void Decoupe_Saignee(ProfileChart& chart, const WingCutInputs& in, double maxX, double maxY,
                     const FieldNumber& positionField, const FieldNumber& chordField,
                     const FieldNumber& thicknessField) {
    try {
        const double chord = chordField.number();
        const double position = positionField.number();
        const double size = in.notchSize.number();
        const int shape = in.notchShape;
        const int added = notchRowsAdded(shape);
        if (chord == 0 || position == 0 || size == 0 || added == 0) return;

        const double thickness = thicknessField.number();
        const bool skin = hasSkin(in, chart);

        const double cx = maxX * position / 100.0;
        double w = rd(divide(size / 2.0 * maxY, thickness));
        // The rectangle's half-height; its field is read for the rectangle only.
        double hh = shape == 1 ? rd(divide(in.notchHeight.number() / 2.0 * maxY, thickness)) : 0.0;
        double sx = 0, sy = 0;
        if (skin) {
            const double s = in.side(chart).skin.number();
            sx = divide(s * maxX, chord);
            sy = divide(s * maxY, thickness);
        }

        const PointTable d = chart.chartData();
        const int n = d.rowCount();
        PointTable a(n + added, skin ? 4 : 2);
        double cy = 0;

        auto pass = [&](int xc, int yc, bool second) {
            if (second) {
                w -= sx / 2.0;
                hh -= sy / 2.0;
            }
            // Upper surface, while the drawn outline's X lies at or aft of the centre.
            int k = 1;
            while (d.number(k, 1) >= cx) {
                a.copy(k, xc, d, k, xc);
                a.copy(k, yc, d, k, yc);
                ++k;   // running off the rows fails (error 9)
            }
            const double xa = d.number(k - 1, xc), ya = d.number(k - 1, yc);   // row 0 fails
            const double xb = d.number(k, xc), yb = d.number(k, yc);
            const double yU = ya;

            // Entry row on the straight line between rows k - 1 and k.
            double r = (cx - xb == 0) ? 1.0 : rd((xa - xb) / (cx - xb));
            if (r <= 0) r = 1.0;
            const double entryY = rd(yb + rd((ya - yb) / r));
            a.setNumber(k, xc, cx);
            a.setText7(k, yc, entryY);

            for (int i = k; i <= n; ++i) {
                a.copy(i + added, xc, d, i, xc);
                a.copy(i + added, yc, d, i, yc);
            }

            // Lower surface: the point nearest aft of the centre.
            int j = n;
            while (d.number(j, xc) >= cx) --j;   // running off the rows fails
            const double yL = d.number(j + 1, yc);   // no row scanned fails
            if (!second) cy = yL + (yU - yL) / 2.0;

            int row = k + 1;
            if (shape == 1) {
                const double pts[6][2] = {{cx, cy + hh}, {cx + w, cy + hh}, {cx + w, cy - hh},
                                          {cx - w, cy - hh}, {cx - w, cy + hh}, {cx, cy + hh}};
                for (const auto& pt : pts) {
                    a.setNumber(row, xc, pt[0]);
                    a.setNumber(row, yc, pt[1]);
                    ++row;
                }
            } else {
                const int stepDeg = shape == 0 ? 30 : 90;
                for (int deg = 0; deg <= 360; deg += stepDeg) {
                    const double th = deg * std::numbers::pi / 180.0;
                    a.setText7(row, xc, cx + w * std::sin(th));
                    a.setText7(row, yc, cy + w * std::cos(th));
                    ++row;
                }
            }
            // Return row: the entry row again.
            a.copy(row, xc, a, k, xc);
            a.copy(row, yc, a, k, yc);
        };

        if (skin) {
            pass(3, 4, false);
            pass(1, 2, true);
        } else {
            pass(1, 2, false);
        }
        chart.setChartData(std::move(a));
    } catch (const VxError&) {
        // no hole: the chart keeps its grid
    }
}

} // namespace vx::geometry

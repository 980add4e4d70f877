#include "lespar_circular.h"

#include "geometry/cutfields.h"
#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <cmath>
#include <numbers>

namespace vx::geometry {

void Longeron_BA_Circulaire(ProfileChart& chart, const WingCutInputs& in, double maxX, double height,
                            const FieldNumber& chordField, const FieldNumber& refField) {
    const double hm = in.sparHeight.orZero();
    const double pm = in.sparDepth.orZero();
    if (hm == 0 || pm == 0) return;

    const bool skin = hasSkin(in, chart);
    const SideFields& side = in.side(chart);
    const PointTable src = chart.chartData();
    const int n = src.rowCount();
    const int R = int(num::roundHalfEvenInt(refField.number()));
    const double chord = chordField.number();
    PointTable t(n + 14, skin ? 4 : 2);
    const int lastFilled = n + 13;

    // Without a skin one pass on the outline; with a skin the profile under
    // it (columns 3-4) first, then the skin outline (columns 1-2).
    struct Pass {
        int xc;
        bool skinPass;
    };
    const Pass passes[] = {{skin ? 3 : 1, false}, {1, true}};
    const int passCount = skin ? 2 : 1;

    for (int p = 0; p < passCount; ++p) {
        const int xc = passes[p].xc, yc = xc + 1;
        for (int i = 1; i <= R; ++i) {
            t.copy(i, xc, src, i, xc);
            t.copy(i, yc, src, i, yc);
        }
        double b = rd(divide(maxX, divide(chord, hm)));
        double a = rd(divide(maxX, divide(chord, pm)));
        double cx = src.number(R, xc), cy = src.number(R, yc);
        if (passes[p].skinPass) {
            const double s = side.skin.number();
            const double sY = rd(divide(height, divide(side.thickness.number(), s)));
            const double sX = rd(divide(maxX, divide(side.chord.number(), s)));
            cx = src.number(R, 3) - sX / 2;
            cy = src.number(R, 4);
            a -= sY / 2;
            b -= sX / 2;
        }
        // Twelve groove points from the top (0 degrees), aft first, to 165 degrees.
        for (int alpha = 0; alpha < 180; alpha += 15) {
            const double theta = alpha / 360.0 * 2 * std::numbers::pi;
            t.setText7(R + 1 + alpha / 15, xc, cx + a * std::sin(theta));
            t.setText7(R + 1 + alpha / 15, yc, cy + b * std::cos(theta));
        }
        // The outline from row R on follows the groove (row R twice).
        for (int i = R; i <= n; ++i) {
            t.copy(i + 13, xc, src, i, xc);
            t.copy(i + 13, yc, src, i, yc);
        }
    }

    for (int p = 0; p < passCount; ++p) {
        const int xc = passes[p].xc, yc = xc + 1;
        // Rows past the last filled one are outside the outline.
        auto checkRow = [&](int r) {
            if (r > lastFilled) throw subscriptOutOfRange();
        };
        auto X = [&](int r) { checkRow(r); return t.number(r, xc); };
        auto Y = [&](int r) { checkRow(r); return t.number(r, yc); };
        auto setJunction = [&](int r, double jx, double jy) {
            t.setNumber(r, xc, jx);
            t.setNumber(r, yc, jy);
        };

        // Upper junction: the furthest upper-surface point that a groove point
        // from 0 to 90 degrees lies at or above and at or behind.
        int best = 999, reach = 0;
        for (int r = R + 1; r <= R + 7; ++r)
            for (int k = R; Y(r) >= Y(k) && X(r) >= X(k); --k)
                if (k < best) {
                    best = k;
                    reach = r;
                }
        if (best != 999) {
            const double jx = X(best) + (X(best - 1) - X(best)) / 2;
            const double jy = Y(best) + (Y(best - 1) - Y(best)) / 2;
            for (int r = R + 1; r <= reach; ++r) setJunction(r, jx, jy);
            for (int r = R; r >= best; --r) setJunction(r, jx, jy);
        }

        // Lower junction: the furthest lower-surface point that a groove point
        // from 90 degrees on (or the copied leading-edge rows) lies at or
        // below and at or behind; row R + 14 always reaches itself.
        best = 0;
        reach = 0;
        for (int r = R + 7; r <= R + 14; ++r)
            for (int k = R + 14; Y(r) <= Y(k) && X(r) >= X(k); ++k)
                if (k > best) {
                    best = k;
                    reach = r;
                }
        const double jx = X(best) + (X(best + 1) - X(best)) / 2;
        const double jy = Y(best) + (Y(best + 1) - Y(best)) / 2;
        for (int r = R + 14; r >= reach; --r) setJunction(r, jx, jy);
        for (int r = R + 14; r <= best; ++r) setJunction(r, jx, jy);
    }

    chart.setChartData(std::move(t));
}

} // namespace vx::geometry

#include "lespar_mortise.h"

#include "geometry/cutfields.h"
#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <cmath>
#include <numbers>

namespace vx::geometry {

MortiseReport Longeron_BA_Mortaise(ProfileChart& chart, const WingCutInputs& in, double maxX, double height,
                                   const FieldNumber& chordField, const FieldNumber& refField,
                                   const std::function<void()>& depthSetToOne) {
    MortiseReport report;
    const double hm = in.sparHeight.orZero();
    if (hm == 0) return report;
    const double rootSkin = in.root.skin.number();
    const double tipSkin = in.tip.skin.number();
    const bool root = chart.isRoot();
    const double skin = root ? rootSkin : tipSkin;
    // A slot no higher than two skins leaves nothing to cut in the skin outline.
    if (skin > 0 && hm <= 2 * skin) return report;
    const double chord = chordField.number();
    if (divide(chord, hm / 2) == 0) return report;

    const int R = int(num::roundHalfEvenInt(refField.number()));
    PointTable a = chart.chartData();
    double depth = in.sparDepth.orZero();

    double mouthX = 0;   // the mouth lies one skin ahead of X = 0
    const int passes = skin > 0 ? 2 : 1;
    for (int pass = 1; pass <= passes; ++pass) {
        const int xc = pass == 1 ? 1 : 3;
        const int yc = xc + 1;
        auto X = [&](int r) { return a.number(r, xc); };
        auto Y = [&](int r) { return a.number(r, yc); };
        auto setX = [&](int r, double v) { a.setNumber(r, xc, v); };
        auto setY = [&](int r, double v) { a.setNumber(r, yc, v); };
        auto copyCell = [&](int toRow, int toCol, int fromRow, int fromCol) { a.copy(toRow, toCol, a, fromRow, fromCol); };
        auto copyRow = [&](int to, int from) {
            copyCell(to, xc, from, xc);
            copyCell(to, yc, from, yc);
        };

        const double thickness = in.side(root).thickness.number();
        double h = rd(divide(height, divide(thickness, hm)));
        if (depth == 0) {
            // The depth field takes "1", which reads back as 1.
            depth = 1;
            report.depthSetToOne = true;
            if (depthSetToOne) depthSetToOne();
        }
        double d = divide(maxX, divide(chord, depth));
        if (pass == 1 && skin > 0) {
            const double sY = rd(divide(height, divide(thickness, skin)));
            h -= 2 * sY;
            if (h < 0) h = 0;
            const double sX = rd(divide(maxX, divide(chord, skin)));
            d -= sX;
            mouthX = 0.0 - sX;
        }

        // The slot's five corners.
        setX(R, d);
        setY(R, 0);
        setY(R - 2, h / 2);
        if (!(h / 2 > Y(R - 3))) setX(R - 2, mouthX);   // a thin nose keeps the point's X
        setX(R - 1, d);
        setY(R - 1, h / 2);
        setX(R + 1, d);
        setY(R + 1, Y(R) - h / 2);
        setY(R + 2, Y(R) - h / 2);
        setX(R + 2, mouthX);

        // Upper points inside the slot move onto the mouth corner; k ends on
        // the first point behind the slot's depth.
        int k = R - 3;
        while (X(k) <= X(R - 1)) {
            if (Y(k) < Y(R - 1)) {
                copyCell(k, xc, R - 2, xc);
                copyCell(k, yc, R - 1, yc);
            }
            --k;
        }
        // The top edge above the surface there: the slot opens through it.
        if (Y(R - 1) > Y(k))
            for (int r = R - 1; r >= k; --r) copyRow(r, k);

        // Lower points inside the slot move onto the inner bottom corner; k
        // ends on the first point at or behind the slot's depth.
        k = R + 3;
        while (X(k) < X(R)) {
            if (Y(k) > Y(R + 1)) copyRow(k, R + 1);
            ++k;
        }
        if (Y(R + 1) < Y(k)) {
            for (int r = R + 1; r <= k; ++r) copyRow(r, k);
            copyCell(R, xc, k, xc);
            copyCell(R - 1, xc, k, xc);
        }

        report.angleBarSet = true;
        report.angleBarVisible = rootSkin == 0 && tipSkin == 0;

        // The tilt turns the inner end about the mouth.
        const int angle = in.mortiseAngle;
        if (angle != 0) {
            const double theta = angle / 360.0 * 2 * std::numbers::pi;
            double x0 = X(R - 2), y0 = Y(R - 2), delta = X(R - 2) - X(R - 1);
            const double topX = rd(-(x0 + delta * std::cos(theta)));
            const QString topY = num::text7(y0 + h * std::sin(theta));
            for (int r : {R - 1, R}) {
                setX(r, topX);
                a.set(r, yc, topY);
            }
            x0 = X(R + 2);
            y0 = Y(R + 2);
            delta = X(R + 1) - X(R + 2);
            a.setText7(R + 1, xc, x0 + delta * std::cos(theta));
            a.setText7(R + 1, yc, y0 + h * std::sin(theta));
        }
    }

    chart.setChartData(std::move(a));
    return report;
}

bool Verif_Peau_Mortaise(const WingCutInputs& in) {
    if (!in.cutsShown) return false;
    if (!in.leadingEdge(LeadingEdgeKind::Mortise)) return false;
    const double hm = in.sparHeight.orZero();
    for (const FieldNumber* field : {&in.root.skin, &in.tip.skin}) {
        const double skin = field->number();
        if (skin > 0 && hm <= 2 * skin) return true;
    }
    return false;
}

} // namespace vx::geometry

#include "sparslots.h"

#include "geometry/cutfields.h"
#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <cmath>
#include <numbers>

namespace vx::geometry {

namespace {

// The slot fields and the chart's own values, read once per operation.
struct SlotInput {
    double maxX = 0, height = 0, chord = 0, thickness = 0, skin = 0;
    double distance = 0, width = 0, depth = 0, angle = 0;
    double d = 0;   // Y of the drawn outline's first row, added to both depths
};

// The slot of one pass: forward wall, width and the two depths.
struct Slot {
    double pos = 0, w = 0, dx = 0, dy = 0;
};

Slot slotOf(const SlotInput& in, bool narrowed) {
    Slot s;
    s.pos = divide(in.maxX, divide(in.chord, in.distance / 100 * in.chord));
    s.w = divide(in.maxX, divide(in.chord, in.width));
    if (narrowed) {
        // The skin outline's slot loses a third of a skin on each side; a
        // skin too thick for that leaves a slot of no width in the middle.
        const double sk = divide(in.maxX, divide(in.chord, in.skin));
        if (s.w - sk / 1.5 < 0) {
            s.pos += s.w / 2;
            s.w = 0;
        } else {
            s.w -= sk / 1.5;
            s.pos += sk / 3;
        }
    }
    s.dx = in.d + divide(in.maxX, divide(in.chord, in.depth));
    s.dy = std::fabs(rd(in.d + divide(in.height, divide(in.thickness, in.depth))));
    return s;
}

double radiansOf(double degrees) { return degrees * 2 * std::numbers::pi / 360; }

// A mouth corner at X = e on the straight line through P1 and P2.
double mouthOffset(double x1, double y1, double x2, double y2, double e) {
    const double r = rd(divide(x1 - x2, e - x2));
    return rd(divide(y1 - y2, r));
}

// One pass of the upper slot over columns (xc, xc + 1) of `src` into `out`.
void upperPass(const PointTable& src, PointTable& out, int xc, const Slot& s, double angle) {
    const int yc = xc + 1;
    const int n = src.rowCount();
    auto copyRow = [&](int to, int from) {
        out.copy(to, xc, src, from, xc);
        out.copy(to, yc, src, from, yc);
    };
    // The rows aft of the slot stay as they are.
    int k = 1;
    while (src.number(k, xc) >= s.pos + s.w) {
        copyRow(k, k);
        ++k;
    }
    if (k == 1) throw subscriptOutOfRange();   // no point aft of the slot
    const double x1 = src.number(k - 1, xc), y1 = src.number(k - 1, yc);
    // The points inside the slot go (compared to seven decimals).
    int j = k;
    while (rd(src.number(j, xc)) > rd(s.pos)) ++j;

    out.setNumber(k, xc, s.pos + s.w);
    out.setNumber(k + 1, xc, s.pos + s.w);
    out.setText7(k + 1, yc, rd(y1 - s.dy));
    out.setNumber(k + 2, xc, s.pos);
    out.setText7(k + 2, yc, rd(y1 - s.dy));
    out.setNumber(k + 3, xc, s.pos);

    // The rest, rounded to seven decimals, up to an empty X cell.
    int row = k + 4;
    for (int i = j; i <= n && !src.isEmptyCell(i, xc); ++i) {
        out.setSevenOf(row, xc, src, i, xc);
        out.setSevenOf(row, yc, src, i, yc);
        ++row;
    }
    if (row == k + 4) throw typeMismatch();   // nothing forward of the slot
    for (const int last = row - 1; row <= n + 4; ++row) {
        out.copy(row, xc, out, last, xc);
        out.copy(row, yc, out, last, yc);
    }

    const double x2 = out.number(k + 4, xc), y2 = out.number(k + 4, yc);
    out.setNumber(k, yc, y2 + mouthOffset(x1, y1, x2, y2, s.pos + s.w));
    // A forward wall exactly on P2 takes the height of P1.
    const double c = s.pos == x2 ? rd(divide(y1 - y2, 1)) : mouthOffset(x1, y1, x2, y2, s.pos);
    out.setText7(k + 3, yc, rd(y2 + c));

    if (angle != 0) {
        const double theta = radiansOf(angle - 180);
        out.setNumber(k + 1, xc, rd(s.pos + s.dx * std::sin(theta)) + s.w);
        out.setText7(k + 1, yc, rd(out.number(k, yc) + s.dy * std::cos(theta)));
        out.setNumber(k + 2, xc, rd(s.pos + s.w + s.dx * std::sin(theta)) - s.w);
        out.setText7(k + 2, yc, rd(out.number(k + 3, yc) + s.dy * std::cos(theta)));
    }
}

// One pass of the lower slot over columns (xc, xc + 1) of `src` into `out`.
void lowerPass(const PointTable& src, PointTable& out, int xc, const Slot& s, double angle, int ref) {
    const int yc = xc + 1;
    const int n = src.rowCount();
    auto copyRow = [&](int to, int from) {
        out.copy(to, xc, src, from, xc);
        out.copy(to, yc, src, from, yc);
    };
    // Rows up to the reference row, then the points forward of the slot.
    for (int i = 1; i <= ref; ++i) copyRow(i, i);
    int k = ref + 1;
    while (src.number(k, xc) <= s.pos) {
        copyRow(k, k);
        ++k;
    }
    const double x1 = src.number(k - 1, xc), y1 = src.number(k - 1, yc);
    int j = k;
    while (src.number(j, xc) < s.pos + s.w) ++j;

    out.setNumber(k, xc, s.pos);
    out.setNumber(k + 1, xc, s.pos);
    out.setText7(k + 1, yc, rd(y1 + s.dy));
    out.setNumber(k + 2, xc, s.pos + s.w);
    out.setText7(k + 2, yc, rd(y1 + s.dy));
    out.setNumber(k + 3, xc, s.pos + s.w);
    out.setNumber(k + 3, yc, y1);

    // The rest as it stands; the end repeats the last point.
    int row = k + 4;
    for (int i = j; i <= n; ++i) copyRow(row++, i);
    for (; row <= n + 4; ++row) copyRow(row, n);

    const double x2 = out.number(k + 4, xc), y2 = out.number(k + 4, yc);
    out.setText7(k, yc, rd(y2 + mouthOffset(x1, y1, x2, y2, s.pos)));
    // An aft wall exactly on P2 keeps the height of P1.
    if (s.pos + s.w != x2) out.setText7(k + 3, yc, rd(y2 + mouthOffset(x1, y1, x2, y2, s.pos + s.w)));

    if (angle != 0) {
        const double theta = radiansOf(angle);
        out.setNumber(k + 1, xc, rd(s.pos + s.w + s.dx * std::sin(theta)) - s.w);
        out.setText7(k + 1, yc, rd(out.number(k, yc) + s.dy * std::cos(theta)));
        out.setNumber(k + 2, xc, rd(s.pos + s.dx * std::sin(theta)) + s.w);
        out.setText7(k + 2, yc, rd(out.number(k + 3, yc) + s.dy * std::cos(theta)));
    }
}

void cutSlot(ProfileChart& chart, const WingCutInputs& fields, double maxX, double height, const FieldNumber& chord,
             const FieldNumber& refField, bool upper) {
    try {
        // Both charts wait for the tip thickness.
        if (fields.tip.thickness.number() == 0 || fields.slotDepth.number() == 0) return;

        const SideFields& side = fields.side(chart);
        SlotInput in;
        in.maxX = maxX;
        in.height = height;
        in.chord = chord.number();
        in.thickness = side.thickness.number();
        in.skin = side.skin.number();
        in.distance = fields.slotPosition.number();
        in.width = fields.slotWidth.number();
        in.depth = fields.slotDepth.number();
        in.angle = fields.slotAngle.number();
        chart.setRow(1);
        chart.setColumn(2);
        in.d = chart.number(1, 2);

        double angle = in.angle;
        int ref = 0;
        if (!upper) {
            ref = int(num::roundHalfEvenInt(refField.number()));
            // "//" leans the lower walls the same way as the upper ones.
            if (fields.slotsLeanAlike) angle = -angle;
        }

        const PointTable src = chart.chartData();
        const bool skin = in.skin > 0;
        PointTable out(src.rowCount() + 4, upper || skin ? 4 : 2);
        // With a skin: the profile under it with the slot as entered, then
        // the skin outline with the narrowed slot.
        if (skin) {
            const Slot s = slotOf(in, false);
            if (upper) upperPass(src, out, 3, s, angle);
            else lowerPass(src, out, 3, s, angle, ref);
        }
        const Slot s = slotOf(in, skin);
        if (upper) upperPass(src, out, 1, s, angle);
        else lowerPass(src, out, 1, s, angle, ref);

        chart.setChartData(std::move(out));
    } catch (const VxError&) {
        // The chart keeps its grid.
    }
}

} // namespace

void Longeron_Extrados(ProfileChart& chart, const WingCutInputs& in, double maxX, double height,
                       const FieldNumber& chord, const FieldNumber& ref) {
    cutSlot(chart, in, maxX, height, chord, ref, true);
}

void Longeron_Intrados(ProfileChart& chart, const WingCutInputs& in, double maxX, double height,
                       const FieldNumber& chord, const FieldNumber& ref) {
    cutSlot(chart, in, maxX, height, chord, ref, false);
}

} // namespace vx::geometry

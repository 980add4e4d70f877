// Sorting, swaps, mathematics and the arc of a drawing's bulge.
#include "helperlib/bits.h"
#include "helperlib/bits_convert.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <random>

namespace vx {

namespace {

// Used for the angles in Bulge2IJ. NombrePi and DegreeToRadian each get their own value of pi.
constexpr double kPi = 3.141592653589793;

[[noreturn]] void overflow() { throw VxError(err::Overflow, QStringLiteral("Overflow")); }

// Rounds a half to the even neighbour first and checks the range afterwards, so 2.5 gives 2 and
// 2147483647.4 still fits. The test is written as a negation so that a NaN, which fails both
// comparisons, also raises Overflow.
std::int32_t toLong(double v) {
    const double r = num::roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow();
    return static_cast<std::int32_t>(r);
}

// Same order as toLong, for 16 bits: 32767.4 becomes 32767, while 32767.5 rounds to the even 32768
// and raises Overflow.
std::int16_t toShort(double v) {
    const double r = num::roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0)) overflow();
    return static_cast<std::int16_t>(r);
}

} // namespace

// Both exponentials are checked because a large positive z makes the first one infinite and a
// large negative z the second. A NaN argument raises Overflow too.
double Bits::Sinh(double z) {
    const double a = std::exp(z), b = std::exp(-z);
    if (!std::isfinite(a) || !std::isfinite(b)) overflow();
    return (a - b) / 2;
}

double Bits::Cosh(double z) {
    const double a = std::exp(z), b = std::exp(-z);
    if (!std::isfinite(a) || !std::isfinite(b)) overflow();
    return (a + b) / 2;
}

QVariant Bits::NombrePi() { return QVariant(4.0 * std::atan(1.0)); }

float Bits::DegreeToRadian(float& AngleDegree) {
    return static_cast<float>(double(AngleDegree) * 3.14159265358979 / 180.0);
}

QVariant Bits::DoubleSwap(double& A, double& B) {
    std::swap(A, B);
    return QVariant();
}

QVariant Bits::SingleSwap(float& A, float& B) {
    std::swap(A, B);
    return QVariant();
}

// A takes B's value unchanged, but B receives A rounded to 16 bits: with A = 2.5 and B = 7, A ends
// as 7 and B as 2.
QVariant Bits::IntegerSwap(QVariant& A, QVariant& B) {
    const std::int16_t t = toShort(bitsconv::toDouble(A));   // fails before anything changes
    A = B;
    B = QVariant(t);
    return QVariant();
}

std::int16_t Bits::IntegerRandom(std::int16_t& Lower, std::int16_t& Upper) {
    // The count of values with both ends included; it must itself fit 16 bits, so 0 to 32767
    // (32768 values) raises Overflow.
    const int n = int(Upper) - int(Lower) + 1;
    if (n < -32768 || n > 32767) overflow();
    // Seeded again from the clock at every call.
    std::minstd_rand gen(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    const float r = std::generate_canonical<float, 24>(gen);
    // Rounding in generate_canonical can yield exactly 1.0, which would give Upper + 1, so it is
    // pulled to the float just below. With Lower 3, Upper 7 and r = 0.5, floor(2.5) + 3 gives 5.
    const float rr = r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
    return toShort(std::floor(double(rr) * n) + Lower);
}

QVariant Bits::SingleSort(std::vector<float>& ArrayKey, std::vector<std::int16_t>& ArrayPointer,
                          std::int16_t& First, std::int16_t& Last) {
    // Nothing to sort, and this comes before the range check: an empty array with First equal to
    // Last passes without an error.
    if (First >= Last) return QVariant();
    const auto inRange = [&](int i) {
        return i >= 0 && i < int(ArrayKey.size()) && i < int(ArrayPointer.size());
    };
    if (!inRange(First) || !inRange(Last))
        throw VxError(err::SubscriptRange, QStringLiteral("Subscript out of range"));
    // A key that is not a number compares with nothing: the partition would
    // never end. Such keys are refused before anything moves.
    for (int k = First; k <= Last; ++k)
        if (std::isnan(ArrayKey[k])) throw VxError(err::InvalidCall, QStringLiteral("Invalid procedure call or argument"));

    // Keys and pointers move together, so each pointer entry stays with its key.
    const auto exchange = [&](int i, int j) {
        SingleSwap(ArrayKey[i], ArrayKey[j]);
        std::swap(ArrayPointer[i], ArrayPointer[j]);
    };
    const std::function<void(int, int)> sort = [&](int first, int last) {
        if (first >= last) return;
        if (last - first == 1) {
            if (ArrayKey[first] > ArrayKey[last]) exchange(first, last);
            return;
        }
        // IntegerRandom takes non-const 16-bit references, hence the two locals. The random pivot
        // is moved to the end; because it varies from call to call, the pointers of equal keys may
        // come out in a different order.
        std::int16_t lo = std::int16_t(first), hi = std::int16_t(last);
        exchange(last, IntegerRandom(lo, hi));
        const float partition = ArrayKey[last];
        int i = first, j = last;
        // Keys 3 1 2 with pivot 2 at the end: i stops at 3 and j at 1, they are exchanged to 1 3
        // 2, then i and j meet at index 1. Everything before that index is at most the pivot and
        // everything from it on is at least the pivot.
        do {
            i = first;
            j = last;
            while (i < j && ArrayKey[i] <= partition) ++i;
            while (j > i && ArrayKey[j] >= partition) --j;
            if (i < j) exchange(i, j);
        } while (i < j);
        // Puts the pivot in its final place, so neither recursive call includes it.
        exchange(i, last);
        if (i - first < last - i) {
            sort(first, i - 1);
            sort(i + 1, last);
        } else {
            sort(i + 1, last);
            sort(first, i - 1);
        }
    };
    sort(First, Last);
    return QVariant();
}

void Bits::Bulge2IJ(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, float Bulge,
                    std::int32_t& I, std::int32_t& J, std::int32_t& R, float& AlphaFrom, float& AlphaTo) {
    // A straight segment has no arc: all five outputs keep the values the caller had in them.
    if (Bulge == 0) return;
    const std::int64_t dx64 = std::int64_t(X2) - X1, dy64 = std::int64_t(Y2) - Y1;
    if (dx64 < INT32_MIN || dx64 > INT32_MAX || dy64 < INT32_MIN || dy64 > INT32_MAX) overflow();
    const double dx = double(dx64), dy = double(dy64);

    const float c = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    // The bulge is the tangent of a quarter of the arc's angle, so h is half that angle and the
    // radius is chord / (2 sin h). For a chord of 80 and a bulge of 0.5, sin h is 0.8 and R is 50.
    // A nearly flat arc can give a radius beyond 32 bits, which raises Overflow.
    float h = static_cast<float>(2.0 * std::atan(double(Bulge)));
    R = toLong(std::fabs(double(c) / (2.0 * std::sin(double(h)))));

    // With the radius rounded, an arc close to a half circle can have R below
    // half the chord: its centre then lies on the chord's midpoint.
    const double under = double(R) * double(R) - (double(c) / 2.0) * (double(c) / 2.0);
    const float d = under > 0 ? static_cast<float>(std::sqrt(under)) : 0.0f;

    // The centre lies to the right of the direction of travel for a counterclockwise arc over a
    // half circle or a clockwise one under it. The pi added to h adds a full turn to the sweep,
    // which bring() removes.
    const bool right = Bulge > 1 || (Bulge > -1 && Bulge < 0);
    if (right) h = static_cast<float>(double(h) + kPi);

    double a;
    // A vertical chord is handled apart to avoid dividing by zero; atan covers only the right half
    // plane, so a chord pointing left gets pi added.
    if (X1 == X2) a = (Y2 >= Y1) ? kPi / 2 : -kPi / 2;
    else a = std::atan(dy / dx) + (X2 < X1 ? kPi : 0.0);

    const double u = std::cos(a - kPi / 2), v = std::sin(a - kPi / 2);
    const double sign = right ? 1.0 : -1.0;
    I = toLong(dx / 2 + sign * double(d) * u);
    J = toLong(dy / 2 + sign * double(d) * v);

    double from;
    if (I != 0) from = std::atan(double(J) / double(I)) + (I > 0 ? kPi : 0.0);
    else from = (J > 0) ? -kPi / 2 : kPi / 2;
    float alphaFrom = static_cast<float>(from);
    float alphaTo = alphaFrom + 2.0f * h;

    const auto bring = [](float& x) {
        while (double(x) > 2 * kPi) x = static_cast<float>(double(x) - 2 * kPi);
        while (double(x) < 0) x = static_cast<float>(double(x) + 2 * kPi);
    };
    bring(alphaTo);
    bring(alphaFrom);
    // A clockwise arc is returned as the counterclockwise one from its second point to its first,
    // so the angles trade places.
    if (Bulge < 0) std::swap(alphaFrom, alphaTo);
    AlphaFrom = alphaFrom;
    AlphaTo = alphaTo;
}

} // namespace vx

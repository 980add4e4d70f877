// Sorting, swaps, small mathematics and the bulge conversion.
#include "helperlib/bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;

// Returns the number of the VxError that f throws, or 0 when it throws nothing. Another exception
// type passes through and fails the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vx::VxError& e) {
        return e.number();
    }
    return 0;
}
} // namespace

TEST(BitsMath, SingleSortKeepsPointersWithTheirKeys) {
    vx::Bits b;
    {
        std::vector<float> k{3, 1, 2};
        std::vector<std::int16_t> p{10, 11, 12};
        // First and last index, both included: 0 to 2 covers all three keys. Key 1 came with
        // pointer 11, so 11 ends up first.
        std::int16_t f = 0, l = 2;
        b.SingleSort(k, p, f, l);
        EXPECT_EQ(k, (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(p, (std::vector<std::int16_t>{11, 12, 10}));
    }
    {   // part of a longer array; outside entries untouched
        std::vector<float> k{9, 5, 4, 3, -1};
        std::vector<std::int16_t> p{0, 1, 2, 3, 4};
        // Only entries 1 to 3 are sorted. The 9 in front and the -1 behind are both out of order,
        // so a sort that strayed past either end would move them.
        std::int16_t f = 1, l = 3;
        b.SingleSort(k, p, f, l);
        EXPECT_EQ(k, (std::vector<float>{9, 3, 4, 5, -1}));
        EXPECT_EQ(p, (std::vector<std::int16_t>{0, 3, 2, 1, 4}));
    }
    {   // nothing to do, two entries, equal keys
        std::vector<float> k{2, 1, 1};
        std::vector<std::int16_t> p{0, 1, 2};
        std::int16_t f = 1, l = 1;
        b.SingleSort(k, p, f, l);
        // A last index below the first is an empty range and, like the single entry before it,
        // changes nothing.
        f = 2; l = 0;
        b.SingleSort(k, p, f, l);
        EXPECT_EQ(p, (std::vector<std::int16_t>{0, 1, 2}));
        f = 1; l = 2;
        b.SingleSort(k, p, f, l);
        EXPECT_EQ(p, (std::vector<std::int16_t>{0, 1, 2}));
        // Keys 2 and 1 trade places and their pointers follow, which gives 1, 0, 2.
        f = 0; l = 1;
        b.SingleSort(k, p, f, l);
        EXPECT_EQ(p, (std::vector<std::int16_t>{1, 0, 2}));
    }
    // many keys with repeats, several times (the pivot is random)
    for (int round = 0; round < 20; ++round) {
        std::vector<float> k;
        std::vector<std::int16_t> p;
        // The remainder by 97 leaves at most 97 different keys among 500, so repeats are certain.
        // Quarters are exact in a float, so the keys can be compared with ==. Each pointer starts
        // as its own index.
        for (int i = 0; i < 500; ++i) { k.push_back(float((i * 7919 + round * 31) % 97) / 4); p.push_back(std::int16_t(i)); }
        const std::vector<float> orig = k;
        std::int16_t f = 0, l = 499;
        b.SingleSort(k, p, f, l);
        EXPECT_TRUE(std::is_sorted(k.begin(), k.end()));
        // The pointer tells where a key stood before the sort. Equal keys may land in either order
        // and still pass.
        for (int i = 0; i < 500; ++i) EXPECT_EQ(k[i], orig[p[i]]);
    }
}

TEST(BitsMath, SortErrors) {
    vx::Bits b;
    std::vector<float> k{1, 2, 3};
    std::vector<std::int16_t> p{1, 2};
    std::int16_t f = 0, l = 2;
    // The range asks for pointer 2, but p ends at index 1.
    EXPECT_EQ(errorOf([&] { b.SingleSort(k, p, f, l); }), vx::err::SubscriptRange);
    // A NaN is neither below nor above another key, so it has no place in the order; the sort
    // reports it. Here p3 is long enough, which rules out the subscript error.
    std::vector<float> nan{1, std::nanf(""), 0};
    std::vector<std::int16_t> p3{0, 1, 2};
    EXPECT_EQ(errorOf([&] { b.SingleSort(nan, p3, f, l); }), vx::err::InvalidCall);
}

TEST(BitsMath, SwapsAndRandom) {
    vx::Bits b;
    QVariant a = 2.5, c = 7;
    b.IntegerSwap(a, c);
    EXPECT_EQ(a, QVariant(7));
    EXPECT_EQ(c.toInt(), 2);
    // With 2.5 giving 2 above and 3.5 giving 4 here, halves round to the even neighbour.
    a = 3.5; c = 1;
    b.IntegerSwap(a, c);
    EXPECT_EQ(c.toInt(), 4);
    // 40000 is above 32767, the largest 16-bit integer. Both values must still be there after the
    // error, so nothing may be stored before both have been converted.
    a = 40000; c = 1;
    EXPECT_EQ(errorOf([&] { b.IntegerSwap(a, c); }), vx::err::Overflow);
    EXPECT_EQ(a.toInt(), 40000);
    EXPECT_EQ(c.toInt(), 1);

    double x = 1, y = 2;
    EXPECT_FALSE(b.DoubleSwap(x, y).isValid());
    EXPECT_EQ(x, 2);
    float s = 1, t = 2;
    b.SingleSwap(s, t);
    EXPECT_EQ(s, 2);

    std::int16_t lo = 3, hi = 3;
    EXPECT_EQ(b.IntegerRandom(lo, hi), 3);
    lo = 1; hi = 6;
    for (int i = 0; i < 200; ++i) {
        const int r = b.IntegerRandom(lo, hi);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 6);
    }
    // The span, 32767 - (-32768) = 65535, does not fit in 16 bits.
    lo = -32768; hi = 32767;
    EXPECT_EQ(errorOf([&] { b.IntegerRandom(lo, hi); }), vx::err::Overflow);
}

TEST(BitsMath, Functions) {
    vx::Bits b;
    EXPECT_EQ(b.NombrePi().toDouble(), 3.141592653589793);
    EXPECT_EQ(b.Sinh(0), 0);
    EXPECT_EQ(b.Cosh(0), 1);
    EXPECT_NEAR(b.Sinh(1), 1.1752011936438014, 1e-15);
    // e^800 is far beyond the largest double, near e^709.8, so the result would be infinite; an
    // error is raised instead.
    EXPECT_EQ(errorOf([&] { b.Sinh(800); }), vx::err::Overflow);
    EXPECT_EQ(errorOf([&] { b.Cosh(-800); }), vx::err::Overflow);
    float deg = 60;
    EXPECT_EQ(b.DegreeToRadian(deg), 1.0471976f);
    EXPECT_EQ(deg, 60);
}

TEST(BitsMath, Bulge2IJ) {
    vx::Bits b;
    struct Case {
        int x1, y1, x2, y2;
        float bulge;
        int i, j, r;
        double from, to;
    };
    const Case cases[] = {
        {0, 0, 10, 0, 1.0f, 5, 0, 5, kPi, 0},
        {0, 0, 10, 0, -1.0f, 5, 0, 5, 0, kPi},
        {10, 0, 0, 10, 0.41421357f, -10, 0, 10, 0, kPi / 2},
        {10, 0, 0, 10, -0.41421357f, 0, 10, 10, kPi, 3 * kPi / 2},
        {0, 0, 10, 0, 2.0f, 5, -3, 6, std::nan(""), std::nan("")},
        // near a half circle the rounded radius is below half the chord:
        // the centre is the chord's midpoint
        {0, 0, 4, 2, 1.0f, 2, 1, 2, std::nan(""), std::nan("")},
    };
    for (const auto& c : cases) {
        // 99 is no expected result, so an output left unset shows up.
        std::int32_t I = 99, J = 99, R = 99;
        float from = 99, to = 99;
        b.Bulge2IJ(c.x1, c.y1, c.x2, c.y2, c.bulge, I, J, R, from, to);
        EXPECT_EQ(I, c.i) << c.x2 << "," << c.y2 << " " << c.bulge;
        EXPECT_EQ(J, c.j) << c.x2 << "," << c.y2 << " " << c.bulge;
        EXPECT_EQ(R, c.r) << c.x2 << "," << c.y2 << " " << c.bulge;
        // NaN in the table means that the exact angles are not compared; the range checks below
        // still apply.
        if (!std::isnan(c.from)) {
            EXPECT_NEAR(from, c.from, 1e-6);
            EXPECT_NEAR(to, c.to, 1e-6);
        }
        EXPECT_GE(from, 0);
        EXPECT_LE(from, 2 * kPi);
        EXPECT_GE(to, 0);
        EXPECT_LE(to, 2 * kPi);
    }
    // A bulge of 0 is a straight segment: the five outputs keep their values, 1 + 2 + 3 = 6 and 4
    // + 5 = 9.
    std::int32_t I = 1, J = 2, R = 3;
    float from = 4, to = 5;
    b.Bulge2IJ(0, 0, 10, 0, 0.0f, I, J, R, from, to);
    EXPECT_EQ(I + J + R, 6);
    EXPECT_EQ(from + to, 9);
    // The distance in x is 2^32 - 1, too large for 32 bits. R still holds 3 afterwards.
    EXPECT_EQ(errorOf([&] { b.Bulge2IJ(INT32_MIN, 0, INT32_MAX, 0, 1.0f, I, J, R, from, to); }), vx::err::Overflow);
    EXPECT_EQ(R, 3);
}

TEST(BitsMath, Bulge2IJEveryBulgeReturnsAnArcThroughBothEnds) {
    vx::Bits b;
    // Values close to 1 and -1 matter most: half the chord is 559.017 and the radius rounds to
    // 559, just too short to reach both ends.
    for (float bulge : {0.01f, 0.3f, 0.99f, 0.999f, 1.0f, 1.001f, 1.5f, 7.0f, -0.5f, -0.999f, -1.0f, -1.001f, -3.0f}) {
        std::int32_t I = 0, J = 0, R = 0;
        float from = 0, to = 0;
        ASSERT_NO_THROW(b.Bulge2IJ(100, 200, 1100, 700, bulge, I, J, R, from, to)) << bulge;
        // both ends lie at about the radius from the centre
        EXPECT_NEAR(std::hypot(double(I), double(J)), R, 2.0) << bulge;
        // The second point lies (1000, 500) from the first. The tolerance of 2 allows for I, J and
        // R being whole numbers.
        EXPECT_NEAR(std::hypot(1000.0 - I, 500.0 - J), R, 2.0) << bulge;
    }
}

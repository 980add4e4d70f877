// The B-spline of the point editors: samples of known curves.
#include "tools/bspline.h"

#include <gtest/gtest.h>

#include <cmath>

using vx::tools::Courbe_BSpline;
using vx::tools::Base_BSpline;
using vx::tools::Points;

namespace {

// Compares sampled B-spline curves with values worked out by hand, then with a plain sum over the
// full basis. Courbe_BSpline fills a vector that the caller has sized, and that size sets the
// number of samples. Base_BSpline gives the weights of the points at one parameter t; reference()
// builds a curve from them, which the last test expects Courbe_BSpline to match exactly.
struct Case {
    const char* name;
    Points P;
    int k;
    Points expected;   // its size is the number of samples
};

TEST(BSpline, SamplesOfKnownCurves) {
    const Points five{{0, 0}, {1, 2}, {2, 2}, {3, 0}, {4, 0}};
    // Worked sample, five points at order 3: t runs from 0 to 3, so the second of six samples has
    // t = 0.6. The weights are 0.4 * 0.4 = 0.16, 0.66 and 0.6 * 0.6 / 2 = 0.18, which gives X =
    // 0.66 * 1 + 0.18 * 2 = 1.02 and Y = 0.66 * 2 + 0.18 * 2 = 1.68.
    const Case cases[] = {
        {"quadratic Bezier, 3 samples", {{0, 0}, {1, 1}, {2, 0}}, 3, {{0, 0}, {1, 0.5}, {2, 0}}},
        {"quadratic Bezier, 5 samples", {{0, 0}, {1, 1}, {2, 0}}, 3,
         {{0, 0}, {0.5, 0.375}, {1, 0.5}, {1.5, 0.375}, {2, 0}}},
        {"five points, order 3", five, 3, {{0, 0}, {1.02, 1.68}, {1.7, 1.96}, {2.3, 1.36}, {2.98, 0.36}, {4, 0}}},
        {"five points, order 2 lies on the polygon", five, 2,
         {{0, 0}, {0.8, 1.6}, {1.6, 2}, {2.4, 1.2}, {3.2, 0}, {4, 0}}},
        {"cubic Bezier (as many points as the order)", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 4,
         {{0, 0}, {0.15625, 0.5625}, {0.5, 0.75}, {0.84375, 0.5625}, {1, 0}}},
        {"fewer points than the order: interior samples are zero", {{1, 1}, {2, 2}}, 3,
         {{1, 1}, {0, 0}, {0, 0}, {2, 2}}},
        {"a single point with order 2", {{3, 4}}, 2, {{3, 4}, {3, 4}, {3, 4}}},
        {"one sample is the last point", five, 3, {{4, 0}}},
        {"two samples are the end points", five, 3, {{0, 0}, {4, 0}}},
        {"order 1: interior samples are zero", five, 1, {{0, 0}, {0, 0}, {0, 0}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill of -9 exposes a sample left unwritten, also where the expected value is zero.
        Points C(c.expected.size(), {-9, -9});
        Courbe_BSpline(c.P, c.k, C);
        ASSERT_EQ(C.size(), c.expected.size());
        for (std::size_t i = 0; i < C.size(); ++i) {
            EXPECT_NEAR(C[i].X, c.expected[i].X, 1e-12) << "sample " << i;
            EXPECT_NEAR(C[i].Y, c.expected[i].Y, 1e-12) << "sample " << i;
        }
    }
}

TEST(BSpline, BasisKnotsAndZeroDenominators) {
    // 5 points, order 3: knots 0 0 0 1 2 3 3 3 3; at t = 0.5 only N0..N2 live and sum to 1.
    const auto N = Base_BSpline(4, 0.5, 3);
    ASSERT_EQ(N.size(), 6u);
    // On the first span N0 is (1 - t)^2 = 0.25 and N2 is t^2 / 2 = 0.125; N1 is the remainder,
    // 0.625.
    EXPECT_DOUBLE_EQ(N[0], 0.25);
    EXPECT_DOUBLE_EQ(N[1], 0.625);
    EXPECT_DOUBLE_EQ(N[2], 0.125);
    EXPECT_EQ(N[3], 0.0);
    EXPECT_EQ(N[5], 0.0);
    // The end of the span is outside every first-order interval.
    for (double v : Base_BSpline(4, 3.0, 3)) EXPECT_EQ(v, 0.0);
}

TEST(BSpline, EmptyPolygonLeavesTheSamples) {
    Points C(3, {7, 7});
    Courbe_BSpline({}, 3, C);
    EXPECT_EQ(C, Points(3, {7, 7}));
}

} // namespace

namespace {

// The samples as the full basis gives them: every function at every sample.
Points reference(const Points& P, int k, int samples) {
    Points C(static_cast<std::size_t>(samples));
    // m is the last point's index and n the last sample's. P must not be empty and samples must be
    // at least 2, since n divides below.
    const int m = int(P.size()) - 1, n = samples - 1;
    C[0] = P[0];
    for (int i = 1; i <= n - 1; ++i) {
        // Spreads t evenly over 0 to m - k + 2: with 41 points, order 3 and 17 samples, i = 8
        // gives 8 / 16 * 39 = 19.5.
        const double t = double(i) / n * (m - k + 2);
        if (std::abs(t - (m + k - 2)) <= 1E-7) {
            C[std::size_t(i)] = P[std::size_t(m)];
            continue;
        }
        const auto N = Base_BSpline(m, t, k);
        for (int j = 0; j <= m; ++j) {
            C[std::size_t(i)].X += N[std::size_t(j)] * P[std::size_t(j)].X;
            C[std::size_t(i)].Y += N[std::size_t(j)] * P[std::size_t(j)].Y;
        }
    }
    // The end is copied from the last point because the basis is zero there.
    C[std::size_t(n)] = P[std::size_t(m)];
    return C;
}

} // namespace

TEST(BSpline, CurveEqualsTheFullBasisAndGrowsLinearly) {
    Points P;
    for (int i = 0; i < 41; ++i) P.push_back({std::cos(i * 0.15), std::sin(i * 0.37) * 0.1});
    // The orders run from 1 past the 41 points to 45, so the case of fewer points than the order
    // is compared too.
    for (int k : {1, 2, 3, 4, 6, 41, 45})
        for (int samples : {2, 17, 41, 100}) {
            Points C(static_cast<std::size_t>(samples));
            Courbe_BSpline(P, k, C);
            const Points R = reference(P, k, samples);
            for (int i = 0; i < samples; ++i) {
                // Exact equality: a change in the order of the sums that alters rounding fails
                // here.
                EXPECT_EQ(C[std::size_t(i)].X, R[std::size_t(i)].X) << k << ' ' << samples << ' ' << i;
                EXPECT_EQ(C[std::size_t(i)].Y, R[std::size_t(i)].Y) << k << ' ' << samples << ' ' << i;
            }
        }
    // One sample per point of a 100,000-point profile: the work of each sample
    // does not depend on the size of the polygon (ctest's timeout guards it).
    Points big(100000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = {double(i) / 1e5, std::sin(double(i) * 1e-3)};
    Points C(big.size());
    Courbe_BSpline(big, 3, C);
    EXPECT_EQ(C.front().X, big.front().X);
    EXPECT_EQ(C.back().X, big.back().X);
    // X grows evenly along the polygon, so the middle sample must lie near 0.5.
    EXPECT_NEAR(C[50000].X, 0.5, 1e-3);
}

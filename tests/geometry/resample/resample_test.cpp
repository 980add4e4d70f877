// The tension spline that resamples a profile: the tridiagonal solver, the
// second derivatives and the evaluation, worked out by hand on small cases.
#include "geometry/resample.h"
#include "platform/vxerror.h"

#include <cmath>
#include <gtest/gtest.h>

using vx::geometry::SplinePoint;

namespace {

// The natural cubic spline through three points at u = 0, 0.5, 1, evaluated
// at u = 0.25: M1 = 3 (y2 - 2 y1 + y0) / (2 h^2) ... written out for h = 0.5.
double naturalCubicAtQuarter(double y0, double y1, double y2) {
    const double h = 0.5;
    const double m1 = 3 * (y2 - 2 * y1 + y0) / (2 * h * h);
    const double d1 = 0.25, d2 = 0.25;
    return y0 * d2 / h + y1 * d1 / h + m1 / 6 * (d1 * d1 * d1 / h - h * d1);
}

} // namespace

TEST(Tridiagonal, SolvesTwoRightSidesAtOnce) {
    // [2 1 0; 1 2 1; 0 1 2] x = r, with x = (1, 2, 3) and y = (-1, 0, 1).
    const std::vector<double> below{0, 1, 1}, diagonal{2, 2, 2}, above{1, 1, 0};
    const std::vector<SplinePoint> right{{4, -2}, {8, 0}, {8, 2}};
    std::vector<SplinePoint> x;
    vx::geometry::Resout_Tridiagonal(below, diagonal, above, right, x, 3);
    ASSERT_EQ(x.size(), 3u);
    const SplinePoint expected[] = {{1, -1}, {2, 0}, {3, 1}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(x[k].x, expected[k].x, 1e-12) << k;
        EXPECT_NEAR(x[k].y, expected[k].y, 1e-12) << k;
    }
}

TEST(Tridiagonal, ZeroPivotStopsAndLeavesTheRestAtZero) {
    std::vector<SplinePoint> x;
    // First pivot 0: nothing is solved.
    vx::geometry::Resout_Tridiagonal({0, 1}, {0, 1}, {1, 0}, {{5, 5}, {6, 6}}, x, 2);
    EXPECT_EQ(x, (std::vector<SplinePoint>{{0, 0}, {0, 0}}));
    // Second pivot 1 - 1 * 1 = 0: the first value stays as eliminated
    // (no back substitution), the others 0.
    vx::geometry::Resout_Tridiagonal({0, 1, 1}, {1, 1, 4}, {1, 1, 0}, {{3, -3}, {7, 7}, {9, 9}}, x, 3);
    EXPECT_EQ(x, (std::vector<SplinePoint>{{3, -3}, {0, 0}, {0, 0}}));
}

TEST(TensionSpline, ThreePointsSolveOneEquation) {
    // h = 0.5, sigma h = 50: b = 200 coth(50) - 4 = 196 (coth(50) is 1 in
    // double precision); the right side is 100^2 / 0.5 (P2 - 2 P1 + P0).
    const std::vector<SplinePoint> p{{0, 0}, {1, 1}, {10, 0}};
    std::vector<SplinePoint> m;
    vx::geometry::Spline_Tension_Coefs(p, 3, m, 100);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0], (SplinePoint{0, 0}));
    EXPECT_EQ(m[2], (SplinePoint{0, 0}));
    EXPECT_NEAR(m[1].x, 20000.0 * 8 / 196, 1e-9);    // 816.3265306...
    EXPECT_NEAR(m[1].y, 20000.0 * -2 / 196, 1e-9);   // -204.0816326...
}

TEST(TensionSpline, TwoPointsHaveNoEquationAndFail) {
    std::vector<SplinePoint> m;
    for (int n : {0, 1, 2}) {
        const std::vector<SplinePoint> p(std::size_t(n), SplinePoint{1, 1});
        try {
            vx::geometry::Spline_Tension_Coefs(p, n, m, 100);
            ADD_FAILURE() << n << " points solved";
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), 9) << n;
        }
    }
}

TEST(TensionSpline, ValuesBetweenTheNodesAreTheTensionSplineNotACubic) {
    // Three points, resampled to five: t = 0.25 lies between P0 and P1 with
    // d1 = d2 = 0.25 = h / 2; sinh(25) / sinh(50) ~ 1e-11, so
    // Q = (P0 + P1) / 2 - M1 / (2 sigma^2).
    const std::vector<SplinePoint> p{{0, 0}, {1, 1}, {2, 0}};
    const auto q = vx::geometry::resamplePoints(p, 5);
    ASSERT_EQ(q.size(), 5u);
    const double m1 = 20000.0 * -2 / 196;
    const double tension = 0.5 - m1 / 20000;                 // 0.5102040816...
    EXPECT_NEAR(q[1].y, tension, 1e-9);
    EXPECT_NEAR(q[3].y, tension, 1e-9);                       // symmetric
    EXPECT_NEAR(q[1].x, 0.5, 1e-12);                          // collinear X stays linear
    // A natural cubic spline through the same points gives 0.6875 there.
    EXPECT_DOUBLE_EQ(naturalCubicAtQuarter(0, 1, 0), 0.6875);
    EXPECT_GT(std::fabs(q[1].y - naturalCubicAtQuarter(0, 1, 0)), 0.1);
    // The nodes come back: t = 0.5 is P1.
    EXPECT_NEAR(q[2].x, 1, 1e-12);
    EXPECT_NEAR(q[2].y, 1, 1e-12);
    EXPECT_EQ(q[0], p[0]);
    EXPECT_EQ(q[4], p[2]);
}

TEST(TensionSpline, TheParameterIsThePointIndexNotTheDistance) {
    // Points at X 0, 1, 10: halfway between the first two points in index
    // (t = 0.25) X is near 0.5, not near 2.5 as a distance parameter gives.
    const std::vector<SplinePoint> p{{0, 0}, {1, 0}, {10, 0}};
    const auto q = vx::geometry::resamplePoints(p, 5);
    EXPECT_NEAR(q[1].x, 0.5 - (20000.0 * 8 / 196) / 20000, 1e-9);   // 0.4591836...
    EXPECT_NEAR(q[3].x, 5.5 - (20000.0 * 8 / 196) / 20000, 1e-9);
}

TEST(TensionSpline, CountsOfOneAndTwoAndFractions) {
    const std::vector<SplinePoint> p{{1, 0}, {0, 0.1}, {0, 0}, {1, -0.1}};
    // One point: the last input point.
    EXPECT_EQ(vx::geometry::resamplePoints(p, 1), (std::vector<SplinePoint>{{1, -0.1}}));
    // Two points: the first and the last.
    EXPECT_EQ(vx::geometry::resamplePoints(p, 2), (std::vector<SplinePoint>{{1, 0}, {1, -0.1}}));
    // The last index is count - 1 rounded half to even: 3.5 points give 3.
    EXPECT_EQ(vx::geometry::resamplePoints(p, 3.5).size(), 3u);
    // 4.5 points are five points, evenly spaced on the spline (none left at 0).
    const auto five = vx::geometry::resamplePoints(p, 4.5);
    const auto whole = vx::geometry::resamplePoints(p, 5);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five, whole);
    // No point at all fails.
    EXPECT_THROW(vx::geometry::resamplePoints(p, 0), vx::VxError);
    EXPECT_THROW(vx::geometry::resamplePoints(p, -3), vx::VxError);
}

TEST(TensionSpline, DoublingTheCountPutsEverySecondPointOnAnOldPoint) {
    std::vector<SplinePoint> p;
    for (int k = 0; k < 61; ++k) {
        const double a = 2 * M_PI * k / 60;
        p.push_back({0.5 + 0.5 * std::cos(a), 0.06 * std::sin(a) + 0.01 * std::sin(3 * a)});
    }
    const auto same = vx::geometry::resamplePoints(p, 61);
    ASSERT_EQ(same.size(), 61u);
    for (int k = 0; k < 61; ++k) {
        EXPECT_NEAR(same[k].x, p[k].x, 1e-9) << k;
        EXPECT_NEAR(same[k].y, p[k].y, 1e-9) << k;
    }
    const auto twice = vx::geometry::resamplePoints(p, 121);
    ASSERT_EQ(twice.size(), 121u);
    EXPECT_EQ(twice.front(), p.front());
    EXPECT_EQ(twice.back(), p.back());
    for (int k = 0; k < 61; ++k) {
        EXPECT_NEAR(twice[2 * k].x, p[k].x, 1e-9) << k;
        EXPECT_NEAR(twice[2 * k].y, p[k].y, 1e-9) << k;
    }
}

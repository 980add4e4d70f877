/*
 * Replaces a chart's outline with points of a tension spline drawn through it, evenly spaced in
 * parameter rather than in distance. The first two grid columns are read as numbers, one
 * tridiagonal system yields the second derivatives for X and Y together, and each new inner point
 * is computed from the two old points and two derivatives around its parameter. Solving and
 * evaluation must use the same sigma. The chart is written in one last step, once the whole new
 * table exists.
 */
#include "resample.h"

#include "geometry/pointtable.h"
#include "geometry/profilechart.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <algorithm>
#include <cmath>

namespace vx::geometry {

namespace {

VxError overflow() { return VxError(err::Overflow, QStringLiteral("Overflow")); }
VxError outOfRange() { return VxError(err::SubscriptRange, QStringLiteral("Subscript out of range")); }

// The hyperbolic functions as the helper object defines them; an argument
// whose exponential leaves the double range fails.
double hsin(double z) {
    const double r = (std::exp(z) - std::exp(-z)) / 2;
    // With tension 100 and at least three points, sigma * h is at most 100 / 2 = 50, far below the
    // roughly 709.8 where exp overflows; a larger sigma can reach it.
    if (!std::isfinite(r)) throw overflow();
    return r;
}
double hcos(double z) {
    const double r = (std::exp(z) + std::exp(-z)) / 2;
    if (!std::isfinite(r)) throw overflow();
    return r;
}

} // namespace

void Resout_Tridiagonal(const std::vector<double>& below, const std::vector<double>& diagonal,
                        const std::vector<double>& above, const std::vector<SplinePoint>& right,
                        std::vector<SplinePoint>& solution, int m) {
    // Cleared before right is read, so solution and right must be different vectors.
    solution.assign(m > 0 ? std::size_t(m) : 0, SplinePoint{});
    if (m < 1) return;
    if (int(diagonal.size()) < m || int(right.size()) < m || int(below.size()) < m || int(above.size()) < m - 1)
        throw outOfRange();
    std::vector<double> gamma(std::size_t(m), 0.0);
    double beta = diagonal[0];
    if (beta == 0) return;
    solution[0] = {right[0].x / beta, right[0].y / beta};
    for (int k = 1; k < m; ++k) {
        // gamma[k] ties row k - 1 to row k, hence gamma[k + 1] in the back substitution of row k.
        gamma[k] = above[k - 1] / beta;
        beta = diagonal[k] - below[k] * gamma[k];
        if (beta == 0) return;
        solution[k] = {(right[k].x - below[k] * solution[k - 1].x) / beta,
                       (right[k].y - below[k] * solution[k - 1].y) / beta};
    }
    for (int k = m - 2; k >= 0; --k) {
        solution[k].x -= gamma[k + 1] * solution[k + 1].x;
        solution[k].y -= gamma[k + 1] * solution[k + 1].y;
    }
}

void Spline_Tension_Coefs(const std::vector<SplinePoint>& points, int n, std::vector<SplinePoint>& second,
                          double sigma) {
    // A profile of two points (or fewer) has no inner point and no equation.
    if (n < 3 || int(points.size()) < n) throw outOfRange();
    const int m = n - 2;
    const double h = 1.0 / (n - 1);
    const double sh = hsin(sigma * h);
    // For a positive sigma, sinh(z) > z makes a positive and b larger than 2a: the matrix is
    // diagonally dominant, so rounding aside no pivot reaches 0.
    const double a = 1 / h - sigma / sh;
    const double b = 2 * sigma * hcos(sigma * h) / sh - 2 / h;
    const std::vector<double> below(std::size_t(m), a), above(std::size_t(m), a), diagonal(std::size_t(m), b);
    std::vector<SplinePoint> rhs(static_cast<std::size_t>(m));
    const double f = sigma * sigma / h;
    for (int k = 1; k <= m; ++k) {
        rhs[k - 1] = {f * (points[k + 1].x - 2 * points[k].x + points[k - 1].x),
                      f * (points[k + 1].y - 2 * points[k].y + points[k - 1].y)};
    }
    std::vector<SplinePoint> inner;
    Resout_Tridiagonal(below, diagonal, above, rhs, inner, m);
    second.assign(std::size_t(n), SplinePoint{});
    for (int k = 1; k <= m; ++k) second[k] = inner[k - 1];
}

std::vector<SplinePoint> resamplePoints(const std::vector<SplinePoint>& points, double count, double sigma) {
    const int n = int(points.size());
    // The index of the last new point is count - 1 rounded half to even. A
    // count with decimals is taken as that whole number of points, so that
    // every new point lies on the spline (none is left at 0).
    const double last = num::roundHalfEven(count - 1);
    // The negated test also refuses NaN, and the upper limit keeps the cast to int in range. A
    // count of 2.5 gives 1.5, rounded to 2, so three points.
    if (!(last >= 0) || last > 1e8) throw outOfRange();
    std::vector<SplinePoint> second;
    // Must come first: it refuses fewer than three points, which guards front(), back() and the
    // division by n - 1 below.
    Spline_Tension_Coefs(points, n, second, sigma);

    const int lastIndex = int(last);
    std::vector<SplinePoint> q(std::size_t(lastIndex) + 1);
    q.front() = points.front();
    q.back() = points.back();
    const double h = 1.0 / (n - 1);
    const double s2 = sigma * sigma;
    const double shh = hsin(sigma * h);
    for (int j = 1; j <= lastIndex - 1; ++j) {
        const double t = double(j) / lastIndex;
        // Segment i runs from points[i - 1] to points[i]. With n = 5, lastIndex = 8 and j = 3, t
        // is 0.375 and i is 2, giving d1 = d2 = 0.125, the middle of a segment of length 0.25. The
        // clamp below keeps i + 1 points available if rounding lifts the product to n - 1.
        int i = int(std::floor((n - 1) * t)) + 1;
        if (i > n - 1) i = n - 1;
        const double d2 = double(i) / (n - 1) - t;
        const double d1 = t - double(i - 1) / (n - 1);
        const double w2 = hsin(sigma * d2) / shh;
        const double w1 = hsin(sigma * d1) / shh;
        // At d2 = h and d1 = 0 the m0 terms cancel and p0 remains, so the curve passes through the
        // old points; zero derivatives give a straight line.
        auto value = [&](double p0, double p1, double m0, double m1) {
            return (m0 / s2) * w2 + (p0 - m0 / s2) * d2 / h + (m1 / s2) * w1 + (p1 - m1 / s2) * d1 / h;
        };
        const SplinePoint& p0 = points[std::size_t(i - 1)];
        const SplinePoint& p1 = points[std::size_t(i)];
        const SplinePoint& m0 = second[std::size_t(i - 1)];
        const SplinePoint& m1 = second[std::size_t(i)];
        q[std::size_t(j)] = {value(p0.x, p1.x, m0.x, m1.x), value(p0.y, p1.y, m0.y, m1.y)};
    }
    return q;
}

void resampleChart(bool root, double count) {
    ProfileChart& chart = root ? rootChart() : tipChart();
    const ProfileChart& other = root ? tipChart() : rootChart();
    // If the other chart is empty too, the target stays 0 and resamplePoints throws.
    const double target = count == 0 ? double(other.rowCount()) : count;
    const int n = chart.rowCount();
    std::vector<SplinePoint> points;
    points.reserve(std::size_t(std::max(n, 0)));
    for (int r = 1; r <= n; ++r) points.push_back({chart.number(r, 1), chart.number(r, 2)});
    const std::vector<SplinePoint> q = resamplePoints(points, target);
    // Only two columns are built, so a profile held in columns 3-4 is dropped.
    PointTable table(int(q.size()), 2);
    for (int r = 1; r <= table.rowCount(); ++r) {
        table.setText7(r, 1, q[std::size_t(r - 1)].x);
        table.setText7(r, 2, q[std::size_t(r - 1)].y);
    }
    chart.setChartData(std::move(table));
}

} // namespace vx::geometry

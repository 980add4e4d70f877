#pragma once
// Resampling of a profile: the outline is taken as a tension spline through
// its points (parameter = point index, spacing 1 / (n - 1), tension 100, no
// curvature at either end) and evaluated at evenly spaced parameters.
//
// The menu commands keep the chart's grid, resample it and put the grid back
// unless the user keeps the result.
#include <QString>
#include <vector>

namespace vx::geometry {

// One point of the spline, or one pair of values for X and Y solved together.
struct SplinePoint {
    double x = 0;
    double y = 0;
    bool operator==(const SplinePoint&) const = default;
};

// The tension of the profile spline.
constexpr double kTension = 100;

// Thomas elimination of m equations with one tridiagonal matrix and two right
// sides (X and Y). Equation k (from 1) is stored at index k - 1:
// below[k-1] x(k-1) + diagonal[k-1] x(k) + above[k-1] x(k+1) = right[k-1].
// `solution` is sized to m and starts at 0. A pivot of 0 stops the
// elimination: the values not reached stay 0 and no back substitution runs.
void Resout_Tridiagonal(const std::vector<double>& below, const std::vector<double>& diagonal,
                        const std::vector<double>& above, const std::vector<SplinePoint>& right,
                        std::vector<SplinePoint>& solution, int m);

// The second derivatives M(0) ... M(n-1) of the tension spline through the
// n points (X and Y at once), M(0) = M(n-1) = 0. Fewer than three points
// have no equation to solve and fail (error 9).
void Spline_Tension_Coefs(const std::vector<SplinePoint>& points, int n, std::vector<SplinePoint>& second,
                          double sigma);

// The n points resampled to N = roundHalfEven(count - 1) + 1 points (a
// count with decimals is taken as that whole number): the first and the last
// copied exactly, point j between them at t = j / (N - 1). No point at all
// (N below 1) or fewer than three input points fail.
std::vector<SplinePoint> resamplePoints(const std::vector<SplinePoint>& points, double count,
                                        double sigma = kTension);

// Resamples the root or the tip chart to `count` points, or to the other
// chart's row count when `count` is 0; the chart gets the points as
// seven-decimal texts in two columns. Failures (a cell that is not a number,
// too few points) go to the caller with the chart unchanged.
void resampleChart(bool root, double count);

} // namespace vx::geometry

#pragma once
// The smoothing curve of the point editors: an open uniform (clamped)
// B-spline of order k whose control polygon is the edited point list.
// Degenerate inputs (fewer points than the order, k = 1) give the results
// the recursion gives; the editor keeps such orders from use.
#include "tools/point2d.h"

namespace vx::tools {

// Values N(0) .. N(m) of the order-k basis functions at parameter t for a
// polygon of m + 1 points; N(m + 1) is 0. The knots are rebuilt on every call.
std::vector<double> Base_BSpline(int m, double t, int k);

// Samples the curve of the polygon `P` into every element of `C` (its size,
// chosen by the caller, is the number of samples). The first sample is the
// first point, the last one the last point; one sample is the last point.
// An empty polygon leaves `C` unchanged.
void Courbe_BSpline(const Points& P, int k, Points& C);

} // namespace vx::tools

#include "tools/bspline.h"

#include <cmath>

namespace vx::tools {

namespace {

// Knot u(i) of a polygon with last index m, order k; the rules are tested in
// this order, the last one overriding the first when both apply.
double knot(int i, int m, int k) {
    if (i > m) return m - k + 2;
    if (i < k) return 0;
    return i - k + 1;
}

// a / b with 0 for a zero denominator.
double ratio(double a, double b) { return b == 0 ? 0.0 : a / b; }

} // namespace

std::vector<double> Base_BSpline(int m, double t, int k) {
    const int nk = m + k + 2;
    std::vector<double> u(nk > 0 ? nk : 0);
    for (int i = 0; i < int(u.size()); ++i) u[i] = knot(i, m, k);
    auto U = [&](int i) { return (i >= 0 && i < int(u.size())) ? u[i] : 0.0; };

    std::vector<double> W(m + 2, 0.0), N(m + 2, 0.0);
    for (int j = 0; j <= m; ++j) W[j] = (U(j) <= t && t < U(j + 1)) ? 1.0 : 0.0;
    for (int r = 2; r <= k; ++r) {
        for (int j = 0; j <= m; ++j) {
            const double a = ratio((t - U(j)) * W[j], U(j + r - 1) - U(j));
            const double b = ratio((U(j + r) - t) * W[j + 1], U(j + r) - U(j + 1));
            N[j] = a + b;
        }
        for (int j = 0; j <= m; ++j) W[j] = N[j];
    }
    return N;
}

void Courbe_BSpline(const Points& P, int k, Points& C) {
    if (P.empty() || C.empty()) return;
    const int m = int(P.size()) - 1;
    const int n = int(C.size()) - 1;
    const double s = m - k + 2;
    C[0] = P[0];
    for (int i = 1; i <= n - 1; ++i) {
        const double t = double(i) / n * s;
        if (std::abs(t - (m + k - 2)) <= 1E-7) {
            C[i] = P[m];
            continue;
        }
        const std::vector<double> N = Base_BSpline(m, t, k);
        Point2D c;
        for (int j = 0; j <= m; ++j) {
            c.X += N[j] * P[j].X;
            c.Y += N[j] * P[j].Y;
        }
        C[i] = c;
    }
    C[n] = P[m];
}

} // namespace vx::tools

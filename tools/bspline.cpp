#include "tools/bspline.h"

#include <algorithm>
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

namespace {

// The basis values of one parameter, computed only where they can be other
// than 0: at most one knot interval holds t, and the values of order r are
// zero outside the r functions that end on it. The recursion is the one of
// Base_BSpline, term for term, so the samples are the same.
class Base_Locale {
public:
    Base_Locale(int m, int k) : m_(m), k_(k) {
        const int nk = m + k + 2;
        u_.resize(std::size_t(nk > 0 ? nk : 0));
        for (int i = 0; i < int(u_.size()); ++i) u_[std::size_t(i)] = knot(i, m, k);
        W_.assign(std::size_t(m + 2), 0.0);
        N_.assign(std::size_t(m + 2), 0.0);
    }

    // Adds sum(N(j) P(j)) into `c`.
    void somme(double t, const Points& P, Point2D& c) {
        // The interval of t: the last knot not above it.
        const auto it = std::upper_bound(u_.begin(), u_.end(), t);
        const int s = int(it - u_.begin()) - 1;
        if (s < 0 || s > m_ || !(U(s) <= t && t < U(s + 1))) return;
        const int lo = std::max(0, s - k_ + 1);
        for (int j = lo; j <= s + 1 && j <= m_ + 1; ++j) W_[std::size_t(j)] = 0.0;
        W_[std::size_t(s)] = 1.0;
        for (int r = 2; r <= k_; ++r) {
            for (int j = lo; j <= s; ++j) {
                const double a = ratio((t - U(j)) * W_[std::size_t(j)], U(j + r - 1) - U(j));
                const double b = ratio((U(j + r) - t) * W_[std::size_t(j) + 1], U(j + r) - U(j + 1));
                N_[std::size_t(j)] = a + b;
            }
            for (int j = lo; j <= s; ++j) W_[std::size_t(j)] = N_[std::size_t(j)];
        }
        if (k_ < 2) {
            // Order 1 (or less): the recursion leaves every value at 0.
            return;
        }
        for (int j = lo; j <= s; ++j) {
            c.X += N_[std::size_t(j)] * P[std::size_t(j)].X;
            c.Y += N_[std::size_t(j)] * P[std::size_t(j)].Y;
        }
    }

private:
    double U(int i) const { return (i >= 0 && i < int(u_.size())) ? u_[std::size_t(i)] : 0.0; }
    int m_, k_;
    std::vector<double> u_, W_, N_;
};

} // namespace

void Courbe_BSpline(const Points& P, int k, Points& C) {
    if (P.empty() || C.empty()) return;
    const int m = int(P.size()) - 1;
    const int n = int(C.size()) - 1;
    const double s = m - k + 2;
    C[0] = P[0];
    Base_Locale base(m, k);
    for (int i = 1; i <= n - 1; ++i) {
        const double t = double(i) / n * s;
        if (std::abs(t - (m + k - 2)) <= 1E-7) {
            C[i] = P[m];
            continue;
        }
        Point2D c;
        base.somme(t, P, c);
        C[i] = c;
    }
    C[n] = P[m];
}

} // namespace vx::tools

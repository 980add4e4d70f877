#pragma once
// A NACA four-digit section computed from its formula, and the files other
// programs write of it: the point file in its two layouts (one outline from
// the trailing edge round the leading edge; a title, the counts and each
// surface from the leading edge) and drawings (one POLYLINE, one LWPOLYLINE,
// LINEs beside a circle and an arc).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cmath>
#include <utility>
#include <vector>

namespace vxtest {

struct Naca4 {
    std::vector<std::pair<double, double>> upper, lower;   // each from the leading edge to the trailing edge
};

// The section "mpxx" (m camber in %, p its place in tenths, t thickness in %)
// with `n` points on each surface, cosine spaced, both starting at the
// leading edge (0, 0); unit chord, trailing edge open as the formula gives it.
inline Naca4 naca4(double m, double p, double t, int n) {
    m /= 100;
    p /= 10;
    t /= 100;
    const double pi = 3.14159265358979323846;
    Naca4 s;
    for (int i = 0; i < n; ++i) {
        const double x = (1 - std::cos(pi * i / (n - 1))) / 2;
        const double yt =
            5 * t * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1015 * x * x * x * x);
        double yc = 0, dyc = 0;
        if (m > 0) {
            if (x < p) {
                yc = m / (p * p) * (2 * p * x - x * x);
                dyc = 2 * m / (p * p) * (p - x);
            } else {
                yc = m / ((1 - p) * (1 - p)) * ((1 - 2 * p) + 2 * p * x - x * x);
                dyc = 2 * m / ((1 - p) * (1 - p)) * (p - x);
            }
        }
        const double th = std::atan(dyc);
        s.upper.emplace_back(x - yt * std::sin(th), yc + yt * std::cos(th));
        s.lower.emplace_back(x + yt * std::sin(th), yc - yt * std::cos(th));
    }
    return s;
}

// NACA 2412, 80 points a surface: 159 points in the program's order.
inline Naca4 naca2412() { return naca4(2, 4, 12, 80); }

// The program's order: trailing edge, upper surface, leading edge (once),
// lower surface, trailing edge.
inline std::vector<std::pair<double, double>> outline(const Naca4& s) {
    std::vector<std::pair<double, double>> o(s.upper.rbegin(), s.upper.rend());
    o.insert(o.end(), s.lower.begin() + 1, s.lower.end());
    return o;
}

inline QString num6(double v) { return QString::number(v, 'f', 6); }

// The one-outline layout: a title, then the points from the trailing edge.
inline QByteArray seligFile(const Naca4& s) {
    QString t = QStringLiteral("NACA 2412\r\n");
    for (const auto& [x, y] : outline(s)) t += QStringLiteral(" %1  %2\r\n").arg(num6(x), num6(y));
    return t.toUtf8();
}

// The two-surface layout: a title, the counts ("80.  80."), the upper
// surface from the leading edge, a blank line, the lower surface the same way.
inline QByteArray lednicerFile(const Naca4& s) {
    QString t = QStringLiteral("NACA 2412\r\n%1.  %2.\r\n\r\n").arg(s.upper.size()).arg(s.lower.size());
    for (const auto& [x, y] : s.upper) t += QStringLiteral(" %1  %2\r\n").arg(num6(x), num6(y));
    t += QStringLiteral("\r\n");
    for (const auto& [x, y] : s.lower) t += QStringLiteral(" %1  %2\r\n").arg(num6(x), num6(y));
    return t.toUtf8();
}

// Drawings of the section at `chord` drawing units, open at the trailing
// edge as drawn by CAD programs: the outline's points from the upper
// trailing edge round to the lower one.
inline QByteArray dxfOf(const QStringList& pairs) {
    QStringList lines = {QStringLiteral("0"), QStringLiteral("SECTION"), QStringLiteral("2"), QStringLiteral("ENTITIES")};
    for (const QString& p : pairs) {
        const qsizetype sp = p.indexOf(u' ');
        lines << p.left(sp) << p.mid(sp + 1);
    }
    lines << QStringLiteral("0") << QStringLiteral("ENDSEC") << QStringLiteral("0") << QStringLiteral("EOF");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// One open POLYLINE (R12).
inline QByteArray dxfPolyline(const Naca4& s, double chord = 200) {
    QStringList p = {"0 POLYLINE", "5 20", "8 0", "66 1", "70 0"};
    for (const auto& [x, y] : outline(s))
        p << "0 VERTEX" << "8 0" << "10 " + num6(x * chord) << "20 " + num6(y * chord);
    p << "0 SEQEND";
    return dxfOf(p);
}

// One open LWPOLYLINE (R2000), handle 2F.
inline QByteArray dxfLwpolyline(const Naca4& s, double chord = 200) {
    const auto o = outline(s);
    QStringList p = {"0 LWPOLYLINE", "5 2F", "100 AcDbEntity", "8 0", "100 AcDbPolyline",
                     QStringLiteral("90 %1").arg(o.size()), "70 0"};
    for (const auto& [x, y] : o) p << "10 " + num6(x * chord) << "20 " + num6(y * chord);
    return dxfOf(p);
}

// LINEs from point to point in no particular order or direction, a spar
// hole (a CIRCLE of radius 3) and a small ARC across the upper surface near
// the trailing edge.
inline QByteArray dxfLines(const Naca4& s, double chord = 200) {
    const auto o = outline(s);
    QStringList p;
    p << "0 CIRCLE" << "5 CC" << "8 0" << "10 " + num6(0.3 * chord) << "20 " + num6(0.015 * chord) << "40 3";
    for (int i = int(o.size()) - 2; i >= 0; --i) {
        auto a = o[std::size_t(i)], b = o[std::size_t(i) + 1];
        if (i % 3 == 1) std::swap(a, b);
        p << "0 LINE" << QStringLiteral("5 %1").arg(100 + i, 0, 16).toUpper() << "8 0" << "10 " + num6(a.first * chord)
          << "20 " + num6(a.second * chord) << "11 " + num6(b.first * chord) << "21 " + num6(b.second * chord);
    }
    // Centre below the upper surface at 89 % of the chord, from 300 to 60
    // degrees through 0: its ends lie below and above that surface.
    p << "0 ARC" << "5 A1" << "8 0" << "10 " + num6(0.89 * chord) << "20 " + num6(0.02 * chord) << "40 3" << "50 300"
      << "51 60";
    return dxfOf(p);
}

} // namespace vxtest

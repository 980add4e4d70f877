#include "profiles.h"

#include "core/language.h"
#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace vx::geometry {

namespace {

// Blanks (spaces) removed at both ends; Tabs stay.
QStringView trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

bool holdsTitleLetter(QStringView s) {
    for (QChar c : s)
        if (c >= u'A' && c <= u'P') return true;
    return false;
}

bool isColumnSeparator(QChar c) { return c == u' ' || c == u'\t' || c == u';'; }

// The whole text is one number with `decimal` as its separator: an optional
// sign, digits with or without decimals (".5" and "5." count), and an
// optional exponent "E" or "e" with its own optional sign and its digits.
bool isNumberColumn(QStringView s, QChar decimal) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto sign = [&] {
        if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    };
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') ++i;
        return i > from;
    };
    sign();
    bool mantissa = digits();
    if (i < n && s[i] == decimal) {
        ++i;
        mantissa = digits() || mantissa;
    }
    if (!mantissa) return false;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        sign();
        if (!digits()) return false;
    }
    return i == n;
}

// A line made of numbers only, at least two, between blanks, Tabs or ";".
// Such a line is a point even when the capital "E" of an exponent
// ("0.2947775E-02", as airfoil programs write small values) would make it a
// title; a name such as "NACA 2412" or "E387 PROFIL" is not made of numbers.
bool readsAsNumbers(QStringView line, QChar decimal) {
    const qsizetype n = line.size();
    qsizetype i = 0;
    int columns = 0;
    while (i < n) {
        while (i < n && isColumnSeparator(line[i])) ++i;
        if (i == n) break;
        const qsizetype from = i;
        while (i < n && !isColumnSeparator(line[i])) ++i;
        if (!isNumberColumn(line.mid(from, i - from), decimal)) return false;
        ++columns;
    }
    return columns >= 2;
}

} // namespace

QByteArray readProfileFile(const QString& path) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) {
        const bool folderThere = !path.isEmpty() && fi.absoluteDir().exists();
        if (folderThere) throw VxError(err::FileNotFound, QStringLiteral("File not found"));
        throw VxError(err::PathNotFound, QStringLiteral("Path not found"));
    }
    if (fi.isDir()) throw VxError(75, QStringLiteral("Path/File access error"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw VxError(err::PermissionDenied, QStringLiteral("Permission denied"));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw VxError(57, QStringLiteral("Device I/O error"));
    return bytes;
}

namespace {

struct DatPoint {
    double x = 0, y = 0;
};

// A whole number above 1, as a count of point lines is written ("82.").
bool isCount(double v) { return v > 1 && v == std::floor(v) && v < 1e6; }

// The two-surface layout: a title, then the counts of the upper and the
// lower surface's point lines ("82.  79."), then the upper surface from the
// leading edge to the trailing edge and the lower surface the same way.
// Its points are put into the program's order: trailing edge, upper surface,
// leading edge, lower surface, trailing edge (the leading edge once when
// both surfaces start with it). A file of the other layout is left as read.
// A file whose second line reads as such counts above a unit-chord outline,
// but whose counts do not match the point lines after it, can be made into
// no airfoil: it is refused.
// `counts`: the counts written without decimal point ("82 79"), which the
// line rules skip, when the line before the first point holds them.
void twoSurfaces(std::vector<DatPoint>& pts, bool titled, const std::optional<DatPoint>& counts) {
    if (counts) pts.insert(pts.begin(), *counts);
    if (!titled || pts.size() < 2 || !isCount(pts[0].x) || !isCount(pts[0].y)) {
        if (counts) pts.erase(pts.begin());
        return;
    }
    const std::size_t upper = std::size_t(pts[0].x), lower = std::size_t(pts[0].y);
    const std::size_t after = pts.size() - 1;
    if (upper + lower != after) {
        if (counts) {
            // Without decimal points the line was a title: it stays one.
            pts.erase(pts.begin());
            return;
        }
        // Percent files put their points above 1 too: only a unit-chord
        // outline under counts is known for the layout.
        for (std::size_t i = 1; i < pts.size(); ++i)
            if (std::fabs(pts[i].x) > 1.5 || std::fabs(pts[i].y) > 1.5) return;
        throw VxError(kErrorInvalidFormat,
                      Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Dat_Comptes_Faux"),
                                   QStringLiteral("le fichier annonce %1 points d'extrados et %2 d'intrados, mais "
                                                  "en contient %3 : ce n'est pas un profil lisible"),
                                   {QString::number(upper), QString::number(lower), QString::number(after)}));
    }
    std::vector<DatPoint> out;
    out.reserve(after);
    for (std::size_t i = upper; i >= 1; --i) out.push_back(pts[i]);
    for (std::size_t i = upper + 1; i < pts.size(); ++i) {
        const DatPoint& p = pts[i];
        if (i == upper + 1 && upper > 0 && p.x == pts[1].x && p.y == pts[1].y) continue;
        out.push_back(p);
    }
    pts = std::move(out);
}

} // namespace

DatReading readDat(const QStringList& lines) {
    DatReading r;
    QChar sep;   // null until a line has chosen one
    std::vector<DatPoint> pts;
    // Lines before the first point that were no point (a title); the last
    // of them when it holds two whole numbers only.
    bool titled = false;
    std::optional<DatPoint> counts;
    for (const QString& raw : lines) {
        const QStringView line = trimBlanks(raw);
        if (line.isEmpty()) continue;
        const bool comma = line.contains(u',');
        bool point = false;
        if (comma || line.contains(u'.')) {
            if (line.contains(u' ')) sep = u' ';
            else if (line.contains(u'\t')) sep = u'\t';
            else if (line.contains(u';')) sep = u';';
            // A point line without the separator in use has no reading: skipped.
            const qsizetype at = sep.isNull() ? -1 : line.indexOf(sep);
            if (at >= 0 && !(holdsTitleLetter(line) && !readsAsNumbers(line, comma ? u',' : u'.'))) {
                const QStringView xs = line.left(at);
                const QStringView ys = line.mid(at + 1);
                DatPoint p;
                if (comma) {
                    p.x = number(xs);
                    p.y = number(ys);
                } else {
                    p.x = num::leading(xs);
                    p.y = num::leading(ys);
                }
                pts.push_back(p);
                point = true;
            }
        }
        if (!point && pts.empty()) {
            counts.reset();
            static const QRegularExpression columns(QStringLiteral("[ \\t;]+"));
            const QStringList cols = line.toString().split(columns, Qt::SkipEmptyParts);
            bool ok1 = false, ok2 = false;
            if (cols.size() == 2) {
                const int a = cols[0].toInt(&ok1), b = cols[1].toInt(&ok2);
                if (ok1 && ok2 && titled) counts = DatPoint{double(a), double(b)};
            }
            titled = true;
        }
    }
    twoSurfaces(pts, titled, counts);

    int count = 0;
    for (const DatPoint& p : pts) {
        const double x = p.x, y = p.y;
        if (y < r.minY) r.minY = y;
        if (y > r.maxY) r.maxY = y;
        if (x < r.minX) {
            r.minX = x;
            r.hasRef = true;
            r.ref = count - 1;
        }
        if (x > r.maxX) r.maxX = x;
        r.points.appendRow({num::text7(x), num::text7(y)});
        ++count;
    }
    return r;
}

bool percentFormat() {
    auto firstX = [](ProfileChart& c) -> double {
        if (c.rowCount() < 1 || c.columnCount() < 1) return 0;
        return num::system(c.cell(1, 1)).value_or(0);
    };
    return firstX(rootChart()) > 5 || firstX(tipChart()) > 5;
}

} // namespace vx::geometry

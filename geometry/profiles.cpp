#include "profiles.h"

#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

DatReading readDat(const QStringList& lines) {
    DatReading r;
    QChar sep;   // null until a line has chosen one
    int count = 0;
    for (const QString& raw : lines) {
        const QStringView line = trimBlanks(raw);
        if (line.isEmpty()) continue;
        const bool comma = line.contains(u',');
        if (!comma && !line.contains(u'.')) continue;
        if (line.contains(u' ')) sep = u' ';
        else if (line.contains(u'\t')) sep = u'\t';
        else if (line.contains(u';')) sep = u';';
        if (holdsTitleLetter(line) && !readsAsNumbers(line, comma ? u',' : u'.')) continue;
        // A point line without the separator in use has no reading: skipped.
        const qsizetype at = sep.isNull() ? -1 : line.indexOf(sep);
        if (at < 0) continue;
        const QStringView xs = line.left(at);
        const QStringView ys = line.mid(at + 1);
        double x, y;
        if (comma) {
            x = number(xs);
            y = number(ys);
        } else {
            x = num::leading(xs);
            y = num::leading(ys);
        }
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

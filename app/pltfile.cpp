#include "pltfile.h"

#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <limits>

namespace vx {

namespace {

// The value taken to the nearest whole number (halves to even) as a 32-bit
// whole number.
std::int32_t whole(double v) {
    const double r = num::roundHalfEven(v);
    if (!(r >= double(std::numeric_limits<std::int32_t>::min()) && r <= double(std::numeric_limits<std::int32_t>::max())))
        throw VxError(err::Overflow, QStringLiteral("Overflow"));
    return std::int32_t(r);
}

} // namespace

PltReading readPlt(const QStringList& lines) {
    PltReading r;
    for (const QString& line : lines) {
        QChar sep;
        if (line.startsWith(QStringLiteral("PA"))) sep = u',';
        else if (line.startsWith(QStringLiteral("PD"))) sep = u' ';
        else continue;
        const qsizetype at = line.indexOf(sep, 2);
        if (at < 0) continue;   // no coordinates: a bare pen command
        const double x = num::leading(QStringView(line).mid(2, at - 2));
        const double y = num::leading(QStringView(line).mid(at + 1));
        if (x > r.maxX) r.maxX = whole(x);
        if (x < r.minX) r.minX = whole(x);
        if (y > r.maxY) r.maxY = whole(y);
        if (y < r.minY) r.minY = whole(y);
        r.points.emplace_back(x, y);
    }
    return r;
}

} // namespace vx

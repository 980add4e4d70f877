/*
 * Reads pen coordinates from a plot file and shows them as the same outline in the root and tip
 * charts. Parsing finishes, extents included, before any chart or box is changed, so a read
 * failure or an overflow leaves the display as it was. Axis scales and extent boxes are then set
 * from the rounded extents, and the points go in last.
 */
#include "pltfile.h"
#include "app/wingfields.h"

#include "geometry/extents.h"
#include "geometry/pointtable.h"
#include "geometry/profilechart.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <limits>

namespace vx {

namespace {

// The value taken to the nearest whole number (halves to even) as a 32-bit
// whole number.
std::int32_t whole(double v) {
    const double r = num::roundHalfEven(v);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused as well.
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
        // The search starts after the two command letters. In "PA100,250" the comma is at 5, so X
        // is the 3 characters "100" and Y is read from "250".
        const qsizetype at = line.indexOf(sep, 2);
        if (at < 0) continue;   // no coordinates: a bare pen command
        const double x = num::leading(QStringView(line).mid(2, at - 2));
        const double y = num::leading(QStringView(line).mid(at + 1));
        // The largest values start at 0, so a drawing with only negative X keeps maxX at 0.
        if (x > r.maxX) r.maxX = whole(x);
        if (x < r.minX) r.minX = whole(x);
        if (y > r.maxY) r.maxY = whole(y);
        if (y < r.minY) r.minY = whole(y);
        // The points keep their unrounded values; only the extents are whole numbers.
        r.points.emplace_back(x, y);
    }
    return r;
}

std::optional<PltReading> Import_PLT(const QString& path) {
    QString reason;
    const auto lines = textfile::readLines(path, &reason);
    if (!lines) {
        dialogs().message(textfile::readFailureText(path, reason), QStringLiteral("VORLIX"), Buttons::Ok,
                          Icon::Exclamation);
        return std::nullopt;
    }
    PltReading r;
    try {
        r = readPlt(*lines);
    } catch (const VxError& e) {
        dialogs().message(e.text(), QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        return std::nullopt;
    }
    // P rows of points, then two rows without values.
    const int p = int(r.points.size());
    PointTable table(p + 2, 2);
    for (int i = 0; i < p; ++i) {
        // Table rows and columns count from 1, the points from 0.
        table.setNumber(i + 1, 1, r.points[std::size_t(i)].first);
        table.setNumber(i + 1, 2, r.points[std::size_t(i)].second);
    }

    // One division for each 100 units, halves going to even: 1234 gives 12 and 250 gives 2.
    auto divisions = [](std::int32_t v) { return int(num::roundHalfEvenInt(v / 100.0)); };
    for (ProfileChart* chart : {&rootChart(), &tipChart()}) {
        chart->setAxisColor(0, 44, 237, 74);
        chart->setAxisMaximum(0, r.maxX);
        chart->setAxisMinimum(0, r.minX);
        chart->setAxisMajorDivision(0, divisions(r.maxX));
        chart->setAxisMinorDivision(0, divisions(r.minX));
        chart->setAxisAuto(0, false, false);
        chart->setAxisColor(1, 44, 237, 74);
        chart->setAxisMinimum(1, r.minY);
        chart->setAxisMaximum(1, r.maxY);
        chart->setAxisMajorDivision(1, divisions(r.maxY));
        chart->setAxisMinorDivision(1, divisions(r.minY));
        chart->setAxisAuto(1, false, false);
    }

    using geometry::Extent;
    for (const bool root : {true, false}) {
        vx::extentBox(Extent::MinY, root).setText(num::general(r.minY));
        vx::extentBox(Extent::MaxY, root).setText(num::general(r.maxY));
        vx::extentBox(Extent::MinX, root).setText(num::general(r.minX));
        vx::extentBox(Extent::MaxX, root).setText(num::general(r.maxX));
    }

    rootChart().setChartData(table);
    tipChart().setChartData(table);
    return r;
}

} // namespace vx

#pragma once
// HPGL plot files (*.plt) brought in as an outline: the absolute-move ("PA")
// and pen-down ("PD") lines give the points, which go into both profile
// charts with the extents of the points.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vx {

// What the lines of a plot file give: the points in file order and the
// extents as whole numbers (start values 99999 for the smallest, 0 for the
// largest X and Y; a point beyond them moves them to its value rounded half
// to even).
struct PltReading {
    std::vector<std::pair<double, double>> points;
    std::int32_t minX = 99999, maxX = 0, minY = 99999, maxY = 0;
};

// A line whose first two characters are "PA" gives X from after "PA" to the
// first "," and Y after it; "PD" the same with the first blank. X and Y are
// leading numbers (a decimal point; "2,5" reads 2). Other lines, and a "PA"
// or "PD" line without its separator, give nothing. A coordinate whose
// rounded value leaves the 32-bit range fails (error 6).
PltReading readPlt(const QStringList& lines);

// Reads the plot file and puts its points (P rows, then two empty rows) into
// the root and the tip chart, with axis scales from the extents and the
// extents in both charts' hidden boxes. The charts' visibility is not
// changed. Returns what the file gave (its points and extents). A file that
// cannot be read is named in a message, changes nothing and returns nothing;
// a failure while reading is shown and changes no chart.
std::optional<PltReading> Import_PLT(const QString& path);

} // namespace vx

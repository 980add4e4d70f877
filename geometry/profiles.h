#pragma once
// Profile point files (*.dat) and their loading into the root and tip charts.
//
// A point file holds one point a line: X, a separator (blanks, a Tab or ";")
// and Y. A line holding a comma is read with the decimal comma, any other with
// the decimal point. Lines that are empty, hold neither "." nor ",", or hold
// a capital letter from A to P are titles and are skipped; a line made of
// numbers only ("0.9917995   0.2947775E-02") is a point whatever the case of
// its exponents. CR, CR LF and LF all end a line.
//
#include "geometry/pointtable.h"
#include "geometry/profilechart.h"

#include <QString>
#include <QStringList>

namespace vx::geometry {

// What the reading of a point file gives: the points as seven-decimal texts
// (two columns) and the extents of the parsed values. `ref` is the
// leading-edge reference row (the row of the first smallest X, less 2);
// `hasRef` is false when the file has no point.
struct DatReading {
    PointTable points{0, 2};
    double minY = 9999, maxY = -9999, minX = 9999, maxX = -9999;
    bool hasRef = false;
    int ref = 0;
};

// The message that names a profile file the reader refuses, with its reason.
constexpr int kMessageProfileUnreadable = 51;
// The error of a file the reader can make no airfoil of ("Invalid file format").
constexpr int kErrorInvalidFormat = 321;

// Reads the lines of a point file. The two-surface layout (a title, the
// counts of the upper and lower surface's point lines, each surface from the
// leading edge to the trailing edge) is read into the order above; such a
// file whose counts do not match its point lines fails with error 321 and
// the reason in the user's language. A number that cannot be read on a line
// holding a comma fails with error 13. A point line met before any separator
// is known (a line holding no blank, Tab or ";") is skipped.
DatReading readDat(const QStringList& lines);

// Reads a whole profile file. A missing file fails with error 53, a missing
// folder (or no path) with 76, a folder with 75, a file that cannot be
// opened with 70 and a failed read with 57.
QByteArray readProfileFile(const QString& path);

// True when the first point of the root or the tip chart has an X above 5,
// which means a file written in percent.
bool percentFormat();

} // namespace vx::geometry

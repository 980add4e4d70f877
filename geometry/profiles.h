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
// Side 1 is the root (chart "MSChart1", name box Text5(0), path
// Fichier_Emplanture, Data_Emplanture, thickness lock Check6); any other side
// is the tip ("MSChart3", Text5(1), Fichier_Saumon, Data_Saumon, Check7).
#include "geometry/pointtable.h"
#include "geometry/profilechart.h"

#include <QString>
#include <QStringList>

namespace vx::geometry {

// Gives the main window's fields that the profile routines read and write
// their initial texts: chords "100", thicknesses "30", skins "1", washout
// "1", the name boxes empty, the zoom boxes "100%", the ten extent boxes "0",
// the thickness locks unticked, the chart toggles' captions.
void initMainFields();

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

// Reads the lines of a point file. A number that cannot be read on a line
// holding a comma fails with error 13. A point line met before any separator
// is known (a line holding no blank, Tab or ";") is skipped.
DatReading readDat(const QStringList& lines);

// Loads the side's profile file into the chart, the side's extents, its
// profile as loaded and its name box; unless `lockFlag` is non-zero, derives
// the thicknesses. A missing file or folder shows message 4 or 5, empties
// the name box and derives the thicknesses again (Missing); a file holding no
// point (empty, a title only, binary data) shows message 50 and one that
// cannot be read message 51, each naming the file (Refused): then the chart,
// the profile as loaded, the extents, the name box and the thickness fields
// keep what they held.
enum class ProfileLoad { Loaded, Missing, Refused };
ProfileLoad Charge_Profil(int side, ProfileChart& chart, int lockFlag = 0);

// 1 (after a message) when the first point of the root or the tip chart has
// an X above 5, which means a file written in percent; else 0.
int Verif_Format_DAT();

} // namespace vx::geometry

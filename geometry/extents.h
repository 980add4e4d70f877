#pragma once
// Extents of the profile charts, which the main window keeps in its hidden
// boxes (GETMINPOINTY_CHART1 ... maxXPoint_CHART3), the derived thicknesses
// and the depth of the root below its X axis.
#include "geometry/cutfields.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// The five extent boxes of a chart: smallest Y, largest Y, smallest X
// (leading edge), largest X (trailing edge), and the leading-edge reference
// row (the row, from 1, of the first smallest X, less 2).
enum class Extent { MinY, MaxY, MinX, MaxX, Ref };

// "GETMINPOINTY_CHART1", ... "maxXPoint_CHART3": the root's boxes belong to
// the chart named "MSChart1", any other chart has the tip's.
QString extentBoxName(Extent e, bool root);

// The extents of a chart measured from its cells, as texts: each extent is
// the text of the cell that gave it ("9999" / "-9999" when there is no row);
// `ref` is empty when there is no row. An empty cell keeps the value of the
// row before (0 on the first row). A cell that is not a number fails (error 13).
struct ExtentTexts {
    QString minY, maxY, minX, maxX, ref;
};
// The same extents with their numbers (the texts read back).
struct Extents {
    ExtentTexts texts;
    double minY = 9999, maxY = -9999, minX = 9999, maxX = -9999;
    FieldNumber ref;   // empty when there is no row
};
Extents measureExtents(const ProfileChart& chart);

// What one side's thickness is derived from: the side's profile name and
// chord, and its extent boxes as they read.
struct ThicknessInputs {
    bool root = true;
    QString name;
    FieldNumber chord;
    FieldNumber minX, maxX, minY, maxY;
};
// The derived thickness as its field shows it: the root's rounded half to
// even, the tip's rounded down. A thickness above 100 becomes 10 and locks
// its side.
struct DerivedThickness {
    QString text;
    bool lock = false;
};
// The extents are those of the side's profile as loaded while its name
// names a profile file (".DAT") and that profile has points, since the
// extent boxes may then describe the cut outline or the turned tip shown in
// the chart; otherwise the extent boxes. Fails (a box that is not a number,
// a largest X of 0, a largest X equal to the smallest X) to the caller.
DerivedThickness deriveThickness(const ThicknessInputs& in);

// The depth of the root's lowest point below its X axis in whole millimetres
// (|floor(d)| with d = smallest Y x thickness / height), from the root's
// extent boxes and its thickness (Text1). Failures go to the caller.
double Profondeur_Intrados(const FieldNumber& maxY, const FieldNumber& minY, const FieldNumber& thickness);

} // namespace vx::geometry

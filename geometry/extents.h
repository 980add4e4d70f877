#pragma once
// Extents of the profile charts, kept in the main window's hidden boxes
// (GETMINPOINTY_CHART1 ... maxXPoint_CHART3), the derived thicknesses and the
// depth of the root below its X axis.
#include "core/formmodel.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// The five extent boxes of a chart: smallest Y, largest Y, smallest X
// (leading edge), largest X (trailing edge), and the leading-edge reference
// row (the row, from 1, of the first smallest X, less 2).
enum class Extent { MinY, MaxY, MinX, MaxX, Ref };

// "GETMINPOINTY_CHART1", ... "maxXPoint_CHART3".
QString extentBoxName(Extent e, bool root);
// The box in the form model "Main"; the root's boxes belong to the chart
// named "MSChart1", any other chart has the tip's.
Control& extentBox(Extent e, bool root);
Control& extentBox(Extent e, const ProfileChart& chart);

// The extents of a chart measured from its cells, as texts: each extent is
// the text of the cell that gave it ("9999" / "-9999" when there is no row);
// `ref` is empty when there is no row. An empty cell keeps the value of the
// row before (0 on the first row). A cell that is not a number fails (error 13).
struct ExtentTexts {
    QString minY, maxY, minX, maxX, ref;
};
ExtentTexts measureExtents(const ProfileChart& chart);
// Writes the texts into the side's five extent boxes.
void setExtentBoxes(bool root, const ExtentTexts& t);

// Measures both charts, root then tip, into their extent boxes.
void Calcul_Extremes();

// Derives each unlocked side's thickness from its extents and chord: root
// into Text1 (rounded half to even), tip into Text4 (rounded down). The
// extents are those of the side's profile as loaded while its name box names
// a profile file (".DAT") and that profile has points, since the extent boxes
// may then describe the cut outline or the turned tip shown in the chart;
// otherwise the extent boxes. A
// thickness above 100 becomes 10 and locks its side. Stops silently at the
// first failure (a box that is not a number, a largest X of 0, a largest X
// equal to the smallest X); when the root fails the tip is not computed.
void Calcul_Epaisseur_Auto();

// The depth of the root's lowest point below its X axis in whole millimetres
// (|floor(d)| with d = smallest Y x Text1 / height). Failures go to the caller.
double Profondeur_Intrados();

} // namespace vx::geometry

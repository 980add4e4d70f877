#pragma once
// Small helpers shared by the cut-feature routines: the main window's fields
// they read, the side a chart belongs to, and the seven-decimal rounding that
// the outline texts give.
#include "core/formmodel.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx::geometry {

// The control of that name in the main window's form model.
Control& mainField(const QString& name);
// The field's text read as a number in the comma notation (error 13 when it
// is empty or not a number).
double fieldNumber(const QString& name);

// The side's fields: chord (Text2 / Text3), maximum thickness (Text1 / Text4),
// skin (Text22 / Text28). A chart named "MSChart1" is the root, any other the tip.
QString chordField(const ProfileChart& chart);
QString thicknessField(const ProfileChart& chart);
QString skinField(const ProfileChart& chart);
// True when the chart's own skin field reads above 0.
bool hasSkin(const ProfileChart& chart);

// The value that its seven-decimal text "0,0000000" gives back.
double rd(double v);

// The angle in radians.
double radians(double degrees);

} // namespace vx::geometry

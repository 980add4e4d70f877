#include "cutfields.h"

#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <numbers>

namespace vx::geometry {

Control& mainField(const QString& name) { return form(QStringLiteral("Main"))[name]; }

double fieldNumber(const QString& name) { return number(mainField(name).text()); }

QString chordField(const ProfileChart& chart) { return chart.isRoot() ? QStringLiteral("Text2") : QStringLiteral("Text3"); }
QString thicknessField(const ProfileChart& chart) { return chart.isRoot() ? QStringLiteral("Text1") : QStringLiteral("Text4"); }
QString skinField(const ProfileChart& chart) { return chart.isRoot() ? QStringLiteral("Text22") : QStringLiteral("Text28"); }

bool hasSkin(const ProfileChart& chart) { return fieldNumber(skinField(chart)) > 0; }

double rd(double v) { return number(num::text7(v)); }

double radians(double degrees) { return degrees / 360.0 * 2.0 * std::numbers::pi; }

} // namespace vx::geometry

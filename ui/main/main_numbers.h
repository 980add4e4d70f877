#pragma once
// The numbers of the main window's fields: a field's value in the comma
// notation, the number its text begins with, and a value written back in its
// shortest form.
#include "core/formmodel.h"
#include "platform/numbers.h"

#include <QString>
#include <optional>

namespace vx::mainwin {

// The field's whole text as a number in the comma notation; none otherwise.
inline std::optional<double> valueOf(const Control& c) { return num::system(c.text()); }
// The number the field's text begins with (0 when none).
inline double leadingOf(const Control& c) { return num::leading(c.text()); }
// The shortest text of a value, with the decimal comma.
inline QString shortest(double v) { return num::general(v); }

} // namespace vx::mainwin

#pragma once
// Small helpers the main window's handlers share: the numbers of its fields
// (a field's value in the comma notation, the number its text begins with, a
// value written back in its shortest form) and steps whose failure is passed
// over.
#include "core/formmodel.h"
#include "platform/numbers.h"

#include <QString>
#include <exception>
#include <optional>

namespace vx::mainwin {

// The field's whole text as a number in the comma notation; none otherwise.
inline std::optional<double> valueOf(const Control& c) { return num::system(c.text()); }
// The number the field's text begins with (0 when none).
inline double leadingOf(const Control& c) { return num::leading(c.text()); }
// The shortest text of a value, with the decimal comma.
inline QString shortest(double v) { return num::general(v); }

// Runs one step whose failure is passed over.
template <class F>
void ignoring(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace vx::mainwin

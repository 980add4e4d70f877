#pragma once
// Number texts of the editors in the decimal comma: "#0.0##" (one to three
// decimals), "#0.###" (up to three) and "0.0000000" (seven).
#include <QString>
#include <optional>

namespace vx::tools {

// At least one integer digit, between minDecimals and maxDecimals decimals
// (trailing zeros past the minimum dropped; no separator when none is left).
QString formatDecimals(double v, int minDecimals, int maxDecimals);

inline QString fmtLabel(double v) { return formatDecimals(v, 1, 3); }   // "#0.0##"
inline QString fmtCoord(double v) { return formatDecimals(v, 0, 3); }   // "#0.###"
inline QString fmt7(double v) { return formatDecimals(v, 7, 7); }       // "0.0000000"

// A text written by the functions above (or typed in the comma notation) read
// back as a number; nullopt when it is not one.
std::optional<double> readBack(const QString& text);

// The value kept as a single-precision number. Written through a volatile
// float, as the compiler may otherwise fold a float cast that is widened again.
double single(double v);

// Rounds a value to seven decimals by writing it with "0.0000000" and reading
// the text back.
double round7(double v);

} // namespace vx::tools

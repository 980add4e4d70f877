#pragma once
// Every number text of the program is read and written here. Nothing here
// depends on the C library's locale.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace vx::num {

// The leading number: the longest leading decimal number with "." as the
// separator (blanks skipped, optional sign, optional exponent E or D),
// 0 when there is none. "7,5" gives 7; " 12abc" gives 12.
double leading(QStringView text);

// The system number: the whole text in the comma notation (blanks around it
// allowed, optional sign, optional exponent). Anything else fails.
std::optional<double> system(QStringView text);

// A Boolean text: a number (0 false, any other true) or one of the words
// True/False/Vrai/Faux (any case). Anything else fails.
std::optional<bool> boolean(QStringView text);

// Whole-number rounding, half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double v);
std::int64_t roundHalfEvenInt(double v);

// Text with exactly `decimals` decimals and the decimal comma ("1,2500000").
QString fixed(double v, int decimals = 7);
// The seven-decimal text used by chart cells and stored outlines.
inline QString text7(double v) { return fixed(v, 7); }
// The number that the seven-decimal text of v reads back as, worked out
// without the text: system(text7(v)) for every finite v ("-0,0000000"
// gives -0); NaN where that text is not a number.
double round7(double v);

// The general text of a number as a field shows it: up to 15 significant
// digits, decimal comma, no trailing zeros, exponent form ("1E-05",
// "1,5E+16") for very small or very large values.
QString general(double v);

// The same text with a decimal point (files written with a point).
QString generalPoint(double v);

// The shortest text in the comma notation that reads back as exactly the
// same number ("0,3", "0,2016666666666667"): a value kept as a number and
// handed on unchanged.
QString exact(double v);

// Boolean as the program writes it ("True"/"False").
inline QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Whole part of a step count (a distance over a step length) with a
// tolerance of 1e-9 steps, so that 0.07 / 0.01 gives 7 and not 6.
std::int64_t floorSteps(double steps);

} // namespace vx::num

#pragma once
// Number readings of the geometry, with the failures the outline routines
// hand to their callers: a text that is not a number, a division by zero.
#include "platform/vxerror.h"

#include <QStringView>

namespace vx::geometry {

// The text read as a number in the comma notation; anything else fails with
// error 13 (an empty text fails too).
double number(QStringView text);
// The same, an empty (or blank) text counting as 0.
double valueOrZero(QStringView text);

// a / b, failing as the routines' callers expect: b = 0 gives error 11
// (division by zero), or error 6 (overflow) when a is 0 too.
double divide(double a, double b);

// Errors with their usual texts.
VxError typeMismatch();
VxError subscriptOutOfRange();

} // namespace vx::geometry

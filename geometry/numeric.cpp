/*
 * Turns unreadable fields and impossible divisions into VxError exceptions, so that a routine can
 * catch one error type around a whole calculation.
 */
#include "numeric.h"

#include "platform/numbers.h"

namespace vx::geometry {

VxError typeMismatch() { return VxError(err::TypeMismatch, QStringLiteral("Type mismatch")); }
VxError subscriptOutOfRange() { return VxError(err::SubscriptRange, QStringLiteral("Subscript out of range")); }

double number(QStringView text) {
    if (auto v = num::system(text)) return *v;
    throw typeMismatch();
}

double valueOrZero(QStringView text) { return text.trimmed().isEmpty() ? 0.0 : number(text); }

double divide(double a, double b) {
    // A divisor of -0.0 compares equal to 0.0, so it fails here too.
    if (b == 0.0) {
        if (a == 0.0) throw VxError(err::Overflow, QStringLiteral("Overflow"));
        throw VxError(err::DivisionByZero, QStringLiteral("Division by zero"));
    }
    return a / b;
}

} // namespace vx::geometry

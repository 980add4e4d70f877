/*
 * Turns field texts into a value with a state, so that reading a bad or empty text succeeds and
 * the failure comes only when a routine asks for the number. The rounding and angle helpers serve
 * the cut routines.
 */
#include "cutfields.h"

#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <cmath>
#include <numbers>

namespace vx::geometry {

FieldNumber FieldNumber::read(QStringView text) {
    FieldNumber f;
    if (const auto v = num::system(text)) {
        f.value_ = *v;
        f.state_ = State::Number;
    } else if (!text.trimmed().isEmpty()) {
        f.state_ = State::Invalid;
    }
    return f;
}

FieldNumber FieldNumber::of(double v) {
    FieldNumber f;
    f.value_ = v;
    f.state_ = State::Number;
    return f;
}

FieldNumber FieldNumber::invalid() {
    FieldNumber f;
    f.state_ = State::Invalid;
    return f;
}

double FieldNumber::number() const {
    if (state_ != State::Number) throw typeMismatch();
    return value_;
}

double FieldNumber::orZero() const { return state_ == State::Empty ? 0.0 : number(); }

bool hasSkin(const WingCutInputs& in, const ProfileChart& chart) { return in.side(chart).skin.number() > 0; }

double rd(double v) {
    // The negated test sends NaN down the text route as well, along with infinities and magnitudes
    // from 1e8 up.
    if (!(std::fabs(v) < 1e8)) return number(num::text7(v));   // large values fail as their text does
    return num::round7(v);
}

double radians(double degrees) { return degrees / 360.0 * 2.0 * std::numbers::pi; }

} // namespace vx::geometry

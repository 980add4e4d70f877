/*
 * Keeps the program's one configuration and one block-defaults record as statics built on first
 * call, and swaps direction entries in the shared pin tables.
 */
#include "config.h"

#include "core/pintables.h"
#include "platform/numbers.h"

#include <cmath>
#include <utility>

namespace vx {

Axe* Config_Machine::axe(int n) {
    switch (n) {
    case 1: return &X1;
    case 2: return &X2;
    case 3: return &Y1;
    case 4: return &Y2;
    default: return nullptr;
    }
}

const Axe* Config_Machine::axe(int n) const { return const_cast<Config_Machine*>(this)->axe(n); }

Config_Machine& config() {
    static Config_Machine c;
    return c;
}

Bloc_Defauts& blocDefauts() {
    static Bloc_Defauts b;
    return b;
}

void Inverse_Sens(int n) {
    const Axe* a = config().axe(n);
    if (!a) return;
    // The direction pin as a whole number; a pin outside the tables changes nothing.
    if (!std::isfinite(a->Sens) || std::fabs(a->Sens) > 1e6) return;
    // The checks above must come first: converting NaN or an out-of-range double to int is
    // undefined.
    const int p = static_cast<int>(num::roundHalfEven(a->Sens));
    if (!drive::pinValide(p)) return;
    auto& t = drive::pins();
    // The entries belong to the pin, not the axis: inverting two axes with the same pin cancels
    // out.
    std::swap(t.Bits_Sens[p], t.Bits_Sens_Inv[p]);
}

} // namespace vx

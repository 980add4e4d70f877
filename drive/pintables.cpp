/*
 * Maps port pins to bits in one shared set of tables, filled on construction and again by
 * Init_Table_Pins, and refuses a pin outside them with a VxError.
 */
#include "pintables.h"

#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <cmath>

namespace vx::drive {

namespace {
void fillForPort(PinTables& t) {
    t.Bits_Pas.fill(0);
    t.Bits_Sens.fill(0);
    t.Bits_Sens_Inv.fill(0);
    for (int p = kPremierPin; p <= kDernierPin; ++p) {
        const auto bit = static_cast<std::uint8_t>(1u << (p - kPremierPin));
        t.Bits_Pas[p] = bit;
        t.Bits_Sens[p] = bit;
        // The reverse direction is the direction bit left at 0.
        t.Bits_Sens_Inv[p] = 0;
    }
}
} // namespace

PinTables::PinTables() { fillForPort(*this); }

PinTables& pins() {
    static PinTables tables;
    return tables;
}

std::uint8_t bitDuPin(const PinTable& table, int p) {
    if (!pinValide(p)) throw VxError(err::SubscriptRange, QStringLiteral("Subscript out of range"));
    return table[p];
}

std::uint8_t bitDuPin(const PinTable& table, double p) {
    // These bounds keep the cast to int in range; the exact test follows the rounding: kDernierPin
    // + 0.4 is accepted, kDernierPin + 0.6 throws.
    if (!std::isfinite(p) || p < kPremierPin - 1 || p > kDernierPin + 1)
        throw VxError(err::SubscriptRange, QStringLiteral("Subscript out of range"));
    return bitDuPin(table, static_cast<int>(num::roundHalfEven(p)));
}

void Init_Table_Pins() { fillForPort(pins()); }

} // namespace vx::drive

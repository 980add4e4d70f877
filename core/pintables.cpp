/*
 * Fills and serves the program's shared pin tables: the first call of pins() builds them for the
 * parallel port, and the Init routines later overwrite that same set in place, so the last one to
 * run decides the entries it writes.
 */
#include "pintables.h"

#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <atomic>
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
    // Tested before rounding, because converting a NaN or a huge value to int is undefined. The
    // bounds 1 to 10 are loose on purpose of rounding: 1.5 rounds to 2 and is accepted, while 9.5
    // rounds to 10 and is refused by the int overload.
    if (!std::isfinite(p) || p < kPremierPin - 1 || p > kDernierPin + 1)
        throw VxError(err::SubscriptRange, QStringLiteral("Subscript out of range"));
    return bitDuPin(table, static_cast<int>(num::roundHalfEven(p)));
}

void Init_Table_Pins() { fillForPort(pins()); }

void Init_Table_Pins_USB() {
    auto& t = pins();
    const int sens[4] = {2, 4, 6, 8};
    const std::uint8_t bitsSens[4] = {128, 32, 8, 2};
    const int pas[4] = {3, 5, 7, 9};
    const std::uint8_t bitsPas[4] = {64, 16, 4, 1};
    for (int i = 0; i < 4; ++i) {
        t.Bits_Sens[sens[i]] = bitsSens[i];
        t.Bits_Sens_Inv[sens[i]] = 0;
        t.Bits_Pas[pas[i]] = bitsPas[i];
    }
}

namespace {
std::atomic<void (*)()> apresUSB{nullptr};
} // namespace

void setApresTablesUSB(void (*hook)()) { apresUSB = hook; }

void apresTablesUSB() {
    // Loaded once, so the pointer tested is the one called even if the hook is replaced meanwhile.
    if (auto hook = apresUSB.load()) hook();
}

} // namespace vx::drive

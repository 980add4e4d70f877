#pragma once
// The pin tables of the drive: for each parallel-port data pin p from 2 to 9,
// the step bit of the axis whose step pin is p (Bits_Pas), and the direction
// bit of the axis whose direction pin is p, for the forward sense (Bits_Sens)
// and for the reverse sense (Bits_Sens_Inv). The drive combines these bits
// into the direction and step bytes of every step it sends.
//
// The tables always have their entries 2 to 9 (they start filled for the
// parallel port); entries 0 and 1 exist only so that the tables are indexed
// by pin number, and stay 0.
#include <array>
#include <cstdint>

namespace vx::drive {

constexpr int kPremierPin = 2;
constexpr int kDernierPin = 9;

using PinTable = std::array<std::uint8_t, kDernierPin + 1>;

struct PinTables {
    PinTable Bits_Pas{};
    PinTable Bits_Sens{};
    PinTable Bits_Sens_Inv{};
    PinTables();
};

// The program's one set of pin tables.
PinTables& pins();

// True for a data pin 2 to 9.
inline bool pinValide(int p) { return p >= kPremierPin && p <= kDernierPin; }

// The entry of a table for pin p; throws vx::VxError 9 (subscript out of
// range) for a pin outside 2 to 9.
std::uint8_t bitDuPin(const PinTable& table, int p);
// The same for a pin held as a number (rounded half to even first).
std::uint8_t bitDuPin(const PinTable& table, double p);

// Fills the three tables for the parallel port: for every pin p from 2 to 9,
// Bits_Pas(p) = Bits_Sens(p) = 2^(p-2) and Bits_Sens_Inv(p) = 0.
void Init_Table_Pins();

// Fills the entries of the USB board's pins: direction pins 2, 4, 6, 8 get
// the board's bits 128, 32, 8, 2 (none for the reverse sense) and step pins
// 3, 5, 7, 9 the bits 64, 16, 4, 1. The other entries stay as they are.
void Init_Table_Pins_USB();

// Called after Init_Table_Pins_USB by the configuration display, so that the
// drive can clear what it keeps for the board's pins. Set by the drive.
void setApresTablesUSB(void (*hook)());
void apresTablesUSB();

} // namespace vx::drive

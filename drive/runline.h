#pragma once
// Lines of the run file ("DECOUPE.DPC"), one run of identical steps each:
//   count-direction;step*heat:labels !comment
// Every field is found by the first occurrence of its separator. A run file
// is read and checked whole before anything moves: a line that breaks the
// grammar, or whose count no move of this machine can hold, is malformed.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vx::drive {

struct Ligne_Bloc_Pas {
    double count = 0;               // steps of the run
    std::uint8_t direction = 0;     // direction byte
    std::uint8_t step = 0;          // step byte
    double heat = 0;                // heat value, rounded half to even
    std::optional<QString> labels;  // the text after the first ":" (none without one)
};

// Reads one run line: the count before the first "-" (a number), the
// direction byte up to the first ";" and the step byte up to the first "*"
// (digits, 0 to 255), the heat value up to the first ":" after it (a number;
// the whole rest when there is no ":"). nullopt when any of them is missing
// or unreadable.
std::optional<Ligne_Bloc_Pas> lireLigneBloc(const QString& line);

// The most steps a run of this step byte can hold on this machine
// (Config_Machine and the step pins of the pin tables): for each axis whose
// step bit is in the byte, the machine's length (X axes) or height (Y axes)
// over the axis's step length, in whole steps; the smallest of these. A byte
// that steps no axis takes the largest of the four axes. An axis without a
// step length above 0 holds no step.
std::int64_t pasMaxLigne(std::uint8_t step);

// The lines of a run file, checked before anything moves: the runs in file
// order (blank lines skipped) and the malformed lines, each with its number
// (from 1) and its text. A line is malformed when it does not read, or when
// its count (rounded up, as the drive sends it) is more than pasMaxLigne of
// its step byte.
struct LignesBloc {
    std::vector<Ligne_Bloc_Pas> runs;
    std::vector<std::pair<int, QString>> malformed;
};
LignesBloc lireLignesBloc(const QStringList& lines);

} // namespace vx::drive

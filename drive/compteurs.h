#pragma once
// The position gauge as the drive uses it: Maj_Compteurs as the step hook of
// the stepping loops, and what a software limit does to a running motion
// (the outputs made safe at once, its message shown once the motion ended).
namespace vx::drive {

// Installs the gauge's Maj_Compteurs as the drive's step hook and fills the
// gauge's hooks (a motion running, the outputs made safe). Call once at
// start, after installeSortiesMachine (the program's main does), or in tests.
void installeJauge();

} // namespace vx::drive

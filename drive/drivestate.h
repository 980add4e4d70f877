#pragma once
// The drive's shared state: what the windows tell the motion loops (live
// inputs), what the loops publish for the windows (display), the module
// state of the outputs (the board's report, the lost-step memory) and the
// small services every loop uses (the output lock, failure reports, posting
// to the window thread).
#include "platform/machineio.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace vx::drive {

// Set by the windows, read by the motion loops at every pass.
struct DriveInputs {
    std::atomic<bool> gaugeVisible{false};     // the position gauge "TEST_Avance" is shown
    std::atomic<int> simSpeedValue{5};         // BLOC.HScroll8: the simulation's speed slider
    std::atomic<int> simSpeedMax{10};
    std::atomic<bool> configVisible{false};    // FrmConfig is shown
    std::atomic<double> configIndice{5};       // FrmConfig.Indice read as a number (0 when it holds none)
    std::atomic<bool> heatTestRunning{false};  // FrmConfig.Command4(1) (the heat test's stop button) is shown
    std::atomic<bool> scriptVisible{false};    // the script form "SAP" is shown
};
DriveInputs& inputs();

// Published by the loops for the windows, which read it at display rate.
struct DriveDisplay {
    std::atomic<int> outputBits{0};          // direction Or step of the last pass (the bit lamps)
    std::atomic<std::int64_t> stepsSent{0};  // steps output or simulated since the program started
    std::atomic<bool> motionRunning{false};
    std::atomic<int> heatByte{0};            // byte 2 of the board's last report
    std::atomic<std::uint64_t> moteursCoupes{0}; // grows at every Moteurs_Off (the lamps' Affiche_Leds)
};
DriveDisplay& display();

// The board's masks in byte 2 of its report: heat 16 and 128, motors 32
// (kept apart from the configured port pins).
constexpr int kPinChauffeUSB = 16;
constexpr int kMasqueChauffeUSB = 128;
constexpr int kChauffeUSB = kPinChauffeUSB | kMasqueChauffeUSB;  // both heat bits, 144
constexpr int kPinMoteurUSB = 32;
// Byte 3 of the motor on and off reports: no direction, no step.
constexpr std::uint8_t kEtatUSBPas = 0;
constexpr std::size_t kLongueurRapportUSB = 65;  // report id + 64 bytes

// Module state of the outputs.
struct DriveState {
    // The board's output report: byte 0 report id, 1 command (17 set
    // outputs, 34 read inputs), 2 heat and motors, 3 directions and steps.
    std::vector<std::uint8_t> Buffer_USB = std::vector<std::uint8_t>(kLongueurRapportUSB, 0);
    double Niveau_Chauffe_Pas = 0;     // heat value of the steps being sent
    QString Dernier_Sens[2];           // last direction of X1 ("X1A"/"X1R") and X2
};
DriveState& state();

// Clears the step byte of the board's report (under the output lock).
void effaceRapportPas();

// Every output sequence (a register read-modify-write, a report) is made
// under this lock, so that the window thread and the motion thread never
// interleave their writes.
std::recursive_mutex& outputLock();

// The register bit of a connector pin, as the helper library's Bit_Equiv.
using io::bitEquiv;

// The control-register value that switches the motors off: the base value 11
// with the motor-enable bit set and the heat bit cleared, whatever pins the
// configuration names (the heat bit wins when both pins share a bit).
std::uint8_t controleMoteursOff();

// Precomputes what the last gasp (platform/lastgasp.h) writes when a signal
// or a crash ends the program: data 0, the control value controleMoteursOff()
// of the configured pins, and the board's report with heat, motors,
// directions and steps off (0, 17, 0, 0).
void prepareLastGasp();

// Opens the installed parallel port at vx::g().Port_LPT when it is closed or
// at another address, and the installed board while it is plugged in but
// closed (no effect on other backends). Both refresh the last gasp's values
// first, so that they follow the pins of every move.
void preparePort();
void prepareBoard();

// Shows an output failure to the user, once: the same text is not shown
// again until forgetFailures() (a move that went through, a board plugged or
// unplugged). Nothing is shown once the last gasp has cut the outputs (the
// program is ending). Safe to call from any thread.
void reportFailure(const QString& text);
// Grows by one at every output failure met (shown or not).
std::uint64_t failuresSeen();
void forgetFailures();
// The text of a port or board failure, from the backend's own error when it has one.
QString portFailureText();
QString boardFailureText();

// Runs `fn` on the window thread (at once when called there or when there is
// no application object), without waiting for it.
void toUi(std::function<void()> fn);

// Hooks filled by the other parts of the program.
struct DriveHooks {
    // Maj_Compteurs: called once for every step output or simulated, with its labels.
    std::function<void(const QString& labels)> countStep;
};
DriveHooks& hooks();

// Step count of a distance over a step length, rounded up with a tolerance
// of 1e-9 steps (2.5 gives 3, 7.000000000001 gives 7).
std::int64_t ceilSteps(double steps);

} // namespace vx::drive

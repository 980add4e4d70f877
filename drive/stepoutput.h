#pragma once
// The one sink of every motion: steps, directions, heat modulation and motor
// power reach the parallel port or the USB board here. The loops are plain
// functions over the installed outputs (vx::io::port(), board(), clock()),
// the cut settings (reglage()) and the stop flag vx::g().Flag_Stop; in the
// program they run on the motion thread (motion.h), in tests inline on the
// recording fake with a fake clock.
//
// Return values: true when every step was sent (or simulated); false when the
// move was stopped or an output failed. A failed output stops the move
// (Flag_Stop := 1), makes what can be reached safe and is reported once.
#include <QString>
#include <cstdint>
#include <optional>

namespace vx::drive {

// Sends `count` steps (rounded up for real output, down for a simulation; 0
// or less sends nothing) with one direction byte and one step byte. `mode` 0
// drives the machine, any other value simulates (nothing is written). `heat`
// is the line's heat value: the wire is heated at the heat percentage minus
// it. `labels` go to the position counters with every step.
bool Envoi_Pas(double count, std::uint8_t direction, std::uint8_t step, int mode, double heat,
               const std::optional<QString>& labels = std::nullopt);

// The port and board stepping loops.
bool Envoi_Pas_LPT(double count, std::uint8_t direction, std::uint8_t step, int mode, double heat,
                   const std::optional<QString>& labels = std::nullopt);
bool Envoi_Pas_USB(double count, std::uint8_t direction, std::uint8_t step, int mode, double heat,
                   const std::optional<QString>& labels = std::nullopt);

// The lost-step take-up before a move, when X_Perdus > 0: for each X axis
// whose direction reverses, X_Perdus / its mm per step steps of that axis in
// its new direction, not counted on the position gauge.
bool Compense_Pas_Perdus(const std::optional<QString>& labels, int mode, double heat);

// Motor power and the STOP buttons' colour.
bool Moteurs_On();
void Moteurs_Off();

// The board's pin tables and masks (the port tables come from Init_Table_Pins).
void Init_Pins_USB();
// The port tables rebuilt from the configuration: Init_Table_Pins, then the
// configuration shown again on the configuration form's model, which applies
// the stored direction inversions.
void Reconstruit_Tables_Port();

// Non-zero when the caller, running on the window thread, should give the
// event loop a turn; 0 on the motion thread, whose window keeps its own loop.
long Evenements_En_Attente();

// The stepping loops wait like a real-time program: each pass works out the
// next event (the next step on the ideal time line of the move, the next
// edge of the heat modulation, the next look at STOP and the display at most
// kScrutationNs later), sleeps to the margin before it and watches the clock
// for the rest. The margin is the sleep's wake-up lateness that the machine
// needs covered (step_timing_bench reports it).
constexpr std::int64_t kScrutationNs = 1000000;
constexpr std::int64_t kMargeReveilNs = 100000;
void setMargeReveilNs(std::int64_t ns);
std::int64_t margeReveilNs();

// The step period in seconds at the present feed: 1000 x X1_mm / (feed x D),
// D = 750 on the port, on the board 600 while the gauge is shown, else 1000.
double periodeDuPas(bool board, std::int64_t count);
// Its D.
double diviseurDuPas(bool board);

// Colours of the STOP buttons.
constexpr qint64 kJaune = 0x0000FFFF;
constexpr qint64 kFaceBouton = 0x8000000F;

} // namespace vx::drive

namespace vx::drive {
// The outputs made safe, without waiting for anything: heat request off, on
// the port the data lines 0 and the control register at controleMoteursOff(),
// on the board a report with heat, motors, directions and steps off. Only the
// outputs that are open are written; failures are ignored.
void sortiesSures();

// The small steps that the stepping and heat loops share.
namespace boucle {
// Seconds of a span of the clock, at its count per second (Frequence_QPC).
double secondes(std::int64_t ns);
// Gives the event loop a turn when the loop runs on the window thread.
void ceder();
// True once the stop flag is raised.
bool arret();
// An output failed during a loop: the loop stops (Flag_Stop := 1), what can
// be reached is made safe and the user is told (once). Returns false.
bool echec(const QString& text);
} // namespace boucle
} // namespace vx::drive

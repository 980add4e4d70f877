#pragma once
// The positioning moves: all four axes to absolute gauge positions
// (Aller_Position), the X carriages lined up with the sweep before a cut and
// brought back after it (Rattrapage_Fleche), the wire to the start point of a
// cut (Positionner_Depart), and the gauge's return to the origin. They read
// the position from the gauge (vx::jauge()) and the block form through a
// CutEnvironment, and send every step through Envoi_Pas (run mode
// Mode_Decoupe, heat value 0), which moves the gauge.
//
// A text that does not read as a number, or an axis whose mm per step is 0,
// throws vx::VxError naming what failed; run as a motion, the move then stops
// in the safe state and the error is shown.
#include <QString>

namespace vx::drive {

class CutEnvironment;

// All four axes to the given gauge positions (mm). Writes 0 to the port's
// control register first (real output only). A stop raised earlier in the
// same motion stands: the move is then not made. Flag_Stop is 1 afterwards
// when the move was stopped, else as it was (0).
void Aller_Position(double x1, double x2, double y1, double y2);

// The sweep catch-up: phase 0 before a cut, any other phase after it.
void Rattrapage_Fleche(int phase, CutEnvironment& env);

// The steps Rattrapage_Fleche(phase) would send, followed on a planned path
// instead of the machine (the travel check before a cut).
class Trajet;
void planRattrapage(int phase, CutEnvironment& env, Trajet& t);

// The wire to the start point of a cut: both X carriages to the nearer
// trailing-edge line (or to the block offset, when `flag` is 0 and it is
// smaller), Y1 and Y2 to the bottom lines of the two machine sides.
void Positionner_Depart(int flag, CutEnvironment& env);

// The gauge's "Ret 0rigine" as a motion body: motors on, all four axes to 0,
// motors and heat off.
void Retour_Origine();

// The whole "Ret 0rigine" command of the gauge: the block form's state
// "Pos" (while the block form is open, else "0"), the stop flag cleared,
// the return as a motion,
// then the block form's state "0" and the live display's redraw. False when
// another motion runs (the command then only stops it).
bool Command2_Click_Jauge();

// A gauge position read in full (the comma notation); throws vx::VxError 13
// naming the counter when its text is not a number.
double positionJauge(int i);

} // namespace vx::drive

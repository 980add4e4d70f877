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
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx::drive {

class CutEnvironment;
class Trajet;

// A move of the positioning planned in whole steps, as the port gets it:
// the signed steps of each gauge axis (0 X1, 1 X2, 2 Y1, 3 Y2) and the way
// they are sent. `statut`, when set, is shown on the status line first.
struct MouvementPlan {
    enum class Sorte {
        Position,     // every axis its own count, in chunks that keep them arriving together
        Chariot,      // one X carriage (its gauge label; the motors' side may swap its pins)
        DeuxChariots  // both X carriages by one count
    };
    Sorte sorte = Sorte::Position;
    std::array<std::int64_t, 4> pas{};
    std::optional<QString> statut;

    bool vide() const;
    // The steps the stepping loops output for it (a chunk of several axes
    // is one step of the loop).
    std::int64_t pasEnvoyes() const;
};

// The chunks of a move to a position from its whole counts: while X1 moves
// the chunk is the smallest count left, once X1 has arrived at most 999
// steps; each chunk with the axes (bits 0..3) that step in it.
struct Tranche {
    std::int64_t pas;
    unsigned axes;
};
std::vector<Tranche> tranches(const std::array<std::int64_t, 4>& pas);

// The move of all four axes to positions (mm, the gauge's frame), planned
// from the path `t`, which follows it.
MouvementPlan planAller(Trajet& t, const std::array<double, 4>& cibles);

// The sweep catch-up planned on `t`: before a cut (phase 0: the catch-up,
// then in an assisted cut the advance to the trailing edge), or after one
// as a move of its own (phase 1: back by the trailing edge's X, or 5 mm in
// a free cut, then the carriages lined up).
std::vector<MouvementPlan> planRattrapage(int phase, CutEnvironment& env, Trajet& t);

// Aller_Position's first write: 0 into the port's control register (real
// output only, whichever output is in use; a port that is not there is no
// failure here).
void controleAZero();

// Sends a planned move, its status first; nothing is sent for a move
// without steps. False when it was stopped or an output failed.
bool envoieMouvement(const MouvementPlan& m);

// All four axes to the given gauge positions (mm). Writes 0 to the port's
// control register first (real output only). A stop raised earlier in the
// same motion stands: the move is then not made. Flag_Stop is 1 afterwards
// when the move was stopped, else as it was (0).
void Aller_Position(double x1, double x2, double y1, double y2);

// The sweep catch-up: phase 0 before a cut, any other phase after it.
void Rattrapage_Fleche(int phase, CutEnvironment& env);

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

#pragma once
// The manual moves of the wire outside a cut: a straight move of one axis, or
// of the same axis on both sides (Deplacement_Axe); a sloped move of one
// side's carriage along X and Y at once (Deplacement_Pente); the main
// window's eight slope buttons (Deplacement_Direction). They build the
// direction and step bytes from the pin tables and always drive the real
// outputs (mode 0), through Envoi_Pas, which moves the position gauge.
//
// They run as motions (lanceMouvement): on the motion thread in the program,
// inline in tests and the probe; whichever way a motion ends, the machine is
// left safe (heat and motors off).
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx {
struct Axe;
}

namespace vx::drive {

// The panel's settings that a manual move uses, as the main window holds
// them when the move is asked for: the two jog distances (texts), the slope
// in degrees, "Synchroniser" and "Guillotine".
struct ReglageJog {
    QString Text12 = QStringLiteral("10");  // left (side 1) distance, mm
    QString Text13 = QStringLiteral("10");  // right (side 2) distance, mm
    double Pente = 5;                       // slope of the angled moves, degrees
    bool Check10 = false;                   // "Synchroniser"
    bool Check11 = false;                   // "Guillotine"
};

// A jog distance text as a number: the text in the comma notation, an empty
// text 0. Throws vx::VxError 13 naming the field (`champ`) for a text that
// is not a number.
double distanceJog(const QString& text, const QString& champ);
// The caption of the main window's jog distance field of the left axis
// (`gauche`) or the right one, in the current language.
QString champJog(bool gauche);

// A straight move: code 0 Y1 down, 1 X1 forward, 2 X1 back, 3 Y1 up, 4 Y2
// down, 5 X2 forward, 6 X2 back, 7 Y2 up; d1 for the side 1 codes, d2 for the
// side 2 codes, in mm. `synchronise` 1 moves the same axis of the other side
// the same number of steps. The count is the distance over the row's own mm
// per step, unrounded. Motors on before, off after (and the heat off when
// the move was stopped). A code outside 0 to 7 moves nothing.
void Deplacement_Axe(int code, double d1, double d2, int synchronise);

// A sloped move: codes 2, 9, 8, 1 of side 1 (forward-up, back-up,
// forward-down, back-down) and 6, 11, 10, 5 of side 2. X runs over the
// distance, Y over the distance times the sine of `angle` (degrees); each
// count is rounded half to even, and the minor axis's steps are spread over
// the major axis's, its first step with the first one. Each step is sent
// alone. A count above 32767 moves nothing and says so (vx::VxError 6).
// Motors on before; a stop ends it with heat and motors off; at the normal
// end the motors stay on (the caller's motion then makes the machine safe).
void Deplacement_Pente(int code, double angle, double d1, double d2, int synchronise);

// The sloped move of the main window's slope button `option` (0 to 7: codes
// 2, 9, 8, 1, 6, 11, 10, 5), with the panel's slope, distances and
// "Synchroniser"; any other option does nothing.
void Deplacement_Direction(int option, const ReglageJog& r);

// The sloped move code of a slope button, or 0 for an option outside 0 to 7.
int codePente(int option);

// Starts a motion of the manual moves, on the motion thread, or inline while
// mouvementsEnLigne(true) (tests, the probe). False, and nothing starts,
// while another motion runs. `fin`, when given, runs on the window thread
// once the motion has ended and the machine is safe.
bool lanceMouvement(std::function<void()> corps, std::function<void()> fin = {});
void mouvementsEnLigne(bool enLigne);
// True while a motion runs (on the motion thread or inline).
bool mouvementEnCours();

// Every Envoi_Pas call of the manual and positioning moves goes through
// here: the trace hook sees it first, then the steps are sent, unless the
// stop flag is already raised (a move asked after a stop sends nothing).
// Returns false when the move was stopped or an output failed.
bool envoi(double count, std::uint8_t direction, std::uint8_t step, int mode, const QString& labels);

struct MouvementHooks {
    // Sees every Envoi_Pas call of these moves: count, direction byte, step byte, labels.
    std::function<void(double, std::uint8_t, std::uint8_t, const QString&)> envoi;
};
MouvementHooks& mouvementHooks();

// The axes of the manual and positioning moves by index: 0 X1, 1 X2, 2 Y1,
// 3 Y2 (any other index Y2), in the configuration.
const vx::Axe& axeN(int i);

// The step count of a distance over an axis's mm per step, unrounded;
// throws vx::VxError 11 naming the axis when its mm per step is 0.
double pasDe(double distance, double mm, const QString& axe);

// The helper library's word removal: the text without the first occurrence
// of `mot` and the one character after it; unchanged when `mot` is not in
// it; empty when the text, blanks trimmed, is no longer than `mot`.
QString Out_Chaine(const QString& texte, const QString& mot);

} // namespace vx::drive

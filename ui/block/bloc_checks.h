#pragma once
// The fit checks of the block form: they keep the wing inside the block and
// the block and the four wire ends inside the machine, silently, by moving
// the wing or the block by the largest overshoot they find, then recompute
// the placement and redraw the active view. Boxes and computed fields are
// read leniently (their integer part) unless a routine says otherwise.
//
// While a routine writes a box it holds the box's guard, so that the box's
// own change rule stays quiet for that write.
#include <QString>
#include <optional>

namespace vx::bloc {

// One candidate of the signed correction c: a value v above `haut` gives
// haut - v, a value below `bas` gives |bas - v|; a candidate replaces c only
// when it is larger in size, so the largest overshoot wins.
double Correction(double c, double v, double haut, double bas);

// c corrected by X_BA_CoteW, X_BdF_Cote0 and X_BdF_CoteW against 0 and the
// machine length (X_BA_Cote0 is not among them).
double Depassement_Longueur(double c);
// c corrected by Y_Haut_Cote0, Y_Haut_CoteW, Y_Bas_Cote0 and Y_Bas_CoteW
// against 0 and the machine height.
double Depassement_Hauteur(double c);

// Keeps the wing inside the block along x (moves Marge_a_Vide, Text8).
void Verif_Aile_Dessus();
// Keeps the wing inside the block in height (moves Marge_Haute, Text18).
void Verif_Aile_Face();
// Keeps the block and the wire ends inside the machine length, the wing
// moving with the block (Marge_Inferieure, Text12, and Marge_a_Vide, Text8).
// `ecart` is the wing's offset in the block before the change (Marge_a_Vide
// - Marge_Inferieure); by default the module values on entry give it. While
// the form fills, only the first correction applies.
void Verif_Bloc_Dessus(std::optional<double> ecart = std::nullopt);
// Keeps the block and the wire ends inside the machine height, the wing
// moving with the block (Marge_Basse, Text26, and Marge_Haute, Text18).
void Verif_Bloc_Face(std::optional<double> ecart = std::nullopt);

// The block length to use: the machine length when Text11 exceeds it (and
// Text11 shows it), else the panel's extent along x when Text11 is shorter,
// else Text11's own text; never less than the root chord (then the chord's
// text). The caller writes the result into Text11.
QString Longueur_Bloc_Mini();
// The block height to use: the machine height when Text5 exceeds it, else at
// least the wing's top over the block's bottom and at least the root
// thickness (Text5 shows a raised height); a whole number.
double Hauteur_Bloc_Mini();

// Centres the block across the machine: (Text3 - Text4) / 2 into Text1, then
// Verif_Bloc_Dessus.
void Centrer_Bloc();

// "Ajustement auto": sizes and places the block around the wing with fixed
// clearances (the form's state "9" meanwhile). Every box it writes runs the
// box's change rule before the next step reads the placement; at the end the
// state is "0" and every guard tag "0".
void Ajustement_Auto();

} // namespace vx::bloc

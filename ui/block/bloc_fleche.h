#pragma once
// Applying a sweep typed into the block form's sweep box: pass after pass the
// sweep is corrected until the tip section lies inside the block along x and
// the four wire ends lie inside the machine length; a sweep that cannot be
// brought into range gives way to the earlier one, and the wing is moved.
#include <optional>

namespace vx::bloc {

// What one pass sees: the placement's x fields, the chords, span and sweep,
// and the sizes of machine and block.
struct EtatFleche {
    bool gauche = false;
    double fleche = 0;   // s, the sweep in force
    double r = 0, t = 0, L = 0;
    double W = 0;        // machine width
    double Bloc_Largeur = 0;
    double Marge_Gauche = 0, Marge_a_Vide = 0, Marge_Inferieure = 0, Bloc_Longueur = 0, Machine_Longueur = 0;
    double X_BA_Cote0 = 0, X_BA_CoteW = 0, X_BdF_Cote0 = 0, X_BdF_CoteW = 0;
    double X_BdF_Panneau0 = 0, X_BA_Panneau0 = 0, X_BdF_PanneauW = 0, X_BA_PanneauW = 0;
};

// The correction of one pass: the first check (1 to 12) that holds, and the
// new sweep it gives, or for the stepping checks (a left wing's 6 and 11)
// the direction of the steps (-1 or +1). A check whose value would divide
// by zero (a panel end or the block at a side plane) is passed over.
struct CorrectionFleche {
    int ligne = 0;
    double fleche = 0;
    int pas = 0;         // 0: a direct value; -1 or +1: steps of the sweep box
};
std::optional<CorrectionFleche> Correction_Fleche(const EtatFleche& e);

// The passes stop after this many, whatever is left to correct.
constexpr int kPassesFleche = 50;

// Applies the sweep of the box zFleche (the box's change rule calls it when
// the form does not fill and the box is not guarded): passes of Calcul_Dessus and corrections, at most
// kPassesFleche, fewer when a stop is raised while they run (Flag_Stop going
// from 0 to 1); then, when a wire end is still outside the machine length,
// the sweep of the last pass's start comes back and Verif_Aile_Dessus moves
// the wing. Fleche_Aile takes the box's value, and the active view is
// redrawn. Flag_Stop is left as it is. The box is guarded meanwhile.
void Applique_Fleche();

} // namespace vx::bloc

#pragma once
// The placement geometry of the block form as plain functions over numbers:
// where the wire ends must be at the machine's two side planes (z = 0 and
// z = W) so that the wire follows the panel's leading and trailing edges
// (top view) and its bottom and top lines (front view).
//
// The panel is centred in the block's width: zA = Marge_Gauche +
// (Bloc_Largeur - span) / 2 is the panel end nearest side 0, zB = zA + span.
// A right wing has its root at zA and its tip at zB; a left wing the reverse.
//
// A span of 0 cannot place a panel: both functions then throw vx::VxError
// (division by zero) and compute nothing.
namespace vx::bloc {

// Top view. Lengths in mm; chords and sweep as the caller read them.
struct EntreesDessus {
    double fleche = 0;          // s: tip leading edge behind the root leading edge
    double cordeEmplanture = 0; // r
    double cordeSaumon = 0;     // t
    double envergure = 0;       // L, the span
    double Marge_Gauche = 0;
    double Bloc_Largeur = 0;
    double Marge_a_Vide = 0;    // x of the root trailing edge
    double largeurMachine = 0;  // W
    bool gauche = false;        // left wing
};

struct Dessus {
    double X_BA_Cote0 = 0, X_BA_CoteW = 0, X_BdF_Cote0 = 0, X_BdF_CoteW = 0;
    double X_BdF_Panneau0 = 0, X_BA_Panneau0 = 0, X_BdF_PanneauW = 0, X_BA_PanneauW = 0;
};

// Each edge is the straight line through its root point and its tip point,
// extended to both side planes. A panel end's leading edge is its trailing
// edge as the field's text reads back, plus the chord of that end.
Dessus calculDessus(const EntreesDessus& e);

// Front view.
struct EntreesFace {
    double angle = 0;           // a = -dihedral in radians, already rounded to seven decimals
    double Marge_Haute = 0;     // the root section's bottom height
    double Marge_Gauche = 0;
    double Bloc_Largeur = 0;
    double envergure = 0;
    double largeurMachine = 0;  // W
    double epaisseurDebut = 0;  // thickness of the section at zA (tip for a left wing)
    double epaisseurFin = 0;    // thickness of the section at zB (root for a left wing)
    bool gauche = false;
};

struct Face {
    double Y_Bas_Debut = 0, Y_Haut_Debut = 0, Y_Bas_Fin = 0, Y_Haut_Fin = 0;
    double Y_Fin_Entier = 0;
    double Y_Bas_Cote0 = 0, Y_Bas_CoteW = 0, Y_Haut_Cote0 = 0, Y_Haut_CoteW = 0;
};

// The angle of a dihedral in degrees as the front view uses it: -d * pi / 180
// written with seven decimals and read back.
double angleDiedre(double degres, double pi);

// The tip section's bottom lies span x tan(dihedral) above the root
// section's bottom, whatever the wing side, so that the line through both
// panel ends, which the wire ends continue to the side planes, rises at the
// dihedral itself. The side-plane heights are taken at z = 0 and z = W, the
// planes of the wire ends.
Face calculFace(const EntreesFace& e);

} // namespace vx::bloc

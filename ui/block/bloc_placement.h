#pragma once
// The placement routines of the block form over its model "BLOC" and the
// main window's model "Main": each reads its inputs as the form reads them
// (some texts leniently, some strictly), runs the plain geometry of
// placement.h and writes the results into the hidden boxes in the general
// number text.
//
// Readings: the lenient reading is the leading number written with a
// decimal point (a comma ends it, so "100,6" reads 100); the strict reading
// is the whole text in the comma notation and fails on anything else.
//
// A routine that fails (a text read strictly that is not a number, a span of
// 0) throws vx::VxError to its caller before it writes anything.
#include <QString>
#include <functional>

namespace vx::bloc {

// Top view: the four edge lines at the side planes and the panel ends along
// x. Sets Fleche_Aile to the sweep box read leniently and Etat_Placement to
// "1"; returns 1. Chords leniently from Main's Text2 and Text3, the span
// strictly from Main's Text17, Marge_Gauche, Bloc_Largeur and Marge_a_Vide
// from their module values, W strictly from Text3.
int Calcul_Dessus();

// Front view: the wing's bottom and top at both panel ends, Y_Fin_Entier and
// the bottom and top lines at the side planes. The dihedral strictly from
// Text17, zA and zB strictly from Text1, Text4 and Main's Text17, the
// thicknesses strictly (right wing: root Main's Text1, tip Text9; left wing:
// root Text7, tip Main's Text4), W strictly from Text3, Marge_Haute from its
// module value. Sets Etat_Placement to "1"; returns 1.
int Calcul_Face();

// Applies the dihedral typed into Text17: nothing while the form fills
// (state "1"). The front view is recomputed; the dihedral is kept only when
// the wing stays inside the block (its top at least half the root thickness
// below the block's top) and every side-plane height lies within 0 and the
// machine height. Kept: Diedre_Precedent takes it with one decimal and the
// main window's Text27 the box's text. Refused: the box takes
// Diedre_Precedent back (written under its guard) and the front view,
// Diedre_Precedent and Main's Text27 follow the restored value. Diedre_Aile
// then follows the box, and the active view is redrawn. Flag_Stop is left
// as it is: a STOP raised meanwhile stands.
void Applique_Diedre();

// Redraws the block form's active 2D view: the hook the views install
// (nothing until then).
void Trace_Vue_Active();
void setTraceVueActive(std::function<void()> hook);

// The copy an activation of the form makes from the main window and the
// module values: the block start's upper bound (Text12's maximum), the
// thicknesses, machine width ("1000" for a width of 0), span, alignment,
// block length and width, washout and dihedral re-formatted as numbers,
// sweep, the margins, the wing side (Option1 by Cote_Aile) and the block
// height. A step that fails is skipped. The caller holds the form's state
// "1" meanwhile.
void Copie_Activation();

// The module value that a box feeds takes the box's text: Text1
// Marge_Gauche, Text12 Marge_Inferieure, Text8 Marge_a_Vide, Text26
// Marge_Basse, Text18 Marge_Haute (leniently); Text4 Bloc_Largeur, Text11
// Bloc_Longueur, Text5 Bloc_Hauteur (strictly); zFleche Fleche_Aile
// (leniently), Text17 Diedre_Aile (strictly). Other boxes feed none.
void Suit_Module(const QString& controlName);

} // namespace vx::bloc

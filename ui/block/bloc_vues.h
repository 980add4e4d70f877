#pragma once
// The block form's 2D views as logic over its model "BLOC", the main
// window's model "Main" and the profile charts, without any widget:
//
// - the grids of the top view (Trace_Vue_Dessus), the front view
//   (Trace_Vue_Face) and the section view (Trace_Profils_Bloc), each built by
//   a plain function from numbers and handed whole to its chart
//   (bloc_graphique.h);
// - the redraw of the active view (installed behind Trace_Vue_Active of
//   bloc_placement.h by installeVues());
// - the controls that act on the charts: "Basc" (Command8), "Points On / Off"
//   (Check2), "1/2 Panneaux" (Check1), the zoom buttons Loupe(0) and
//   Loupe(1), the double click and the value tool tips.
//
// Boxes are read as numbers in the comma notation; a text that is not one
// reads as the number it begins with (0 when none).
#include "bloc_graphique.h"
#include "geometry/pointtable.h"

#include <QString>
#include <functional>
#include <optional>

namespace vx {
class FormModel;
}

namespace vx::bloc {

// ---- Top view ------------------------------------------------------------------

struct EntreesVueDessus {
    double W = 0;    // machine width (Text3)
    double L = 0;    // machine travel along the cut axis (Machine_Longueur)
    double m = 0;    // block distance from machine side 0 (Text1)
    double bw = 0;   // block width (Text4)
    double bl = 0;   // block length (Text11)
    double s = 0;    // panel width (Text10)
    double B0 = 0;   // block start on the cut axis (Text12)
    double X_BA_Cote0 = 0, X_BA_CoteW = 0, X_BdF_Cote0 = 0, X_BdF_CoteW = 0;
    double X_BdF_Panneau0 = 0, X_BA_Panneau0 = 0, X_BdF_PanneauW = 0, X_BA_PanneauW = 0;
};
// Five rows: the panel's plan outline, the block, the leading-edge and
// trailing-edge wire lines, the two machine sides.
PointTable grilleVueDessus(const EntreesVueDessus& e);
EntreesVueDessus lisVueDessus();

// ---- Front view ----------------------------------------------------------------

struct EntreesVueFace {
    double W = 0, H = 0;      // machine width (Text3) and height (Machine_Hauteur)
    double m = 0, bw = 0, bh = 0, s = 0;
    double Bz = 0;            // block bottom (Text26)
    double Wz = 0;            // wing bottom (Text18)
    double er = 0, et = 0;    // root and tip thickness (Text7, Text9)
    double d = 0;             // dihedral in degrees (Text17)
    bool gauche = false;      // left wing
    double Y_Haut_Cote0 = 0, Y_Haut_CoteW = 0, Y_Bas_Cote0 = 0, Y_Bas_CoteW = 0;
};
struct VueFace {
    PointTable grille;
    double Yr = 0;            // the rotated panel end's bottom height
};
// Twenty rows: towers and base, the block, the panel with the dihedral, the
// upper and lower wire lines; series 6 empty. The towers stand at X 0 to 10
// and W to W + 10, so everything between them is drawn 10 mm to the right
// of its machine position. The rotated end lies span x tan(dihedral) above
// the wing bottom (the height the placement gives that end).
VueFace grilleVueFace(const EntreesVueFace& e);
EntreesVueFace lisVueFace();

// ---- Section view --------------------------------------------------------------

struct EntreesProfils {
    PointTable racine;        // the root chart's grid (columns 1 X, 2 Y)
    PointTable saumon;        // the tip chart's grid
    double cr = 0, ct = 0, er = 0, et = 0;
    double minY = 0, maxY = 0;   // extents of the root chart
    double bl = 0, bh = 0, B0 = 0, Bz = 0, Wz = 0;
    double Yf = 0;            // Y_Fin_Entier
    double TEr = 0, TEt = 0;  // trailing edges of the root end and the tip end on the cut axis
};
// The grid with the block's cross-section only (series 2), N rows.
PointTable grilleBlocSection(const EntreesProfils& e);
// Adds the root (series 1) and the tip (series 3) profiles to that grid.
// An empty cell of the root chart reads as 0; tip rows with an empty X are
// skipped, and the tip's last row is left out. Heights are in the root
// chart's units throughout, the tip raised by half the dihedral rise.
void ajouteProfilsSection(PointTable& grille, const EntreesProfils& e);
// False when a chord or a thickness is 0: the section cannot be scaled and
// nothing is drawn.
bool sectionDessinable(const EntreesProfils& e);
EntreesProfils lisProfils();

// ---- The routines ---------------------------------------------------------------

// Fills the top view; Fleche_Aile := the sweep box zFleche.
void Trace_Vue_Dessus();
// Fills the front view; Y_Fin_Entier (Text22) := the whole part of Yr.
void Trace_Vue_Face();
// Fills the section view: the block form's MSChart3 while the form is
// visible, else the wizard's (the test made at each hand-over). Draws
// nothing when a chord or a thickness is 0.
void Trace_Profils_Bloc();
// The redraw behind Trace_Vue_Active: the chart that Graphique_Courant
// names, then the 3D scene when PB_3d reads "3D On".
void Trace_Vues();

// The block form's window shown or hidden (the window reports it).
bool formeVisible();
void setFormeVisible(bool visible);

// The 3D scene's rebuild (Choix_Objet_3D given the block form), filled by
// the 3D view; and the command "&Elargir 2D", filled by the form.
void setChoixObjet3D(std::function<void()> hook);
void setCommandeElargir2D(std::function<void()> hook);

// ---- Controls ---------------------------------------------------------------------

// The chart in front: the one of the three brought forward last.
QString grapheDevant();
// "Basc": top -> front -> section -> top; Check2 shown with the section only.
void Command8_Click();
// "Points On / Off": the section chart's markers by Check2's state.
void Check2_Click();
// "1/2 Panneaux".
void Check1_Click();
// Zoom of the active chart: Loupe(1) 0.8, Loupe(0) 0.5 and 1.25.
void Loupe_Click(int index);
// Double click on a chart: "&Elargir 2D".
void MSChart_Bascule_Agrandir();

// What a hit test finds under a position: the kind (0 chart, 1 title, 2
// footnote, 3 legend, 4 plot, 5 series, 6 series label, 7 data point, 8
// point label, 9 axis, 10 axis label, 11 axis title) and two indexes (for a
// series or a data point, the series' X column and the point's row).
struct Touche {
    int genre = 0;
    int index1 = 0;
    int index2 = 0;
};
using TestTouche = std::function<Touche()>;

// The value tool tip of the block form (MSChart1, MSChart2): with "Pts"
// unchecked the tool tip empties; over a point it reads "X Y"; anywhere else,
// or on any error, it keeps its text.
void Survol_Point(GraphiqueBloc& chart, const TestTouche& touche);
// The materials form's variant: over a series line (kind 5) of series 1 to
// 4, the value of the cell the hit names with two decimals; else empty.
// No error is caught.
QString infoBulleMateriaux(const PointTable& grille, const TestTouche& touche);

// Connects "1/2 Panneaux" and "Points On / Off" to their handlers, puts the
// redraw behind Trace_Vue_Active and ticks "Pts" the first time (done once
// per form model).
void installeVues();
// The views as a new form starts them: the front view's vertical axis fixed
// at the machine height, the designed plot layouts, the designed tool tips
// ("0" on the top view), "Points On / Off" hidden unless the section is in front.
void Charge_Vues();

} // namespace vx::bloc

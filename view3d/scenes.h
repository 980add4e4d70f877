#pragma once
// The scene builders of the 3D views: the machine at the present wire
// position, the foam block as a solid or as its edges with the panel inside,
// and the wing surfaced between its profiles or drawn as wires. Each builder
// clears the scene store (keeping the one camera and light) and fills it from
// a plain inputs value that the forms fill from their models; a builder never
// reaches into a form.
//
// Machine scenes are in centimetres: x along the cut axis (the X origin at
// x = -40), y upward (the base plate at y = -20), z along the wire (the X2
// side at z = -20, the X1 side near z = W - 20).
#include "view3d/scene3d.h"
#include "view3d/vue3d.h"

#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace vx::v3d {

// The render styles of the block form's menu "Représentation".
enum class Style { Filaire, Surface, Transparent };

// One row of a profile chart: the texts of its X and Y cells ("" when empty).
struct LigneProfil {
    QString X, Y;
};

// Everything the builders read. The numbers are the forms' fields read as
// nombreScene() reads them (decimal comma; a field that holds no number
// counts as 0).
struct EntreesScene {
    // Config_Machine, in millimetres.
    double Machine_Largeur = 0, Machine_Longueur = 0, Machine_Hauteur = 0;
    int Position_Moteur = 0;   // 0 "AR", 1 "AV"
    // The gauge's positions X1, X2, Y1, Y2 as texts, in mm. A
    // builder rewrites a text that is not a number to its leading number
    // before it reads them; the caller writes them back into the gauge.
    std::array<QString, 4> Jauge;
    std::array<bool, 4> JaugeReecrite{};   // set for each text a builder rewrote
    // The block form, in mm.
    double largeurMachineBloc = 0;   // "Largeur Machine (mm)", the form's copy
    double longueurBloc = 0;
    double largeurBloc = 0;
    double hauteurBloc = 0;
    double margeHorizontale = 0;     // "Marge Horizontale"
    double decalageBlocDessus = 0;   // top-view block offset
    double decalageBlocFace = 0;     // front-view block offset
    double largeurPanneau = 0;       // "Largeur Panneau (mm)"
    double decalageAileDessus = 0;   // top-view wing offset
    double decalageAileFace = 0;     // front-view wing offset
    double yFinEntier = 0;           // Y_Fin_Entier
    bool demiPanneaux = false;       // "1/2 Panneaux"
    int coteAile = 0;                // 0 "Aile Gauche", 1 "Aile Droite"
    int sceneCochee = 0;             // the scene entry checked, 0 to 4
    Style style = Style::Surface;
    // The main window: chords, thicknesses and sweep, in mm.
    double cordeEmplanture = 0;
    double cordeSaumon = 0;
    double epaisseurEmplanture = 0;
    double epaisseurSaumon = 0;
    double fleche = 0;
    // The two profile charts' rows (columns 1 and 2).
    std::vector<LigneProfil> Emplanture, Saumon;
    // The configuration form's view option: 0 "Surface", 1 "Filaire", 2 "Transp.".
    int styleApercu = 0;

    // Written by Build_Aile_3D at its end: the tag of the block form's sweep control.
    QString tagFleche;
};

// A text as a builder reads a number: the system number, 0 when it holds none.
double nombreScene(const QString& text);

// The gauge texts that are not numbers become their leading number (0 when
// none), written out as a field shows it.
void normaliseJauge(EntreesScene& in);

// The camera's render mode from the checked style: "Surface" 5 with the
// specular term on, "Filaire" 1, "Transparent" 3.
void Set_Mode_Rendu(Scene3D& s, const EtatVue3D& e, Style style);

// The block form's machine scene; panel 0 a solid block, otherwise its edges
// and the panel. Returns the index of the last mesh built (Vue3D_Objet).
int Build_Machine_3D(Scene3D& s, EtatVue3D& e, EntreesScene& in, int panneau);

// The configuration form's preview: the machine alone at Machine_Largeur,
// render mode from styleApercu, then the view is handed a left-button move at
// (67, 72) through `souris` (when empty, only a render is requested).
// Returns the index of the wire's mesh.
using SourisScene = std::function<void(int button, int shift, float x, float y)>;
int Carte_Machine(Scene3D& s, EtatVue3D& e, EntreesScene& in, const SourisScene& souris = {});

// The block's twelve edges (white lines), each index into Vue3D_Objet.
void Build_Bloc_Aretes(Scene3D& s, EtatVue3D& e, const EntreesScene& in);

// The panel, or the two half panels, as black eight-corner solids in the
// block. Lengths in centimetres. Returns the last panel mesh (0 for none).
int Build_Panneau_3D(Scene3D& s, EtatVue3D& e, const EntreesScene& in, int pw, float rt, float tt, float rc,
                     float tc, float w, float bh);

// The wing surfaced between its profiles, `moities` halves (1 or 2): one
// segment per root row per half, the first of the first half without area.
// The build ends early when `annule` is set: before it starts (nothing is
// touched, 0 comes back) or after any segment.
// A zero chord builds only the first, empty mesh and returns 0. Returns the
// index of the last segment.
int Build_Aile_3D(Scene3D& s, EtatVue3D& e, EntreesScene& in, int moities, const std::atomic<bool>* annule = nullptr);

// The wing as wires: the marker, then one line per root row but the last,
// mirrored as well when "&Aile" (scene entry 4) is checked. Requests a redraw.
void Build_Contour_Aile(Scene3D& s, EtatVue3D& e, const EntreesScene& in);

} // namespace vx::v3d

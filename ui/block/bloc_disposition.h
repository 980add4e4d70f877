#pragma once
// The layout of the block form in twips (15 twips to a pixel at 96 DPI): the
// view frame Frame3 with the 3D view Picture3 and the three 2D charts
// MSChart1 to MSChart3, the tabbed panel SSTab1 below it, the bottom row of
// the view frame and Check2, in proportion to the form's size; the two
// enlarged arrangements "&Elargir 3D" (IM_ENLARGE, F5) and "&Elargir 2D"
// (IM_ENLARGE_2D, F6); the background of 128 bands from black to green.
#include <QString>

namespace vx::bloc {

constexpr int kTwipsParPixel = 15;
// The designed form (outer size) and its minimum.
constexpr double kLargeurForme = 11775;
constexpr double kHauteurForme = 9960;
constexpr double kLargeurMini = 11655;
constexpr double kHauteurMini = 9960;
// Designed places that the layout keeps.
constexpr double kFrame3Gauche = 60;
constexpr double kFrame3Haut = 0;
constexpr double kPicture3Gauche = 120;
constexpr double kPicture3Haut = 240;
constexpr double kSSTab1Largeur = 11655;
constexpr double kSSTab1Hauteur = 3975;

struct Cadre {
    double gauche = 0, haut = 0, largeur = 0, hauteur = 0;
};

struct EntreeDisposition {
    double largeur = kLargeurForme;   // the form's outer size
    double hauteur = kHauteurForme;
    double largeurInterne = kLargeurForme;   // its client area
    double hauteurInterne = kHauteurForme;
    bool elargir3D = false;   // IM_ENLARGE checked
    bool elargir2D = false;   // IM_ENLARGE_2D checked
};

struct Disposition {
    double largeur = 0, hauteur = 0;   // the form, raised to its minimum
    Cadre frame3, picture3, chart;      // chart: MSChart1, MSChart2 and MSChart3 alike
    Cadre sstab1;
    double hautLigneBas = 0;            // Check1, Pts, PB_3d, Option1(0), Option1(1), Loupe(0), Loupe(1), Command8
    double hautCheck2 = 0, gaucheCheck2 = 0;
};

// The layout for a form of that size (the client area grows with the
// minimum as the form does).
Disposition Calcule_Disposition(const EntreeDisposition& e);

// True while the layout must hold still (the form is loading).
bool Disposition_Suspendue();
// Holds the layout still, or lets it go again (a flag of the model "BLOC").
void Suspend_Disposition(bool suspendue);

// Green of background band i (0 to 1024): 2 i, held at 255 from 128 on; the
// band starts at the form's height x i / 128 and runs to the bottom.
int Vert_Bande(int i);

// The enlarge entries over the model "BLOC": check marks, captions,
// visibility, Picture3 in front, then the layout (and, for the 3D entry, the
// synthetic zoom move 2, 0, 249, 139 sent to the 3D view).
void IM_ENLARGE_Click();
void IM_ENLARGE_2D_Click();

} // namespace vx::bloc

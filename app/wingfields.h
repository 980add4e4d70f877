#pragma once
// The main window's wing fields and the geometry: each routine here reads
// the fields its geometry routine needs once, as numbers, calls it, and
// writes what it gives back into the fields, the extent boxes and the
// charts, showing the messages it asks for.
//
// Side 1 is the root (chart "MSChart1", name box Text5(0), path
// Fichier_Emplanture, Data_Emplanture, thickness lock Check6); any other side
// is the tip ("MSChart3", Text5(1), Fichier_Saumon, Data_Saumon, Check7).
#include "core/formmodel.h"
#include "geometry/chartscales.h"
#include "geometry/cutfields.h"
#include "geometry/extents.h"
#include "geometry/profilechart.h"

#include <QString>

namespace vx {

// The fields of the form "Main", read once.
geometry::WingCutInputs wingCutInputs();
geometry::ChartScaleInputs chartScaleInputs();
geometry::SideFields sideFields(bool root);
geometry::ExtentBoxes extentBoxes(bool root);

// The extent box in the form model "Main".
Control& extentBox(geometry::Extent e, bool root);
// Writes the texts into the side's five extent boxes.
void setExtentBoxes(bool root, const geometry::ExtentTexts& t);

// Gives the main window's fields that the profile routines read and write
// their initial texts: chords "100", thicknesses "30", skins "1", washout
// "1", the name boxes empty, the zoom boxes "100%", the ten extent boxes "0",
// the thickness locks unticked, the chart toggles' captions.
void initMainFields();

// The cut-feature pipeline on one chart (see geometry/pipeline.h), its
// extents written into the boxes, the toggle, the depth field and the angle
// bar set as the run asks, also when it fails.
void Applique_Decoupes(ProfileChart& chart);

// The washout turn of the tip chart by `washout` degrees.
void Vrillage_Saumon(ProfileChart& chart, double washout);

// The mortise-against-skin check: shows message 36 and unticks the spar box
// when a side's skin cannot take the mortise.
void Verif_Peau_Mortaise();

// Measures both charts, root then tip, into their extent boxes.
void Calcul_Extremes();

// Derives each unlocked side's thickness (root into Text1, tip into Text4)
// from its extents and chord; a thickness above 100 becomes 10 and locks its
// side. Stops silently at the first failure; when the root fails the tip is
// not computed.
void Calcul_Epaisseur_Auto();

// The depth of the root's lowest point below its X axis in whole millimetres.
// Failures go to the caller.
double Profondeur_Intrados();

// Axes and plot rectangles of both charts; the "Axes On" toggle's caption
// (TB3 / TB30 of the section "Main"), then the title colours. Failures (a
// chord or thickness that is empty or zero) go to the caller.
void Echelle_Graphiques();

// Shows a chart's zoom in its zoom box; index 0 or 2 means the root chart,
// any other the tip.
void Affiche_Zoom(int index);

// Back colour of the name and zoom boxes: black while the side's chart is
// visible, else the button face (kept as an invalid QColor in the control's
// extra "BackColor").
void Couleur_Titres_Graphiques();

// Puts a point table into a chart as a visible two-dimensional XY chart.
// A failure shows message 32 and returns normally.
void Init_Graphique(int side, ProfileChart& chart, int rowCount, const PointTable& table);

// Loads the side's profile file into the chart, the side's extents, its
// profile as loaded and its name box; unless `lockFlag` is non-zero, derives
// the thicknesses. A missing file or folder shows message 4 or 5, empties
// the name box and derives the thicknesses again (Missing); a file holding no
// point (empty, a title only, binary data) shows message 50 and one that
// cannot be read message 51, each naming the file (Refused): then the chart,
// the profile as loaded, the extents, the name box and the thickness fields
// keep what they held.
enum class ProfileLoad { Loaded, Missing, Refused };
ProfileLoad Charge_Profil(int side, ProfileChart& chart, int lockFlag = 0);

// 1 (after a message) when the first point of the root or the tip chart has
// an X above 5, which means a file written in percent; else 0.
int Verif_Format_DAT();

// Resamples the root chart (side "E", result 1) or the tip chart (any other
// letter, result 0) to `count` points, or to the other chart's row count when
// `count` is 0. On any failure both profiles are loaded again from their
// files (tip first), message 31 is shown and 99 returned.
int Harmoniser_Profil(const QString& side, double count);

// The resampling command: refuses (message 1) to harmonise two sides of the
// same name, switches the cut outlines off, resamples, and asks question 0;
// on any answer but yes the chart gets its grid back with two columns.
void Harmoniser_Confirme(const QString& side, double count = 0);

} // namespace vx

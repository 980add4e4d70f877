#pragma once
// The model of the simplified cut wizard "F_CDS" ("Script de découpe
// Simplifiée"): every control of its four tabs by name, with its designed
// values, and the wizard's own charts (the root and tip previews MSChart1 and
// MSChart2, the block view MSChart4; the section chart MSChart3 is
// vx::bloc::graphiqueCDS()).
//
// The wizard keeps no wing data of its own: its fields are copies of the main
// window's and the block form's, written back at once by its handlers
// (cds_form.h). The form's filling state (its Tag "1") is FormModel::filling.
//
// Control kinds, as a window binds them and the probe prints them:
//  - texts: text boxes, numeric entries (Kivra) and hidden boxes;
//  - values: check boxes, option buttons, sliders, scroll bars, lists (their
//    index) and the tab control sstab1 (the current tab);
//  - captions: the labels I_zAile and Label47;
//  - the needles Line1 (heat) and Line2 (speed): extras "X1", "Y1", "X2",
//    "Y2" in twips;
//  - the form's size and place in twips: extras "Width", "Height", "Left",
//    "Top" of the control "Form".
#include "core/formmodel.h"

#include <QString>
#include <QStringList>

namespace vx {
class ProfileChart;
}
namespace vx::bloc {
class GraphiqueBloc;
}

namespace vx::cds {

// The model "F_CDS".
FormModel& cdsForm();

// The kind of a control, for binding and printing.
enum class Genre { Texte, Valeur, Legende };

struct ControleCDS {
    QString nom;
    Genre genre;
    int tab;   // the tab that holds it (0 to 3), -1 the toolbar or the form
};
// Every control of the wizard, tab by tab, in the order the probe prints them.
const std::vector<ControleCDS>& controles();

// The tab captions of sstab1, index 0 to 3.
QStringList titresOnglets();

// The designed form: 9150 x 7515 twips.
constexpr int kLargeurDessin = 9150;
constexpr int kHauteurDessin = 7515;
// Its size once Init_CDS has run.
constexpr int kLargeurInit = 9240;
constexpr int kHauteurInit = 7995;
// The drawing Picture4 of the tab "Vue Aile": its size in twips; its user
// scale is 15 twips a unit on both axes.
constexpr int kPicture4Largeur = 8535;
constexpr int kPicture4Hauteur = 2895;
constexpr int kTwipsParUnite = 15;
// The needles' pivot and designed end, twips.
constexpr double kPivotX = 870, kPivotY = 885, kFinY = 405;

// The numeric entries (Kivra) of the wizard, with their bounds.
struct EntreeNumerique {
    QString nom;
    double minimum, maximum, pas;
    bool decimales, negatif;
    QString texte;
};
const std::vector<EntreeNumerique>& entreesNumeriques();

// Puts the designed values on the model (filling meanwhile): captions, tool
// tips, lists, bounds, the fixed heat mode, the needles, the form's size.
// The numeric entry corrections are attached by attacheEntrees(), once the
// handlers are connected.
void initCdsModel(FormModel& f);
void attacheEntrees(FormModel& f);

// The wizard's own charts, kept for the program's life.
ProfileChart& apercuEmplanture();   // F_CDS.MSChart1
ProfileChart& apercuSaumon();       // F_CDS.MSChart2
bloc::GraphiqueBloc& vueBlocCDS();  // F_CDS.MSChart4

// Selects the option button `name`(index) of a group of two (Option1,
// Option2): the other one of the group is cleared first.
void choisitOption(FormModel& f, const QString& name, int index);

} // namespace vx::cds

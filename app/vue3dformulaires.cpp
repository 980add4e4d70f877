/*
 * Links the 3D view to the form models, so that the drawing works on plain values rather than on
 * controls. A redraw takes a snapshot of the machine configuration, the gauge texts, the fields of
 * three forms and the two profile charts, hands it to the scene code, then writes back the few
 * values marked as changed. The ControlesRepresentationFormulaire methods give the representation
 * menu, the lock and the 3D button direct access to the block form's controls.
 */
#include "vue3dformulaires.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/jauge.h"
#include "geometry/profilechart.h"

namespace vx::v3d {

namespace {

// Copies a chart's first two columns, with cells counted from 1. A chart with fewer than two
// columns gives an empty list, so no missing column is read.
std::vector<LigneProfil> lignes(const ProfileChart& c) {
    std::vector<LigneProfil> rows;
    if (c.columnCount() < 2) return rows;
    rows.reserve(size_t(c.rowCount()));
    for (int k = 1; k <= c.rowCount(); ++k) rows.push_back({c.cell(k, 1), c.cell(k, 2)});
    return rows;
}

} // namespace

EntreesScene entreesDesModeles() {
    EntreesScene in;
    const Config_Machine& cfg = config();
    in.Machine_Largeur = cfg.Machine_Largeur;
    in.Machine_Longueur = cfg.Machine_Longueur;
    in.Machine_Hauteur = cfg.Machine_Hauteur;
    in.Position_Moteur = cfg.Position_Moteur;
    for (int i = 0; i < 4; ++i) in.Jauge[size_t(i)] = jauge().texte(i);

    FormModel& bloc = form(QStringLiteral("BLOC"));
    in.largeurMachineBloc = nombreScene(bloc[QStringLiteral("Text3")].text());
    in.longueurBloc = nombreScene(bloc[QStringLiteral("Text11")].text());
    in.largeurBloc = nombreScene(bloc[QStringLiteral("Text4")].text());
    in.hauteurBloc = nombreScene(bloc[QStringLiteral("Text5")].text());
    in.margeHorizontale = nombreScene(bloc[QStringLiteral("Text1")].text());
    in.decalageBlocDessus = nombreScene(bloc[QStringLiteral("Text12")].text());
    in.decalageBlocFace = nombreScene(bloc[QStringLiteral("Text26")].text());
    in.largeurPanneau = nombreScene(bloc[QStringLiteral("Text10")].text());
    in.decalageAileDessus = nombreScene(bloc[QStringLiteral("Text8")].text());
    in.decalageAileFace = nombreScene(bloc[QStringLiteral("Text18")].text());
    in.yFinEntier = nombreScene(bloc[QStringLiteral("Text22")].text());
    in.demiPanneaux = bloc[QStringLiteral("Check1")].checked();
    in.coteAile = bloc[QStringLiteral("Option1(1)")].checked() ? 1 : 0;
    in.sceneCochee = 0;
    // The lowest checked entry wins: with 2 and 4 both checked the scene is 2. With none checked
    // it stays 0.
    for (int i = 0; i <= 4; ++i)
        if (bloc.control(QStringLiteral("IM_Machine"), i).checked()) {
            in.sceneCochee = i;
            break;
        }
    // Surface is tested first, then Filaire; Transparent is also the result when no style item is
    // checked.
    in.style = bloc[QStringLiteral("IM_Surface")].checked()    ? Style::Surface
               : bloc[QStringLiteral("IM_Filaire")].checked() ? Style::Filaire
                                                              : Style::Transparent;

    FormModel& main = form(QStringLiteral("Main"));
    in.cordeEmplanture = nombreScene(main[QStringLiteral("Text2")].text());
    in.cordeSaumon = nombreScene(main[QStringLiteral("Text3")].text());
    in.epaisseurEmplanture = nombreScene(main[QStringLiteral("Text1")].text());
    in.epaisseurSaumon = nombreScene(main[QStringLiteral("Text4")].text());
    in.fleche = nombreScene(main[QStringLiteral("zFleche")].text());
    in.Emplanture = lignes(rootChart());
    in.Saumon = lignes(tipChart());

    FormModel& cfgForm = form(QStringLiteral("FrmConfig"));
    // Style 2 is the fallback and its button is not read, so a form with no choice made also gives
    // 2.
    in.styleApercu = cfgForm.control(QStringLiteral("Option3"), 0).checked()   ? 0
                 : cfgForm.control(QStringLiteral("Option3"), 1).checked() ? 1
                                                                           : 2;
    return in;
}

// Writes back just what the snapshot marks: a gauge text whose JaugeReecrite flag is set, and the
// tag when it is not empty. Everything else in the models stays as it is, since the fields were
// read as input.
void rendAuxModeles(const EntreesScene& in) {
    for (int i = 0; i < 4; ++i)
        if (in.JaugeReecrite[size_t(i)]) jauge().ecrit(i, in.Jauge[size_t(i)]);
    if (!in.tagFleche.isEmpty())
        form(QStringLiteral("BLOC"))[QStringLiteral("zFleche")].setExtra(QStringLiteral("Tag"), in.tagFleche);
}

namespace {

const QString kFond = QStringLiteral("BackColor");

// The block form's menu item of an entry.
QString nomEntree(EntreeMenu e) {
    switch (e) {
    case EntreeMenu::Filaire: return QStringLiteral("IM_Filaire");
    case EntreeMenu::Surface: return QStringLiteral("IM_Surface");
    case EntreeMenu::Transparent: return QStringLiteral("IM_Transparent");
    case EntreeMenu::Machine:
    case EntreeMenu::Panneau:
    case EntreeMenu::Bloc:
    case EntreeMenu::DemiAile:
    case EntreeMenu::Aile: break;
    }
    // The menu index is the distance from Machine, so Machine gives IM_Machine(0) and the
    // enumerator two places after it IM_Machine(2). Reordering these enumerators, or inserting one
    // among them, would shift the names to other menu items.
    return QStringLiteral("IM_Machine(%1)").arg(int(e) - int(EntreeMenu::Machine));
}

} // namespace

bool ControlesRepresentationFormulaire::coche(EntreeMenu entree) const { return bloc_[nomEntree(entree)].checked(); }

// Sets this one item and clears no other; a caller that wants a single choice has to uncheck the
// rest itself.
void ControlesRepresentationFormulaire::setCoche(EntreeMenu entree, bool on) { bloc_[nomEntree(entree)].setChecked(on); }

void ControlesRepresentationFormulaire::setEntree(EntreeMenu entree, const QString& legende, const QString& raccourci) {
    Control& c = bloc_[nomEntree(entree)];
    c.setCaption(legende);
    c.setExtra(QStringLiteral("Shortcut"), raccourci);
}

QString ControlesRepresentationFormulaire::objet() const { return bloc_[QStringLiteral("Objet")].text(); }

void ControlesRepresentationFormulaire::setObjet(const QString& code) { bloc_[QStringLiteral("Objet")].setText(code); }

void ControlesRepresentationFormulaire::setVerrou(const QString& legende) {
    bloc_[QStringLiteral("zlock")].setCaption(legende);
}

void ControlesRepresentationFormulaire::setBulleVerrou(const QString& bulle) {
    bloc_[QStringLiteral("Command2")].setToolTip(bulle);
}

QString ControlesRepresentationFormulaire::legende3D() const { return bloc_[QStringLiteral("PB_3d")].caption(); }

void ControlesRepresentationFormulaire::setLegende3D(const QString& legende) {
    bloc_[QStringLiteral("PB_3d")].setCaption(legende);
}

// Both controls get the same colour number, so the lock's background matches the picture's.
// couleurFond reads the number back from the same property.
void ControlesRepresentationFormulaire::setFond(int numero) {
    bloc_[QStringLiteral("Picture3")].setExtra(kFond, numero);
    bloc_[QStringLiteral("zlock")].setExtra(kFond, numero);
}

// The same snapshot goes through all three steps: rendAuxModeles looks in it for the gauge texts
// and the tag to write back, so it has to come after the drawing.
void Carte_Machine_Vue(Scene3D& s, EtatVue3D& e, Vue3D& vue) {
    EntreesScene in = entreesDesModeles();
    Carte_Machine_Vue(s, e, vue, in);
    rendAuxModeles(in);
}

void Option3_Click(Scene3D& s, EtatVue3D& e, Vue3D& vue, FormModel& config, int index) {
    // Without this test an index such as 3 would match no button, and the loop would uncheck all
    // three.
    if (index < 0 || index > 2) return;
    for (int i = 0; i <= 2; ++i) config.control(QStringLiteral("Option3"), i).setChecked(i == index);
    // The buttons are set first because the redraw reads the style again from the form named
    // FrmConfig; the choice shows in the view when config is that form.
    Carte_Machine_Vue(s, e, vue);
}

// Turns the colour number stored on the control into a drawable colour. A stored value that is not
// a number reads as 0, and colour number 0 is then used.
QRgb couleurFond(FormModel& f, const QString& control) { return couleurDeNumero(f[control].extra(kFond).toInt()); }

} // namespace vx::v3d

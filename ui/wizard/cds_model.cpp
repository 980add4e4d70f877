/*
 * Builds the wizard's model "F_CDS" without a widget: its controls, captions, bounds and starting
 * values, plus the three charts that go with it. initCdsModel first creates the listed controls in
 * their fixed order, then sets the designed state tab by tab, with the form's filling flag raised
 * throughout. The numeric fields come from one table, read once to write the limits into the model
 * and again by attacheEntrees to hand them to the numeric entry. The charts live apart from the
 * form model, in one shared object reached through accessors. Main window values are not read
 * here; Init_CDS brings them in later.
 */
#include "cds_model.h"

#include "core/numentry_model.h"
#include "geometry/profilechart.h"
#include "ui/block/bloc_graphique.h"

#include <memory>

namespace vx::cds {

namespace {

// These three builders differ only in the Genre they set and keep the table below to one short
// entry per control. The tab number counts from 0; -1 marks a control that belongs to no tab.
ControleCDS t(const char* n, int tab) { return {QString::fromUtf8(n), Genre::Texte, tab}; }
ControleCDS v(const char* n, int tab) { return {QString::fromUtf8(n), Genre::Valeur, tab}; }
ControleCDS l(const char* n, int tab) { return {QString::fromUtf8(n), Genre::Legende, tab}; }

// Holds the charts together so that they are built and destroyed as one. They are data objects
// here, outside the FormModel.
struct Graphiques {
    ProfileChart emplanture{QStringLiteral("F_CDS.MSChart1")};
    ProfileChart saumon{QStringLiteral("F_CDS.MSChart2")};
    bloc::GraphiqueBloc bloc{QStringLiteral("MSChart4")};
};
// Built on the first call and not at program start. It is one object for the whole run, so the
// references given out by the accessors stay good until the program ends.
Graphiques& graphiques() {
    static Graphiques g;
    return g;
}

} // namespace

// Looks the form up by name at each call. A reference kept in a static would dangle once
// vx::resetForms() has dropped the model.
FormModel& cdsForm() { return form(QStringLiteral("F_CDS")); }

// The order of the entries is a rule, not a matter of taste: initCdsModel creates the controls by
// walking this list. Buttons, frames and needles are absent from it; they come into being when
// initCdsModel first names them. An element of a control array is listed with its index, as in
// "Indice(0)".
const std::vector<ControleCDS>& controles() {
    static const std::vector<ControleCDS> c = {
        v("sstab1", -1),
        // Tab 0 "Données aile".
        t("env", 0), t("corde_empl", 0), t("ep_empl", 0), t("peau_empl", 0), t("profil_empl", 0), v("Check1", 0),
        t("corde_saum", 0), t("ep_saum", 0), t("peau_saum", 0), t("profil_saum", 0), v("Check2", 0),
        // Tab 1 "Vue Aile".
        t("Text2", 1), t("Text3", 1), t("Text4", 1), t("Text5", 1), v("VScroll1", 1), v("i_align", 1),
        t("i_Fleche", 1), t("I_Vrillage", 1), t("I_Diedre", 1), v("I_degagement", 1), v("I_Saignee", 1),
        v("i_Longeron_extrados", 1), v("i_Longeron_Intrados", 1), t("Text1", 1), t("UserControl11", 1),
        // Tab 2 "Positionnement".
        v("Option1(0)", 2), v("Option1(1)", 2), v("Option2(0)", 2), v("Option2(1)", 2), t("I_Largeur_Bloc", 2),
        t("I_Longueur_Bloc", 2), t("I_Hauteur_Bloc", 2), t("I_Marge", 2), t("I_POS_L", 2), t("I_POS_H", 2),
        t("I_MARGE_L", 2), t("I_MARGE_H", 2),
        // Tab 3 "Découpe".
        t("I_Table", 3), v("I_Matiere", 3), l("I_zAile", 3), v("I_Vitesse", 3), t("Indice(0)", 3), v("i_chauffe", 3),
        t("Indice(1)", 3), v("PB_Chauffe", 3), l("Label47", 3), t("Text14", 3), v("ProgressBar1", 3),
        t("Text40(0)", 3), t("Text40(1)", 3), t("Text40(2)", 3), t("Text40(3)", 3), t("Text40(4)", 3),
        t("Text40(5)", 3), t("Text40(6)", 3), t("Text40(7)", 3), t("Text40(8)", 3),
    };
    return c;
}

// The position of a title is the tab number used in controles(), so the two have to be reordered
// together.
QStringList titresOnglets() {
    return {QStringLiteral("Données aile"), QStringLiteral("Vue Aile"), QStringLiteral("Positionnement"),
            QStringLiteral("Découpe")};
}

// A row gives name, minimum, maximum, step, decimals allowed, negatives allowed and starting text.
// The flags have to agree with the numbers: a step of 0.1 goes with decimals, a minimum below 0
// with negatives. I_Diedre, for example, runs from -5 to 8 by 0.1 and starts at "0", with both
// flags on.
const std::vector<EntreeNumerique>& entreesNumeriques() {
    // The sweep and the dihedral take the main window's ranges, where their
    // values go: a wider range would let a value through that the main
    // window's entry cuts back.
    static const std::vector<EntreeNumerique> e = {
        {QStringLiteral("peau_empl"), 0, 5, 0.1, true, false, QStringLiteral("1")},
        {QStringLiteral("peau_saum"), 0, 5, 0.1, true, false, QStringLiteral("1")},
        {QStringLiteral("i_Fleche"), -500, 500, 5, false, true, QStringLiteral("0")},
        {QStringLiteral("I_Vrillage"), -10, 10, 0.1, true, true, QStringLiteral("0")},
        {QStringLiteral("I_Diedre"), -5, 8, 0.1, true, true, QStringLiteral("0")},
        {QStringLiteral("Text1"), 0, 5000, 5, false, false, QStringLiteral("0")},
        {QStringLiteral("UserControl11"), 0, 5000, 5, false, false, QStringLiteral("0")},
    };
    return e;
}

// Gives the designed state, before any main window value is known. Bounds are set ahead of values
// throughout, so that a starting value is written against its own limits.
void initCdsModel(FormModel& f) {
    // The earlier state is kept and put back at the end, so a call made during another filling
    // does not end that one.
    const bool avant = f.filling;
    f.filling = true;
    f.setCaption(QStringLiteral("Script de découpe Simplifiée"));
    // Every control exists from the start, in the printed order.
    for (const ControleCDS& c : controles()) f[c.nom];

    // The design size at the screen's corner; Init_CDS later replaces all four values with its own
    // size, centred.
    Control& forme = f[QStringLiteral("Form")];
    forme.setExtra(QStringLiteral("Width"), kLargeurDessin);
    forme.setExtra(QStringLiteral("Height"), kHauteurDessin);
    forme.setExtra(QStringLiteral("Left"), 0);
    forme.setExtra(QStringLiteral("Top"), 0);

    // The toolbar.
    const char* bulles[] = {"Quitter", "Ouvrir un Projet", "Sauver le projet", "Etape précédente",
                            "Etape suivante", "Découpe", "Jauge On / Off"};
    // Buttons count from 1 and the texts from 0, hence i - 1: button 6 gets "Découpe". The loop's
    // end and the array's length have to change together.
    for (int i = 1; i <= 7; ++i) f.control(QStringLiteral("Toolbar"), i).setToolTip(QString::fromUtf8(bulles[i - 1]));

    Control& onglets = f[QStringLiteral("sstab1")];
    onglets.setItems(titresOnglets());
    onglets.setValue(0);

    // Tab 0.
    f[QStringLiteral("Frame2")].setCaption(QStringLiteral("Emplanture"));
    f[QStringLiteral("Frame7")].setCaption(QStringLiteral("Saumon"));
    f[QStringLiteral("Command1")].setCaption(QStringLiteral("..."));
    f[QStringLiteral("Command2")].setCaption(QStringLiteral("..."));
    f[QStringLiteral("Check1")].setCaption(QStringLiteral("Identique Saumon"));
    f[QStringLiteral("Check2")].setCaption(QStringLiteral("Identique Emplanture"));

    // Tab 1.
    for (const char* n : {"Text2", "Text3"}) {
        Control& c = f[QString::fromLatin1(n)];
        c.setLocked(true);
        c.setExtra(QStringLiteral("BackColor"), 0x000000);
        c.setExtra(QStringLiteral("ForeColor"), 0x00FFFF);
    }
    Control& align = f[QStringLiteral("i_align")];
    // Init_CDS copies the selected position from the main window's Combo1, not its text, so the
    // order of these four entries has to match that list. "Utilisateur" is position 3.
    align.setItems({QStringLiteral("Bord de Fuite"), QStringLiteral("Trapèze"), QStringLiteral("Bord Attaque"),
                    QStringLiteral("Utilisateur")});
    // Nothing is selected until Init_CDS brings the main window's choice.
    align.setListIndex(-1);
    f[QStringLiteral("i_Fleche")].setToolTip(QStringLiteral("Sélectionner Alignement Utilisateur pour Modifier"));
    Control& degagement = f[QStringLiteral("I_degagement")];
    degagement.setItems({QStringLiteral("Aucun"), QStringLiteral("Horizontal"), QStringLiteral("Carré"),
                         QStringLiteral("Rectangle")});
    // Starts without a selection as well, but Init_CDS has no row for this list.
    degagement.setListIndex(-1);
    // The bare lookup is enough to create the control; it has no caption to set.
    f[QStringLiteral("Frame3")];
    f[QStringLiteral("I_Saignee")].setCaption(QStringLiteral("Saignée"));
    f[QStringLiteral("i_Longeron_extrados")].setCaption(QStringLiteral("Longeron extrados"));
    f[QStringLiteral("i_Longeron_Intrados")].setCaption(QStringLiteral("Longeron Intrados"));
    f[QStringLiteral("Frame9")].setCaption(QStringLiteral("Positionnement de l'Aile"));
    Control& actu0 = f[QStringLiteral("PB_ACTUALIZE(0)")];
    actu0.setCaption(QStringLiteral("&Rafraîchir"));
    actu0.setVisible(false);
    Control& picture4 = f[QStringLiteral("Picture4")];
    // Width and Height are in twips, ScaleWidth and ScaleHeight in drawing units, one unit being
    // kTwipsParUnite twips.
    picture4.setExtra(QStringLiteral("Width"), kPicture4Largeur);
    picture4.setExtra(QStringLiteral("Height"), kPicture4Hauteur);
    picture4.setExtra(QStringLiteral("ScaleWidth"), kPicture4Largeur / kTwipsParUnite);
    picture4.setExtra(QStringLiteral("ScaleHeight"), kPicture4Hauteur / kTwipsParUnite);
    Control& vscroll = f[QStringLiteral("VScroll1")];
    // Uses the same division as ScaleHeight, so a slider value is a height in Picture4's drawing
    // units and its maximum is the picture's full height.
    vscroll.setRange(0, kPicture4Hauteur / kTwipsParUnite);
    vscroll.setValue(0);

    // Tab 2.
    f[QStringLiteral("PB_ACTUALIZE(3)")].setCaption(QStringLiteral("&Rafraîchir"));
    f[QStringLiteral("Frame5")].setCaption(QStringLiteral("Vue"));
    f[QStringLiteral("Frame4")].setCaption(QStringLiteral("Aile"));
    f[QStringLiteral("Frame1")].setCaption(QStringLiteral("Caractéristiques du Bloc"));
    f[QStringLiteral("Frame8")].setCaption(QStringLiteral("Positionnement du Bloc"));
    f[QStringLiteral("Frame12")].setCaption(QStringLiteral("Positionnement Aile"));
    f[QStringLiteral("Option1(0)")].setCaption(QStringLiteral("Dessus (L)"));
    f[QStringLiteral("Option1(1)")].setCaption(QStringLiteral("Face     (H)"));
    f[QStringLiteral("Option2(0)")].setCaption(QStringLiteral("Gauche"));
    f[QStringLiteral("Option2(1)")].setCaption(QStringLiteral("Droite"));
    // Index 0 is on in both pairs, which gives the view from above and the left side. Later
    // changes of a pair can go through choisitOption, which turns the other button off.
    f[QStringLiteral("Option1(0)")].setValue(1);
    f[QStringLiteral("Option2(0)")].setValue(1);
    Control& centre = f[QStringLiteral("Command5(0)")];
    centre.setCaption(QStringLiteral("><"));
    centre.setToolTip(QStringLiteral("Centrer"));
    // Placeholders for the eight block fields, which rows 23 to 30 of Init_CDS fill from the
    // shared block values.
    for (const char* n : {"I_Largeur_Bloc", "I_Longueur_Bloc", "I_Hauteur_Bloc", "I_Marge", "I_POS_L", "I_POS_H",
                          "I_MARGE_L", "I_MARGE_H"})
        f[QString::fromLatin1(n)].setText(QStringLiteral("0"));

    // Tab 3.
    f[QStringLiteral("Command3")].setCaption(QStringLiteral("..."));
    Control& banniere = f[QStringLiteral("I_zAile")];
    banniere.setCaption(QStringLiteral("AILE GAUCHE"));
    banniere.setExtra(QStringLiteral("BackColor"), 0xFF0000);
    banniere.setExtra(QStringLiteral("ForeColor"), 0x00FFFF);
    f[QStringLiteral("Frame10")].setCaption(QStringLiteral("Vitesse"));
    f[QStringLiteral("Frame11")].setCaption(QStringLiteral("Chauffe"));
    Control& vitesse = f[QStringLiteral("I_Vitesse")];
    // A provisional maximum: Init_CDS replaces it with that of the main window's speed slider
    // before it copies the speed.
    vitesse.setRange(0, 10);
    vitesse.setValue(0);
    Control& chauffe = f[QStringLiteral("i_chauffe")];
    chauffe.setRange(0, 100);
    chauffe.setValue(0);
    // Locked against typing, since these two boxes show figures that code writes.
    f[QStringLiteral("Indice(0)")].setLocked(true);
    f[QStringLiteral("Indice(1)")].setLocked(true);
    f[QStringLiteral("PB_Chauffe")].setCaption(QStringLiteral("On/Off"));
    f[QStringLiteral("PB_Chauffe")].setValue(0);
    // Heat(0) visible means fixed heat, since chauffeAutomatique() takes its being hidden as the
    // sign of automatic heat. The caption of Label47 below has to say the same.
    f[QStringLiteral("Heat(0)")].setVisible(true);
    f[QStringLiteral("Heat(1)")].setVisible(true);
    Control& mode = f[QStringLiteral("Label47")];
    mode.setCaption(QStringLiteral("Chauffe Fixe"));
    mode.setExtra(QStringLiteral("BackColor"), 0x00C000);
    mode.setExtra(QStringLiteral("ForeColor"), 0xFFFFFF);
    // X2 equals X1, so both needles start upright, from the pivot to kFinY, until Trace_Jauge
    // gives them an end worked out from a slider.
    for (const char* n : {"Line1", "Line2"}) {
        Control& c = f[QString::fromLatin1(n)];
        c.setExtra(QStringLiteral("X1"), kPivotX);
        c.setExtra(QStringLiteral("Y1"), kPivotY);
        c.setExtra(QStringLiteral("X2"), kPivotX);
        c.setExtra(QStringLiteral("Y2"), kFinY);
    }
    Control& coupe = f[QStringLiteral("Command6")];
    coupe.setToolTip(QStringLiteral("Lancement de la Découpe"));
    // No cut can be started from this button before Init_CDS has run, which enables it.
    coupe.setEnabled(false);
    Control& stop = f[QStringLiteral("Command4")];
    stop.setCaption(QStringLiteral("&STOP"));
    stop.setToolTip(QStringLiteral("Arrête le mouvement des moteurs"));
    Control& progression = f[QStringLiteral("ProgressBar1")];
    progression.setRange(0, 100);
    progression.setValue(0);
    // Nine boxes, 0 to 8, the same count as the Text40 entries in controles().
    for (int i = 0; i <= 8; ++i) f.control(QStringLiteral("Text40"), i).setVisible(false);

    // Writes the limits into the model as plain data, so they can be read there even if
    // attacheEntrees is not called. The text comes after the bounds it has to respect.
    for (const EntreeNumerique& e : entreesNumeriques()) {
        Control& c = f[e.nom];
        c.setRange(e.minimum, e.maximum);
        c.setStep(e.pas);
        c.setExtra(QStringLiteral("Decimales"), e.decimales);
        c.setExtra(QStringLiteral("Negatif"), e.negatif);
        c.setText(e.texte);
    }
    f.filling = avant;
}

// Hands over the limits from the table that initCdsModel reads, so a range changed there reaches
// both the model and the entry.
void attacheEntrees(FormModel& f) {
    for (const EntreeNumerique& e : entreesNumeriques())
        numentry::attach(f[e.nom], {e.minimum, e.maximum, e.pas, e.decimales, e.negatif});
}

// Copie_Profils_CDS writes into this chart and the next one; the references lead to the shared
// object, not to copies.
ProfileChart& apercuEmplanture() { return graphiques().emplanture; }
ProfileChart& apercuSaumon() { return graphiques().saumon; }
bloc::GraphiqueBloc& vueBlocCDS() { return graphiques().bloc; }

// Works for pairs, so index has to be 0 or 1; 2 would address element -1. The other button goes
// off first, so a handler that runs between the two writes sees none on, not both. With index 1,
// element 0 becomes 0 and then element 1 becomes 1.
void choisitOption(FormModel& f, const QString& name, int index) {
    f.control(name, 1 - index).setValue(0);
    f.control(name, index).setValue(1);
}

} // namespace vx::cds

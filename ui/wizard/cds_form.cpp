// The cut wizard's form: life cycle, tabs, toolbar and the wing data of tabs
// 0 and 1.
//
// The placement side (tab "Positionnement", the wing position and dihedral
// entries, the clearance choice, the cut launch, STOP and the superposition
// preview) is in cds_placement.*, cds_superposition.* and
// cds_window_vues.cpp; this file calls it only through their headers.
#include "cds_form.h"
#include "ui/block/bloc_graphique.h"

#include "cds_model.h"
#include "cds_placement.h"
#include "cds_superposition.h"

#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "core/messages.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/safestate.h"
#include "platform/vxerror.h"
#include "ui/block/bloc_forme.h"
#include "ui/block/bloc_materiau.h"
#include "ui/block/bloc_model.h"
#include "ui/main/main_controller.h"

#include <QColor>

namespace vx::cds {

namespace {

// Set by the constructor and cleared by the destructor, so instance() returns null before the
// first form is built and after it is gone. Building a second form makes that one the instance.
CdsForm* g_instance = nullptr;

FormModel& m() { return form(QStringLiteral("Main")); }
// A control of the main window. Several names exist on both forms: mc("Text2") is the main
// window's root chord box, while f_["Text2"] is the wizard's own height line, so picking the wrong
// accessor writes to the wrong window without any error.
Control& mc(const char* name) { return m()[QString::fromLatin1(name)]; }

// The text of a box written back as a number (the comma notation); a text
// that is no number is a type mismatch naming the box.
QString commeNombre(const Control& c) {
    // Callers run videZero first, so an emptied box arrives here as "0" and not as a type
    // mismatch. The throw leaves the calling handler before its write to the main window, which
    // keeps its last good number.
    if (const auto v = num::system(c.text())) return num::general(*v);
    throw VxError(err::TypeMismatch, texteNonNombre(QStringLiteral("F_CDS"), c.name(), c.text()));
}

// Empty becomes "0".
void videZero(Control& c) {
    if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
}

} // namespace

// One set of hooks shared by the whole wizard, built on the first call. A hook may be unset, so
// test it before calling it, as Toolbar_Click and KeyPress do.
Crochets& crochets() {
    static Crochets c;
    return c;
}

// Becomes a child of the form model, which therefore owns and deletes it. The wiring looks
// controls up by name, so initCdsModel has to have prepared the model before, as install() does.
CdsForm::CdsForm(FormModel& f) : QObject(&f), f_(f) {
    g_instance = this;
    // The connections have this object as context, so Qt drops them when it is destroyed. The
    // handlers run on a change of the control's text or value, whether the user or code made it;
    // handlers that must ignore code go through garde.
    auto surTexte = [this](const char* name, void (CdsForm::*fn)()) {
        connect(&f_[QString::fromLatin1(name)], &Control::textChanged, this, [this, fn] { (this->*fn)(); });
    };
    auto surValeur = [this](const char* name, void (CdsForm::*fn)()) {
        connect(&f_[QString::fromLatin1(name)], &Control::valueChanged, this, [this, fn] { (this->*fn)(); });
    };
    surValeur("sstab1", &CdsForm::sstab1_Click);
    surTexte("env", &CdsForm::env_Change);
    surTexte("corde_empl", &CdsForm::corde_empl_Change);
    surTexte("corde_saum", &CdsForm::corde_saum_Change);
    surTexte("ep_empl", &CdsForm::ep_empl_Change);
    surTexte("ep_saum", &CdsForm::ep_saum_Change);
    surTexte("peau_empl", &CdsForm::peau_empl_Change);
    surTexte("peau_saum", &CdsForm::peau_saum_Change);
    surValeur("I_Saignee", &CdsForm::I_Saignee_Click);
    surValeur("i_Longeron_Intrados", &CdsForm::i_Longeron_Intrados_Click);
    surValeur("i_Longeron_extrados", &CdsForm::i_Longeron_extrados_Click);
    surValeur("i_align", &CdsForm::i_align_Click);
    surTexte("i_Fleche", &CdsForm::i_Fleche_Change);
    surTexte("I_Vrillage", &CdsForm::I_Vrillage_Change);
    surValeur("Check1", &CdsForm::Check1_Click);
    surValeur("Check2", &CdsForm::Check2_Click);
    surTexte("Text2", &CdsForm::Text2_Change);
    surValeur("VScroll1", &CdsForm::VScroll1_Scroll);
    surValeur("I_Matiere", &CdsForm::I_Matiere_Click);
    surValeur("I_Vitesse", &CdsForm::I_Vitesse_Scroll);
    surValeur("i_chauffe", &CdsForm::i_chauffe_Scroll);
    surValeur("PB_Chauffe", &CdsForm::PB_Chauffe_Change);
}

CdsForm::~CdsForm() {
    // Only the current instance clears the pointer, so a late destruction of an older form does
    // not unhook a newer one. When the model deletes this object as its child, its own FormModel
    // part is already destroyed, so f_ must not be used here.
    if (g_instance == this) g_instance = nullptr;
}

CdsForm* CdsForm::instance() { return g_instance; }

void gestionnaire(const std::function<void()>& fn) { safety::runHandler(fn); }

// As garde, but for code outside the class: the flag is read from cdsForm() instead of f_. It is
// tested once, before fn starts, so a flag raised by fn itself does not stop it.
void gestionnaireGarde(const std::function<void()>& fn) {
    if (cdsForm().filling) return;
    safety::runHandler(fn);
}

void CdsForm::handler(const std::function<void()>& fn) { gestionnaire(fn); }

// While the form is being filled by code the handler is skipped, so values just loaded into the
// boxes are not echoed back to the main and block windows as if the user had typed them.
void CdsForm::garde(const std::function<void()>& fn) {
    if (f_.filling) return;
    handler(fn);
}

// ---- Life cycle --------------------------------------------------------------

void CdsForm::Traduit() {
    // The general translation goes first. The captions that depend on a state (heat mode, wing
    // side) come last, so they replace whatever the form translation wrote there.
    Traduire_Form(f_);
    Traduire_Specifique(f_, g().Langue);
    bloc::retraduitTitres();
    // The heat mode's caption follows the mode.
    f_[QStringLiteral("Label47")].setCaption(Lit_Chaine_Langue(
        QStringLiteral("BLOC"), f_[QStringLiteral("Heat(0)")].visible() ? QStringLiteral("C1") : QStringLiteral("C2")));
    // The side's banner follows the side chosen.
    f_[QStringLiteral("I_zAile")].setCaption(
        f_[QStringLiteral("Option2(0)")].value() == 1
            ? Texte_Langue(QStringLiteral("F_CDS"), QStringLiteral("Aile_Gauche"), QStringLiteral("AILE GAUCHE"))
            : Texte_Langue(QStringLiteral("F_CDS"), QStringLiteral("Aile_Droite"), QStringLiteral("AILE DROITE")));
}

void CdsForm::Form_Load() {
    handler([this] {
        // Raised before the work, so it stays true even when a later step throws; Form_Unload
        // takes it down.
        charge_ = true;
        Traduit();
        Init_CDS();
        Copie_Profils_CDS();
    });
}

void CdsForm::Form_Activate() {
    handler([this] {
        const int degagement = bloc::blocForm()[QStringLiteral("I_degagement")].listIndex();
        // A list index of -1 (nothing chosen in the block form) becomes 0, so the wizard's list
        // has a choice in all cases; an index of 2 is taken over as 2.
        f_[QStringLiteral("I_degagement")].setListIndex(degagement > 0 ? degagement : 0);
        Control& vscroll = f_[QStringLiteral("VScroll1")];
        const int hauteur = f_[QStringLiteral("Picture4")].extra(QStringLiteral("ScaleHeight")).toInt();
        // The range is set before the value, so that the middle lies inside it. The half is
        // rounded to the even integer: a height of 75 gives 37.5 and so 38, a height of 77 gives
        // 38.5 and also 38.
        vscroll.setRange(vscroll.minimum(), hauteur);
        vscroll.setValue(static_cast<int>(num::roundHalfEvenInt(hauteur / 2.0)));
    });
}

// True refuses the close, in which case CDS_Actif is left as it is. Only a false answer may be
// followed by Form_Unload.
bool CdsForm::Form_QueryUnload() {
    if (decoupeEnCours()) return true;
    g().CDS_Actif = false;
    return false;
}

void CdsForm::Form_Unload() {
    g().CDS_Actif = false;
    charge_ = false;
}

// ---- Tabs and toolbar ----------------------------------------------------------

void CdsForm::sstab1_Click() {
    // Prepares the tab that has just become current. It hangs on the value of sstab1, so moving
    // the tab from code, as Toolbar_Click does, runs it too and needs no extra call.
    handler([this] {
        switch (f_[QStringLiteral("sstab1")].value()) {
        case 1: {
            Control& longueur = f_[QStringLiteral("UserControl11")];
            const QString marge = f_[QStringLiteral("I_MARGE_L")].text();
            if (longueur.text() != marge) longueur.setText(marge);
            Trace_Superposition_CDS();
            auto t = [this](const char* name) { return f_[QString::fromLatin1(name)].text(); };
            auto texte = [](const char* key, const char* francais, const QString& valeur) {
                return Texte_Langue(QStringLiteral("F_CDS"), QString::fromLatin1(key), QString::fromUtf8(francais), {valeur});
            };
            // These are the wizard's own Text2 to Text5, rebuilt from the current entries on each
            // arrival on tab 1. Chords edited on tab 0 show here only through this refresh.
            f_[QStringLiteral("Text2")].setText(texte("Texte_Hauteur", "Hauteur : %1 m/m", t("I_Hauteur_Bloc")));
            f_[QStringLiteral("Text3")].setText(texte("Texte_Longueur", "Longueur : %1 m/m", t("I_Longueur_Bloc")));
            f_[QStringLiteral("Text4")].setText(texte("Texte_Emplanture", "Emplanture : %1 m/m", t("corde_empl")));
            f_[QStringLiteral("Text5")].setText(texte("Texte_Saumon", "Saumon : %1 m/m", t("corde_saum")));
            break;
        }
        case 2:
            PB_ACTUALIZE_Click(3);
            break;
        case 3:
            // The same choice as at the end of Traduit: Option2(0) at 1 means the left wing, any
            // other value the right. Change both places together, or the banner would differ
            // between a language change and a tab change.
            f_[QStringLiteral("I_zAile")].setCaption(
                f_[QStringLiteral("Option2(0)")].value() == 1
                    ? Texte_Langue(QStringLiteral("F_CDS"), QStringLiteral("Aile_Gauche"), QStringLiteral("AILE GAUCHE"))
                    : Texte_Langue(QStringLiteral("F_CDS"), QStringLiteral("Aile_Droite"), QStringLiteral("AILE DROITE")));
            break;
        default:
            break;
        }
    });
}

void CdsForm::Toolbar_Click(int bouton) {
    handler([this, bouton] {
        Control& onglets = f_[QStringLiteral("sstab1")];
        switch (bouton) {
        case 1:
            // A refused close leaves here, so neither the unload nor the window's closing hook
            // runs while a cut goes on.
            if (Form_QueryUnload()) break;
            Form_Unload();
            if (crochets().fermeFenetre) crochets().fermeFenetre();
            break;
        case 2:
            if (auto* main = mainwin::MainController::instance()) main->MN_Open_Click();
            // The wizard is refilled with the same pair of calls as in Form_Load. The outcome of
            // the open command is not looked at, so this also runs when it changed nothing.
            Init_CDS();
            Copie_Profils_CDS();
            for (int i = 0; i < 2; ++i) m().control(QStringLiteral("Text5"), i).setExtra(QStringLiteral("BackColor"), QColor(Qt::black));
            break;
        case 3:
            if (auto* main = mainwin::MainController::instance()) main->MN_SAVE_Click();
            break;
        case 4:
            // Back and next stay within tabs 0 to 3: on tab 0 back does nothing, on tab 3 next
            // does nothing. The new value triggers sstab1_Click.
            if (onglets.value() > 0) onglets.setValue(onglets.value() - 1);
            break;
        case 5:
            if (onglets.value() < 3) onglets.setValue(onglets.value() + 1);
            break;
        case 6:
            // The tab is changed first, so the preparation in sstab1_Click for tab 3 is done
            // before the command runs.
            onglets.setValue(3);
            Command6_Click();
            break;
        case 7: {
            // The gauge's visibility is held as the value of a control named "Visible" on its
            // form. It is toggled here, and the focus then goes back to the wizard whether the
            // gauge was shown or hidden.
            Control& jauge = form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
            if (jauge.value() == 1) {
                jauge.setValue(0);
            } else {
                jauge.setValue(1);
                if (crochets().jaugePremierPlan) crochets().jaugePremierPlan();
            }
            if (crochets().focus) crochets().focus(QStringLiteral("F_CDS"));
            break;
        }
        default:
            break;
        }
    });
}

// ---- Wing data -------------------------------------------------------------------

void CdsForm::env_Change() {
    garde([this] {
        Control& c = f_[QStringLiteral("env")];
        videZero(c);
        // Unlike the other boxes of this tab, the text is checked and rewritten as a number before
        // it reaches the main window.
        mc("Text17").setText(commeNombre(c));
    });
}

void CdsForm::corde_empl_Change() {
    garde([this] {
        Control& c = f_[QStringLiteral("corde_empl")];
        // A zero chord is not accepted: the box takes back the main window's value. With 250
        // there, entering "0" restores "250", and the copy below then changes nothing.
        if (num::leading(c.text()) == 0) c.setText(mc("Text2").text());
        mc("Text2").setText(c.text());
    });
}

void CdsForm::corde_saum_Change() {
    garde([this] {
        Control& c = f_[QStringLiteral("corde_saum")];
        if (num::leading(c.text()) == 0) c.setText(mc("Text3").text());
        mc("Text3").setText(c.text());
    });
}

void CdsForm::ep_empl_Change() {
    garde([this] {
        Control& c = f_[QStringLiteral("ep_empl")];
        videZero(c);
        // The text goes over as typed, with no check that it is a number; only an empty box is
        // replaced, by "0".
        mc("Text1").setText(c.text());
    });
}

void CdsForm::ep_saum_Change() {
    garde([this] {
        Control& c = f_[QStringLiteral("ep_saum")];
        videZero(c);
        mc("Text4").setText(c.text());
    });
}

// Sets the main window's Togglebutton3 when at least one internal cut is asked for: a skin
// thickness above 0 at either end, or one of the three boxes ticked. Skins "0" and "1.5" give 1;
// two zero skins with no box ticked give 0. Text that is no number counts as 0. Each handler of
// these five controls must call it, since nothing else here recomputes the toggle.
void CdsForm::regleDecoupes() {
    auto nombre = [this](const char* name) { return num::system(f_[QString::fromLatin1(name)].text()).value_or(0); };
    auto coche = [this](const char* name) { return f_[QString::fromLatin1(name)].value() != 0; };
    const bool decoupes = nombre("peau_empl") > 0 || nombre("peau_saum") > 0 || coche("I_Saignee") ||
                          coche("i_Longeron_Intrados") || coche("i_Longeron_extrados");
    mc("Togglebutton3").setValue(decoupes ? 1 : 0);
}

void CdsForm::peau_empl_Change() {
    // Uses handler and not garde, so it runs during filling as well. The main window's box and
    // toggle are written before Copie_Profils_CDS is called.
    handler([this] {
        Control& c = f_[QStringLiteral("peau_empl")];
        videZero(c);
        mc("Text22").setText(c.text());
        regleDecoupes();
        Copie_Profils_CDS();
    });
}

void CdsForm::peau_saum_Change() {
    handler([this] {
        Control& c = f_[QStringLiteral("peau_saum")];
        videZero(c);
        mc("Text28").setText(c.text());
        regleDecoupes();
        Copie_Profils_CDS();
    });
}

// Goes through the garde in i_align_Click, so during filling the calls from the tick box handlers
// below still update the main window but skip the alignment and the redraw.
void CdsForm::alignement() { i_align_Click(); }

void CdsForm::I_Saignee_Click() {
    handler([this] {
        mc("Option1").setValue(f_[QStringLiteral("I_Saignee")].value());
        regleDecoupes();
        Copie_Profils_CDS();
        alignement();
    });
}

void CdsForm::i_Longeron_Intrados_Click() {
    handler([this] {
        mc("Check1").setValue(f_[QStringLiteral("i_Longeron_Intrados")].value());
        regleDecoupes();
        Copie_Profils_CDS();
        alignement();
    });
}

void CdsForm::i_Longeron_extrados_Click() {
    handler([this] {
        mc("Check2").setValue(f_[QStringLiteral("i_Longeron_extrados")].value());
        regleDecoupes();
        Copie_Profils_CDS();
        alignement();
    });
}

void CdsForm::i_align_Click() {
    garde([this] {
        const int index = f_[QStringLiteral("i_align")].listIndex();
        bloc::blocForm()[QStringLiteral("Combo1")].setListIndex(index);
        mc("Combo1").setListIndex(index);
        // Read back after the main window's Combo1 is set, so a sweep that changes with the
        // alignment is the one shown. Writing the box can lead back here through i_Fleche_Change,
        // which copies the same text to zFleche, so the two stay equal.
        f_[QStringLiteral("i_Fleche")].setText(mc("zFleche").text());
        Trace_Superposition_CDS();
    });
}

void CdsForm::i_Fleche_Change() {
    garde([this] {
        Control& c = f_[QStringLiteral("i_Fleche")];
        videZero(c);
        // Must come before alignement(): i_align_Click reloads the box from the main window's
        // zFleche and would otherwise put the old sweep back over the one just entered.
        mc("zFleche").setText(c.text());
        bloc::blocForm()[QStringLiteral("zFleche")].setText(c.text());
        alignement();
    });
}

void CdsForm::I_Vrillage_Change() {
    garde([this] {
        Control& c = f_[QStringLiteral("I_Vrillage")];
        videZero(c);
        mc("Text15").setText(c.text());
        alignement();
    });
}

void CdsForm::Check_Identique(bool racine) {
    // The root follows the tip (Check1), or the tip the root (Check2).
    Control& boite = f_[racine ? QStringLiteral("Check1") : QStringLiteral("Check2")];
    Control& nom = f_[racine ? QStringLiteral("profil_empl") : QStringLiteral("profil_saum")];
    Control& bouton = f_[racine ? QStringLiteral("Command1") : QStringLiteral("Command2")];
    // Ticked, the following side takes the other's name and file, is reloaded, and its name box
    // and button are locked. Unticked, the controls are only unlocked: the name and the loaded
    // profile stay.
    if (boite.value() == 1) {
        nom.setText(f_[racine ? QStringLiteral("profil_saum") : QStringLiteral("profil_empl")].text());
        nom.setEnabled(false);
        bouton.setEnabled(false);
        Globals& G = g();
        if (racine) {
            // Charge_Profil receives just the side (1 root, 2 tip) and its chart, not a file name,
            // so the global is set before the call.
            G.Fichier_Emplanture = G.Fichier_Saumon;
            geometry::Charge_Profil(1, rootChart());
        } else {
            G.Fichier_Saumon = G.Fichier_Emplanture;
            geometry::Charge_Profil(2, tipChart());
        }
    } else {
        nom.setEnabled(true);
        bouton.setEnabled(true);
    }
    Copie_Profils_CDS();
}

void CdsForm::Check1_Click() {
    handler([this] { Check_Identique(true); });
}

void CdsForm::Check2_Click() {
    handler([this] { Check_Identique(false); });
}

void CdsForm::Command1_Click() {
    handler([this] {
        Ouvrir_Profil_CDS(1);
        // The new name has to be in profil_empl before Check_Identique(false), which copies it
        // from there to the tip when the tip follows the root.
        f_[QStringLiteral("profil_empl")].setText(m().control(QStringLiteral("Text5"), 0).text());
        for (int i = 0; i < 2; ++i) m().control(QStringLiteral("Text5"), i).setExtra(QStringLiteral("BackColor"), QColor(Qt::black));
        if (f_[QStringLiteral("Check2")].value() == 1) Check_Identique(false);
    });
}

void CdsForm::Command2_Click() {
    handler([this] {
        Ouvrir_Profil_CDS(2);
        f_[QStringLiteral("profil_saum")].setText(m().control(QStringLiteral("Text5"), 1).text());
        for (int i = 0; i < 2; ++i) m().control(QStringLiteral("Text5"), i).setExtra(QStringLiteral("BackColor"), QColor(Qt::black));
        if (f_[QStringLiteral("Check1")].value() == 1) Check_Identique(true);
    });
}

void CdsForm::Frame7_Drop() {
    handler([] { Ouvrir_Profil_CDS(2); });
}

void CdsForm::Text2_Change() {
    handler([this] { videZero(f_[QStringLiteral("Text2")]); });
}

void CdsForm::VScroll1_Scroll() {
    handler([] { Trace_Superposition_CDS(); });
}

// Returns the key the box should receive, unchanged when no branch deals with the control. The
// function given to handler writes the local rendu by reference, so it has to finish before
// handler returns.
int CdsForm::KeyPress(const QString& controle, int key, const TextBoxRef* box) {
    int rendu = key;
    handler([&] {
        // The placement side is asked first; when it answers, its key is final and the filters
        // below are skipped.
        if (std::optional<int> k = touchePlacement(controle, key, box)) {
            rendu = *k;
            return;
        }
        const QString n = controle.toLower();
        auto entier = [&] { rendu = keys::verifInteger(static_cast<std::int16_t>(key), box, false); };
        if (n == QLatin1String("corde_empl")) {
            if (key == 13) {
                Control& racine = f_[QStringLiteral("corde_empl")];
                const Control& saumon = f_[QStringLiteral("corde_saum")];
                // Enter validates the rule that the root chord is not smaller than the tip chord.
                // With root 180 and tip 200, message 15 appears and the root becomes 200. The
                // early return passes Enter on without the integer filter.
                if (num::leading(racine.text()) < num::leading(saumon.text())) {
                    Affiche_Message(15);
                    racine.setText(saumon.text());
                    return;
                }
            }
            entier();
        } else if (n == QLatin1String("corde_saum")) {
            if (key == 13) {
                Control& saumon = f_[QStringLiteral("corde_saum")];
                const Control& racine = f_[QStringLiteral("corde_empl")];
                // The same rule seen from the tip: with root 200 and tip 220, message 16 appears,
                // the tip becomes 200 and the focus is put back on it. Here the key still goes
                // through the filter afterwards.
                if (num::leading(saumon.text()) > num::leading(racine.text())) {
                    Affiche_Message(16);
                    saumon.setText(racine.text());
                    if (crochets().focus) crochets().focus(QStringLiteral("corde_saum"));
                }
            }
            entier();
        } else if (n == QLatin1String("env") || n == QLatin1String("ep_empl") || n == QLatin1String("ep_saum") ||
                   n == QLatin1String("text2")) {
            entier();
        }
    });
    return rendu;
}

// Sends a click to its handler by control name, ignoring case and surrounding spaces. True means
// the click was dealt with here; otherwise the placement side gives the answer.
bool CdsForm::clic(const QString& controle) {
    const QString n = controle.trimmed();
    auto bascule = [this](const QString& name) {
        Control& c = f_[name];
        c.setValue(c.value() == 1 ? 0 : 1);
    };
    for (const char* boite : {"Check1", "Check2", "I_Saignee", "i_Longeron_Intrados", "i_Longeron_extrados"}) {
        if (n.compare(QLatin1String(boite), Qt::CaseInsensitive) == 0) {
            // Only the value is flipped: its change signal runs the handler connected in the
            // constructor. Calling that handler here as well would do the work twice.
            bascule(QString::fromLatin1(boite));
            return true;
        }
    }
    if (n.startsWith(QLatin1String("Toolbar("), Qt::CaseInsensitive) && n.endsWith(u')')) {
        // "Toolbar(" is 8 characters long, so "Toolbar(6)" leaves "6)", whose leading number 6 is
        // the button.
        Toolbar_Click(static_cast<int>(num::leading(n.mid(8))));
        return true;
    }
    if (n.compare(QLatin1String("Heat(0)"), Qt::CaseInsensitive) == 0) {
        Heat_Click(0);
        return true;
    }
    if (n.compare(QLatin1String("Heat(1)"), Qt::CaseInsensitive) == 0) {
        Heat_Click(1);
        return true;
    }
    if (n.compare(QLatin1String("PB_Chauffe"), Qt::CaseInsensitive) == 0) {
        PB_Chauffe_Click(f_[QStringLiteral("PB_Chauffe")].value() != 1);
        return true;
    }
    if (n.compare(QLatin1String("Command1"), Qt::CaseInsensitive) == 0) {
        Command1_Click();
        return true;
    }
    if (n.compare(QLatin1String("Command2"), Qt::CaseInsensitive) == 0) {
        Command2_Click();
        return true;
    }
    if (n.compare(QLatin1String("Frame7"), Qt::CaseInsensitive) == 0) {
        Frame7_Drop();
        return true;
    }
    return clicPlacement(n);
}

// ---- Installation ------------------------------------------------------------------

CdsForm& install() {
    // The main and block forms come first because the wizard's handlers reach into their controls
    // by name.
    mainwin::install();
    bloc::installeForme();
    bloc::installPanneauMateriau();
    FormModel& f = cdsForm();
    // Calling install() again returns the existing form as long as it is bound to this same model,
    // so the signals are not connected a second time.
    if (CdsForm* c = CdsForm::instance(); c && &c->model() == &f) return *c;
    initCdsModel(f);
    // Not deleted here: the model f is its parent and owns it. The placement wiring follows
    // because it needs the finished object.
    auto* c = new CdsForm(f);
    connectePlacement(*c);
    attacheEntrees(f);
    apercuEmplanture().setVisible(true);
    apercuSaumon().setVisible(true);
    return *c;
}

} // namespace vx::cds

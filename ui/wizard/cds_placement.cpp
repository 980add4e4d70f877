/*
 * Couples the cut wizard's fields with the shared block values and the block form, whose rules
 * work out the placement. A changed field updates a shared value or a block box, and where a box
 * may correct the entry, its text is copied back while the filling flag silences the wizard's
 * handlers. A refresh runs Option1_Click, which pushes the fields into the block form, then
 * Option2_Click, which reloads the boxes, checks the fit in the machine and stores a signature of
 * its inputs. Command6_Click launches a cut only while that signature still matches, and lends the
 * block form a pilot that tracks the run.
 */
#include "cds_placement.h"
#include "app/wingfields.h"

#include "cds_model.h"
#include "cds_superposition.h"

#include "app/blocpilote.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/messages.h"
#include "geometry/extents.h"
#include "geometry/profilechart.h"
#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/safestate.h"
#include "ui/block/bloc_checks.h"
#include "ui/block/bloc_forme.h"
#include "ui/block/bloc_model.h"
#include "ui/block/bloc_placement.h"
#include "ui/block/bloc_vues.h"

#include <QObject>
#include <cmath>
#include <initializer_list>

namespace vx::cds {

namespace {

constexpr int kEntree = 13;

FormModel& mainF() { return form(QStringLiteral("Main")); }
Control& w(const char* name) { return cdsForm()[QString::fromLatin1(name)]; }
Control& m(const char* name) { return mainF()[QString::fromLatin1(name)]; }
// Loads the block form on demand, so a handler may touch a box without knowing whether the form
// has been opened. chargeBloc() must not use this helper, as it would call itself.
Control& b(const char* name) {
    chargeBloc();
    return bloc::blocForm()[QString::fromLatin1(name)];
}

// A field as a number: the comma notation, else the number it begins with (0 when none).
double nombre(const QString& t) {
    if (const auto v = num::system(t)) return *v;
    return num::leading(t);
}
double nombre(const Control& c) { return nombre(c.text()); }
QString texte(double v) { return num::general(v); }

// Writes a text only when it differs, so that two fields that mirror each
// other settle.
void ecrit(Control& c, const QString& t) {
    if (c.text() != t) c.setText(t);
}

// Empty becomes "0".
void zeroSiVide(Control& c) {
    if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
}

int onglet() { return w("sstab1").value(); }
void setOnglet(int i) { w("sstab1").setValue(i); }

// The wizard's Tag "1" around a write.
template <class F>
void enRemplissant(F&& fn) {
    // The tag is cleared at the end rather than put back, so a call inside a longer filling also
    // ends that one. It is cleared on an exception too; otherwise the handlers that test remplit()
    // would stay silent from then on.
    setTag(QStringLiteral("1"));
    try {
        fn();
    } catch (...) {
        setTag(QString());
        throw;
    }
    setTag(QString());
}

void handler(const std::function<void()>& fn) { safety::runHandler(fn); }

// ---- The state of the last placement and of the cut ----------------------------

// The cut launched here; the last successful placement is kept on the model
// (the signature of what it read, empty when none).
struct Etat {
    // True from the launch until the run's end callback has finished, or until the launch throws.
    // Command6_Click refuses a new cut meanwhile.
    bool enCours = false;
    // Counts launches as they are attempted: one that throws stays counted.
    int lancees = 0;
};
const QString kPlacement = QStringLiteral("PlacementReussi");
void setPlacementReussi(const QString& signature) { cdsForm().setValue(kPlacement, signature); }
Etat& etat() {
    static Etat e;
    return e;
}

// Everything the placement reads, as one text: two equal texts mean that
// nothing changed.
QString signature() {
    // The order of the entries is part of the result, so both sides of a comparison must come from
    // this function.
    QStringList s;
    FormModel& f = cdsForm();
    for (const char* c : {"I_Largeur_Bloc", "I_Longueur_Bloc", "I_Hauteur_Bloc", "I_Marge", "I_POS_L", "I_POS_H",
                          "I_MARGE_L", "I_MARGE_H", "i_Fleche", "I_Diedre"})
        s << f[QString::fromLatin1(c)].text();
    // Button 0 is enough to describe a pair, since selecting one button clears the other.
    s << QString::number(f[QStringLiteral("Option1(0)")].value()) << QString::number(f[QStringLiteral("Option2(0)")].value());
    FormModel& mf = mainF();
    for (const char* c : {"Text1", "Text2", "Text3", "Text4", "Text15", "Text17", "Text27", "zFleche"})
        s << mf[QString::fromLatin1(c)].text();
    s << QString::number(mf[QStringLiteral("Combo1")].listIndex());
    // Machine sizes and shared values are included beside the fields, so a change made to them
    // elsewhere also makes the last placement out of date.
    const Config_Machine& cf = config();
    const Bloc_Defauts& d = blocDefauts();
    for (double v : {cf.Machine_Largeur, cf.Machine_Longueur, cf.Machine_Hauteur, d.Bloc_Largeur, d.Bloc_Longueur,
                     d.Bloc_Hauteur, d.Marge_Gauche, d.Marge_Inferieure, d.Marge_a_Vide, d.Marge_Basse, d.Marge_Haute})
        s << num::exact(v);
    s << QString::number(g().Cote_Aile);
    // The separator keeps neighbouring entries apart: without it "1", "23" and "12", "3" would
    // both give "123" and pass as the same placement.
    return s.join(u'\x1f');
}

// The pilot of a cut launched by the wizard: the block form's own, told
// when the run has ended.
class PiloteCDS : public PiloteBloc {
public:
    // Not owned. It must be set before any call, since each method forwards to it without a test;
    // Command6_Click fills it in before installing the pilot.
    PiloteBloc* base = nullptr;
    void decoupe(std::function<void()> fin) override {
        etat().enCours = true;
        ++etat().lancees;
        try {
            // The callback captures only fin and reaches the state through etat(), never through
            // this object. It can therefore run after Command6_Click has returned and its local
            // pilot is gone.
            base->decoupe([fin] {
                struct Fin {
                    // Being in a destructor, the reset happens after fin() and also when fin()
                    // throws. While fin() runs, the cut still counts as running.
                    ~Fin() { etat().enCours = false; }
                } finDecoupe;
                // The caller may pass no end function, and calling an empty std::function would
                // throw.
                if (fin) fin();
            });
        } catch (...) {
            // A launch that failed before the run took its end: no cut runs.
            etat().enCours = false;
            throw;
        }
    }
    bool moteursOn() override { return base->moteursOn(); }
    void chauffe(int on) override { base->chauffe(on); }
    void stop() override { base->stop(); }
    void afficheProgression() override { base->afficheProgression(); }
    void supprimeFichiers() override { base->supprimeFichiers(); }
    void positionnerDepart(std::function<void()> fin) override { base->positionnerDepart(std::move(fin)); }
};

// ---- The change handlers ----------------------------------------------------------

// I_Largeur_Bloc, I_Longueur_Bloc, I_Marge, I_POS_L and I_POS_H: empty becomes
// "0"; unless the wizard fills, the shared value takes the text.
void champSimple(const char* nom, double Bloc_Defauts::*valeur) {
    // The pointer to member selects the shared value: for "I_Marge" holding 25, Marge_Gauche
    // becomes 25. The empty text is replaced before the filling test, so a field filled with
    // nothing also shows "0".
    Control& c = w(nom);
    zeroSiVide(c);
    if (remplit()) return;
    blocDefauts().*valeur = nombre(c);
}

void I_MARGE_L_Change() {
    Control& c = w("I_MARGE_L");
    zeroSiVide(c);
    if (remplit()) return;
    blocDefauts().Marge_a_Vide = nombre(c);
    // The mirror is written under the filling tag, so UserControl11_Change returns at once instead
    // of writing back here.
    if (onglet() == 2) enRemplissant([&c] { ecrit(w("UserControl11"), c.text()); });
}

// Unlike I_MARGE_L_Change, this writes no shared value; it only mirrors the text into Text1 on tab
// 2.
void I_MARGE_H_Change() {
    Control& c = w("I_MARGE_H");
    zeroSiVide(c);
    if (!remplit() && onglet() == 2) enRemplissant([&c] { ecrit(w("Text1"), c.text()); });
}

void I_Hauteur_Bloc_Change() {
    Control& c = w("I_Hauteur_Bloc");
    zeroSiVide(c);
    const Control& racine = w("ep_empl");
    // The block can't be lower than ep_empl: with 80 there, an entry of 60 becomes 80. This stands
    // before the filling test, so values written by the program are raised as well.
    if (nombre(c) < nombre(racine)) c.setText(racine.text());
    if (remplit()) return;
    Control& hauteur = b("Text5");
    hauteur.setText(c.text());
    // Text5 may have corrected the height by its own rule, so the field takes what the box now
    // shows.
    enRemplissant([&] { ecrit(c, hauteur.text()); });
}

void Text1_Change(const std::function<void()>& alignement) {
    // While the wizard fills, alignement is skipped too, not just the copying.
    if (remplit()) return;
    Control& c = w("Text1");
    zeroSiVide(c);
    if (onglet() == 1) {
        // The refresh must come before the write to Text18: Option2_Click loads that box from the
        // shared margin and would overwrite the new entry.
        PB_ACTUALIZE_Click(0);
        Control& aile = b("Text18");
        aile.setText(c.text());
        enRemplissant([&] {
            // Both wizard fields take the text the box kept, so they agree even if it corrected
            // the entry.
            ecrit(c, aile.text());
            ecrit(w("I_MARGE_H"), c.text());
        });
    }
    if (alignement) alignement();
}

void UserControl11_Change() {
    if (remplit()) return;
    Control& c = w("UserControl11");
    zeroSiVide(c);
    blocDefauts().Marge_a_Vide = nombre(c);
    if (onglet() == 1) {
        // Written before the refresh because Option1_Click pushes I_MARGE_L into the block form.
        // No tag is set, so I_MARGE_L_Change runs, but on tab 1 it doesn't mirror the value back.
        ecrit(w("I_MARGE_L"), c.text());
        PB_ACTUALIZE_Click(0);
        // The refresh may have changed I_MARGE_L, so its text is read again. A different text runs
        // this handler once more, and the exchange stops when both are equal.
        ecrit(c, w("I_MARGE_L").text());
        Trace_Superposition_CDS();
    }
}

void I_Diedre_Change() {
    if (remplit()) return;
    Control& c = w("I_Diedre");
    zeroSiVide(c);
    // A dihedral is accepted only when the block is higher than ep_empl: with 80 for both, the
    // entry goes back to "0".
    if (nombre(w("I_Hauteur_Bloc")) <= nombre(w("ep_empl"))) c.setText(QStringLiteral("0"));
    Control& largeur = b("Text4");
    if (nombre(largeur) != blocDefauts().Bloc_Largeur) largeur.setText(texte(blocDefauts().Bloc_Largeur));
    Control& diedre = b("Text17");
    diedre.setText(c.text());
    enRemplissant([&] { ecrit(c, diedre.text()); });
    Trace_Superposition_CDS();
}

void I_degagement_Click() {
    Trace_Superposition_CDS();
    b("I_degagement").setListIndex(w("I_degagement").listIndex());
}

// One option of a pair selected at a time; the handler runs for the one selected.
void option(const char* nom, int index, void (*clic)(int)) {
    // With two buttons, 1 - index is the other one: index 0 clears button 1. That change to 0 is
    // ignored by the slots in Placement, so only the selected button's handler runs.
    cdsForm().control(QString::fromLatin1(nom), 1 - index).setValue(0);
    clic(index);
}

// Holds the wizard's connections. As a child of the model it goes away with it, and its object
// name lets connectePlacement() see that the connections exist.
class Placement : public QObject {
public:
    Placement(FormModel& f, const std::function<void()>& alignement) : QObject(&f) {
        setObjectName(QStringLiteral("PlacementCDS"));
        auto surTexte = [this, &f](const char* nom, std::function<void()> fn) {
            connect(&f[QString::fromLatin1(nom)], &Control::textChanged, this, [fn] { handler(fn); });
        };
        surTexte("I_Largeur_Bloc", [] { champSimple("I_Largeur_Bloc", &Bloc_Defauts::Bloc_Largeur); });
        surTexte("I_Longueur_Bloc", [] { champSimple("I_Longueur_Bloc", &Bloc_Defauts::Bloc_Longueur); });
        surTexte("I_Marge", [] { champSimple("I_Marge", &Bloc_Defauts::Marge_Gauche); });
        surTexte("I_POS_L", [] { champSimple("I_POS_L", &Bloc_Defauts::Marge_Inferieure); });
        surTexte("I_POS_H", [] { champSimple("I_POS_H", &Bloc_Defauts::Marge_Basse); });
        surTexte("I_MARGE_L", &I_MARGE_L_Change);
        surTexte("I_MARGE_H", &I_MARGE_H_Change);
        surTexte("I_Hauteur_Bloc", &I_Hauteur_Bloc_Change);
        // The function is captured by copy, because the reference given to the constructor may no
        // longer be valid when the text changes.
        surTexte("Text1", [alignement] { Text1_Change(alignement); });
        surTexte("UserControl11", &UserControl11_Change);
        surTexte("I_Diedre", &I_Diedre_Change);
        connect(&f[QStringLiteral("I_degagement")], &Control::valueChanged, this,
                [] { handler(&I_degagement_Click); });
        for (int i = 0; i < 2; ++i) {
            connect(&f.control(QStringLiteral("Option1"), i), &Control::valueChanged, this, [i](int v) {
                // Only a selection counts; the clearing of the other button arrives here with 0.
                if (v != 0) handler([i] { option("Option1", i, &Option1_Click); });
            });
            connect(&f.control(QStringLiteral("Option2"), i), &Control::valueChanged, this, [i](int v) {
                if (v != 0) handler([i] { option("Option2", i, &Option2_Click); });
            });
        }
    }
};

// ---- Placement helpers ------------------------------------------------------------

double champ(bloc::Champ c) { return nombre(bloc::Bloc().texte(c)); }

// True when one pair lies further apart than the limit.
bool depasse(std::initializer_list<std::pair<bloc::Champ, bloc::Champ>> paires, double limite) {
    for (const auto& [a, c] : paires) {
        const double va = champ(a), vc = champ(c);
        // The distance is taken without its sign, and a distance equal to the limit still fits:
        // for a limit of 1000, positions -100 and 900 pass, while -100 and 950 give 1050 and fail.
        if (std::fabs(va - vc) > limite) return true;
    }
    return false;
}

// The block form's view copied into MSChart4: its grid and its look.
void copieVue(const bloc::GraphiqueBloc& source) {
    bloc::GraphiqueBloc& cible = vueBlocCDS();
    cible.setTitre(source.titre());
    // Series are numbered from 1, not 0.
    for (int k = 1; k <= bloc::GraphiqueBloc::kSeries; ++k) cible.setSerie(k, source.serie(k));
    cible.setMaximumY(source.maximumY());
    cible.setGrille(source.grille());
}

bool dessus() { return w("Option1(0)").checked(); }

// The failure end of the wing-side handling.
void echec(const char* graphique, int message) {
    // The chart is selected before the drawing call, so the user sees the view in which the wing
    // doesn't fit when the message appears.
    g().Graphique_Courant = QString::fromLatin1(graphique);
    bloc::Trace_Vue_Active();
    Message_Bloc(message);
    bloc::Ferme();
}

} // namespace

// ---- Model and state -------------------------------------------------------------

bool remplit() { return cdsForm().filling; }

// Any text other than "1", the empty one included, ends the filling.
void setTag(const QString& tag) { cdsForm().filling = tag == QLatin1String("1"); }

void connectePlacement(FormModel& f, const std::function<void()>& alignement) {
    // A second call does nothing, and its alignement is dropped. Without this test each change
    // would run its handler twice.
    if (f.findChild<QObject*>(QStringLiteral("PlacementCDS"), Qt::FindDirectChildrenOnly)) return;
    new Placement(f, alignement);
}

void chargeBloc() {
    bloc::installeForme();
    bloc::installeVues();
    // The two install calls above run each time, but the loading and first copy of values happen
    // only while the form isn't loaded, so later calls don't overwrite its boxes.
    if (bloc::Charge()) return;
    bloc::Form_Load();
    // The boxes a hidden form's rules read get the main window's and the
    // shared block values, quietly, as its activation gives them.
    bloc::Bloc bl;
    const QString avant = bl.etat();
    bl.setEtat(QStringLiteral("1"));
    bloc::Copie_Activation();
    bl.setEtat(avant);
}

void Maj_Bloc_CDS() {
    FormModel& f = cdsForm();
    // The grid is copied only on tab 2 and only outside a filling, so the test has to come before
    // the flag is set below.
    if (f[QStringLiteral("sstab1")].value() == 2 && !f.filling) {
        const bool dessus = f[QStringLiteral("Option1(0)")].value() == 1;
        vueBlocCDS().setGrille(dessus ? bloc::vueDessus().grille() : bloc::vueFace().grille());
    }
    // Keeps the change handlers from writing the fields back to the shared values while these are
    // being copied out one by one.
    f.filling = true;
    const Bloc_Defauts& b = blocDefauts();
    const std::pair<const char*, double> champs[] = {
        {"I_Marge", b.Marge_Gauche},          {"I_POS_L", b.Marge_Inferieure},    {"I_MARGE_L", b.Marge_a_Vide},
        {"I_POS_H", b.Marge_Basse},           {"I_MARGE_H", b.Marge_Haute},       {"I_Largeur_Bloc", b.Bloc_Largeur},
        {"I_Longueur_Bloc", b.Bloc_Longueur}, {"I_Hauteur_Bloc", b.Bloc_Hauteur},
    };
    for (const auto& [nom, valeur] : champs) f[QString::fromLatin1(nom)].setText(num::general(valeur));
    bloc::Bloc blocForme(bloc::blocForm());
    blocForme.setEtat(QStringLiteral("1"));
    f.filling = false;
    // The block form's state ends empty whatever it was before, so the "0" set by Option2_Click
    // doesn't outlast a successful placement.
    blocForme.setEtat(QString());
}


bool decoupeEnCours() { return etat().enCours; }

int decoupesLancees() { return etat().lancees; }

// An empty result tells the caller that the control isn't one of the placement fields, which
// differs from a returned key code of 0.
std::optional<int> touchePlacement(const QString& controle, int key, const TextBoxRef* box) {
    for (const char* n : {"I_Largeur_Bloc", "I_Longueur_Bloc", "I_Hauteur_Bloc", "I_Marge", "I_POS_L", "I_POS_H",
                          "I_MARGE_L", "I_MARGE_H"})
        if (controle.trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return KeyPress(controle, key, box);
    return std::nullopt;
}

// Returns true when the name belongs to a placement control, whatever its handler then did, and
// false to let the caller look elsewhere.
bool clicPlacement(const QString& controle) {
    const QString n = controle.trimmed().toLower();
    for (const char* groupe : {"option1", "option2"}) {
        for (int i = 0; i < 2; ++i) {
            if (n != QStringLiteral("%1(%2)").arg(QLatin1String(groupe)).arg(i)) continue;
            Control& c = cdsForm().control(QString::fromLatin1(groupe), i);
            if (c.checked()) {
                // Already selected: the click runs its handler all the same.
                const bool vue = n.startsWith(QLatin1String("option1"));
                handler([vue, i] {
                    if (vue) Option1_Click(i);
                    else Option2_Click(i);
                });
            } else {
                // No handler is called here: the change of value starts it through the connection
                // made in Placement.
                choisitOption(cdsForm(), QString::fromLatin1(groupe), i);
            }
            return true;
        }
    }
    if (n == QLatin1String("pb_actualize(0)") || n == QLatin1String("pb_actualize(3)")) {
        handler([] { PB_ACTUALIZE_Click(3); });
    } else if (n == QLatin1String("command5(0)")) {
        handler([] { Command5_Click(0); });
    } else if (n == QLatin1String("command3")) {
        handler([] { Command3_Click(); });
    } else if (n == QLatin1String("command6")) {
        handler([] { Command6_Click(); });
    } else if (n == QLatin1String("command4")) {
        handler([] { Command4_Click(); });
    } else {
        return false;
    }
    return true;
}

bool placementCourant() {
    const QString s = cdsForm().value(kPlacement).toString();
    // The stored text is empty before the first placement, while one is being worked out and after
    // a failed check; none of these counts as current.
    return !s.isEmpty() && s == signature();
}

// ---- Key presses -----------------------------------------------------------------

int KeyPress(const QString& champ, int key, const TextBoxRef* box) {
    const QString n = champ.trimmed();
    auto est = [&n](const char* nom) { return n.compare(QLatin1String(nom), Qt::CaseInsensitive) == 0; };
    if (key == kEntree) {
        if (est("I_Largeur_Bloc")) {
            Control& c = w("I_Largeur_Bloc");
            if (nombre(c) < nombre(w("env"))) c.setText(w("env").text());
            const double machine = config().Machine_Largeur;
            // The machine limit is applied after the env minimum and so prevails: with env at 1200
            // and a machine width of 1000, an entry of 500 goes to 1200, then to 1000.
            if (nombre(c) > machine) c.setText(texte(machine));
        }
        PB_ACTUALIZE_Click(3);
    }
    if (onglet() == 2) {
        if (est("I_MARGE_L")) {
            enRemplissant([] { ecrit(w("UserControl11"), w("I_MARGE_L").text()); });
        } else if (est("I_MARGE_H")) {
            b("Text18").setText(w("I_MARGE_H").text());
            enRemplissant([] { ecrit(w("Text1"), w("I_MARGE_H").text()); });
        }
    }
    return keys::verifInteger(static_cast<std::int16_t>(key), box, false);
}

// ---- The view choice and the wing side ---------------------------------------

void Option1_Click(int) {
    // The index is ignored, as the view is read from the buttons through dessus(). Returning here
    // also stops writes made under the filling tag from starting a placement.
    if (remplit()) return;
    chargeBloc();
    // 1. The wizard's fields into the block form, each through the box's rule.
    const std::pair<const char*, const char*> pousse[] = {
        {"Text1", "I_Marge"},         {"Text12", "I_POS_L"},         {"Text8", "I_MARGE_L"},
        {"Text26", "I_POS_H"},        {"Text18", "I_MARGE_H"},       {"Text4", "I_Largeur_Bloc"},
        {"Text11", "I_Longueur_Bloc"}, {"Text5", "I_Hauteur_Bloc"}, {"zFleche", "i_Fleche"},
        {"Text17", "I_Diedre"}};
    // The order of the pairs is the order in which the boxes' rules run, so a box is checked
    // against those already written and the old content of those still to come.
    for (const auto& [boite, champ] : pousse) b(boite).setText(w(champ).text());
    // 2 and 3.
    g().Graphique_Courant = dessus() ? QStringLiteral("MSChart1") : QStringLiteral("MSChart2");
    // The views are drawn and copied only on tab 2, where the wizard shows them; elsewhere only
    // the values are exchanged.
    if (onglet() == 2) {
        bloc::Trace_Vue_Active();
        copieVue(dessus() ? bloc::vueDessus() : bloc::vueFace());
    }
    // 4. The block form's values back.
    enRemplissant([] {
        const std::pair<const char*, const char*> relit[] = {
            {"I_Marge", "Text1"},         {"I_POS_L", "Text12"},        {"I_MARGE_L", "Text8"},
            {"I_POS_H", "Text26"},        {"I_MARGE_H", "Text18"},      {"I_Largeur_Bloc", "Text4"},
            {"I_Longueur_Bloc", "Text11"}, {"I_Hauteur_Bloc", "Text5"}};
        // The sweep and dihedral pushed above aren't read back here, so i_Fleche and I_Diedre keep
        // their entries.
        for (const auto& [champ, boite] : relit) w(champ).setText(b(boite).text());
    });
}

void Option2_Click(int index) {
    if (remplit()) return;
    chargeBloc();
    // Cleared before any work, so that leaving through a failed check can't keep an earlier
    // placement valid.
    setPlacementReussi(QString());
    Globals& G = g();
    const Config_Machine& cf = config();
    Bloc_Defauts& d = blocDefauts();
    bloc::Bloc bl;
    // 1. The wing side.
    G.Cote_Aile = index;
    for (int i = 0; i < 2; ++i)
        bl.form().control(QStringLiteral("Option1"), i).setValue(cdsForm().control(QStringLiteral("Option2"), i).value());
    // 2 and 3.
    {
        Control& debut = b("Text12");
        // The start may go no further than the machine length less the block length: 1200 - 800
        // leaves 400. The bound is set before the start is written, so the new start meets the
        // current limit.
        debut.setRange(debut.minimum(), cf.Machine_Longueur - d.Bloc_Longueur);
    }
    bl.form().setValue(QStringLiteral("daplb"), vx::Profondeur_Intrados());
    // 4 to 10.
    b("Text12").setText(texte(d.Marge_Inferieure));
    b("Text8").setText(texte(d.Marge_a_Vide));
    b("Text7").setText(m("Text1").text());
    b("Text9").setText(m("Text4").text());
    {
        Control& largeur = b("Text3");
        largeur.setText(texte(cf.Machine_Largeur));
        // A machine width of 0 is replaced by 1000 in the box only; the configuration keeps its 0.
        if (nombre(largeur) == 0) largeur.setText(QStringLiteral("1000"));
    }
    b("Text10").setText(m("Text17").text());
    b("Combo1").setListIndex(m("Combo1").listIndex());
    b("Text11").setText(texte(d.Bloc_Longueur));
    b("Text4").setText(texte(d.Bloc_Largeur));
    b("Text6").setText(texte(bloc::strict(mainF(), QStringLiteral("Text15"))));
    b("zFleche").setText(m("zFleche").text());
    b("Text17").setText(texte(bloc::strict(mainF(), QStringLiteral("Text27"))));
    b("Text1").setText(texte(d.Marge_Gauche));
    b("Text18").setText(texte(d.Marge_Haute));
    b("Text26").setText(texte(d.Marge_Basse));
    // 11: the shared block start is a number here; it is never an empty text.
    // 12.
    {
        Control& vitesse = b("HScroll8");
        vitesse.setRange(vitesse.minimum(), cf.V_Max);
        vitesse.setValue(m("HScroll1").value());
        b("HScroll9").setValue(m("HScroll11").value());
    }
    // 13.
    bl.form().control(QStringLiteral("Option1"), G.Cote_Aile).setValue(1);
    bl.setEtat(QStringLiteral("0"));
    // 14.
    bloc::Verif_Aile_Dessus();
    // The check above may have moved the boxes, so the shared values take the result before the
    // fit is tested.
    d.Marge_Inferieure = nombre(b("Text12"));
    d.Marge_a_Vide = nombre(b("Text8"));
    // 15. Length check.
    using C = bloc::Champ;
    // Both ends of one side are compared with both ends of the other, because sweep and taper
    // decide which pair lies furthest apart. One pair beyond the machine length is enough to fail.
    if (depasse({{C::X_BA_Cote0, C::X_BdF_CoteW},
                 {C::X_BdF_Cote0, C::X_BA_CoteW},
                 {C::X_BA_Cote0, C::X_BA_CoteW},
                 {C::X_BdF_Cote0, C::X_BdF_CoteW}},
                cf.Machine_Longueur)) {
        // A failure returns before Maj_Bloc_CDS() and the signature, so the wizard's fields aren't
        // refreshed here and no cut can start from this placement.
        bl.champ(C::Etat_Placement).setText(QStringLiteral("99"));
        bloc::vueDessus().auPremierPlan();
        echec("MSChart1", 2);
        return;
    }
    // 16.
    b("Text5").setText(texte(d.Bloc_Hauteur));
    // The face is worked out after the block height has been written, and its margins are then
    // taken into the shared values for the height check.
    bloc::Calcul_Face();
    d.Marge_Basse = nombre(b("Text26"));
    d.Marge_Haute = nombre(b("Text18"));
    // 17. Height check.
    if (depasse({{C::Y_Haut_Cote0, C::Y_Bas_CoteW},
                 {C::Y_Bas_Cote0, C::Y_Haut_CoteW},
                 {C::Y_Haut_Cote0, C::Y_Haut_CoteW},
                 {C::Y_Bas_Cote0, C::Y_Bas_CoteW}},
                cf.Machine_Hauteur)) {
        bl.champ(C::Etat_Placement).setText(QStringLiteral("88"));
        bloc::vueFace().auPremierPlan();
        echec("MSChart2", 200);
        return;
    }
    // 18.
    b("Text11").setText(bloc::Longueur_Bloc_Mini());
    bloc::Verif_Bloc_Dessus();
    // Must precede the signature: it rewrites fields that signature() reads, and in the other
    // order the stored text could differ from the current one at once.
    Maj_Bloc_CDS();
    setPlacementReussi(signature());
}

// The index is ignored. Option1_Click goes first so that the fields reach the block form before
// Option2_Click reloads the boxes and tests the fit.
void PB_ACTUALIZE_Click(int) {
    Option1_Click(dessus() ? 0 : 1);
    Option2_Click(w("Option2(0)").checked() ? 0 : 1);
}

void Command5_Click(int index) {
    if (index != 0) return;
    // Equal margins on both sides: a machine width of 1000 and a block of 600 give 200.
    const double centre = (config().Machine_Largeur - blocDefauts().Bloc_Largeur) / 2;
    Control& marge = w("I_Marge");
    const auto v = num::system(marge.text());
    // When the block is already centred there is no refresh. A text that isn't a number is
    // replaced like any other margin.
    if (v && *v == centre) return;
    // The change handler stores the new margin in the shared values, which the refresh on the next
    // line reads.
    marge.setText(texte(centre));
    PB_ACTUALIZE_Click(3);
}

void Command3_Click() {
    Charge_Table(1);
    PB_ACTUALIZE_Click(3);
}

// ---- Cut launch and STOP ---------------------------------------------------------

void Command6_Click() {
    if (etat().enCours) return;
    // A 0 in either box counts as not calculated, and forces a refresh even if the signature still
    // matches.
    const bool calcule = nombre(b("Text21")) != 0 && nombre(b("Text20")) != 0;
    if (!calcule || !placementCourant()) {
        // The tab change runs the refresh; on the "Positionnement" tab
        // itself, which a change to it would not run again, the refresh runs
        // here.
        if (onglet() == 2) PB_ACTUALIZE_Click(3);
        else setOnglet(2);
        setOnglet(3);
    }
    // No cut after a failed fit check: its warning has been shown.
    if (!placementCourant()) return;
    PiloteCDS pilote;
    pilote.base = &piloteBloc();
    setPiloteBloc(&pilote);
    struct Retour {
        PiloteBloc* base;
        // Puts the former pilot back on return and on an exception. This object is declared after
        // the pilot and so destroyed before it, which means the registered pointer never refers to
        // a destroyed pilot.
        ~Retour() { setPiloteBloc(base); }
    } retour{pilote.base};
    bloc::Command3_Click();
}

// The running flag isn't cleared here: that is left to the end callback given to the pilot, so a
// new launch stays refused until the run has really ended.
void Command4_Click() {
    PiloteBloc& p = piloteBloc();
    p.stop();
    g().Flag_Stop = 1;
    w("Command4").setExtra(QStringLiteral("BackColor"), bloc::kFaceBouton);
    w("PB_Chauffe").setValue(0);
    // The heat is switched off by a direct call, so it doesn't depend on a handler answering the
    // button's change.
    p.chauffe(0);
}

} // namespace vx::cds

/*
 * Links the material lists, the heat mode and the two bars of the block form, and passes the
 * results to the main window. Choosing a material loads its fields into the text boxes; in
 * automatic mode the speed handler then derives the heat from them and writes the heat bar, whose
 * own handler updates the drive setting. The lists and bars react to value changes, so a write
 * from code starts the same chain as a user's action. Two brakes limit it: the form state "1"
 * while the form fills, and the "Tag" guard of the speed bar.
 */
#include "bloc_materiau.h"

#include "bloc_controller.h"
#include "bloc_model.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/materiaux.h"
#include "core/windowhelpers.h"
#include "drive/reglage.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/safestate.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <cmath>
#include <exception>

namespace vx::bloc {

namespace {

// Points to the panel built last and does not own it; the form model is the panel's QObject parent
// and deletes it.
PanneauMateriau* g_instance = nullptr;

FormModel& mainForm() { return form(QStringLiteral("Main")); }

QString texte(int v) { return QString::number(v); }

// A bar takes a value as a scroll bar does: a value outside its bounds is an
// invalid property value, and the bar keeps the one it has.
void ecritBarre(Control& barre, FormModel& f, double v) {
    // Written as a negated test so that NaN is refused too: every comparison with NaN is false.
    if (!(v >= barre.minimum() && v <= barre.maximum())) {
        throw VxError(380, QStringLiteral("Invalid property value (%1.%2 = %3)")
                               .arg(f.name(), barre.name(), num::general(v)));
    }
    // The cast drops any fraction, so callers that compute a value round it beforehand.
    barre.setValue(static_cast<int>(v));
}

// The item chosen in a list, empty text when none.
QString itemChoisi(const Control& liste) {
    const int i = liste.listIndex();
    return i >= 0 && i < liste.items().size() ? liste.items()[i] : QString();
}

} // namespace

PanneauMateriau::PanneauMateriau(FormModel& f) : QObject(&f), f_(f) {
    g_instance = this;
    // fn is captured by value because the lambda outlives this constructor. Passing `this` as
    // context ends the connections when the panel is destroyed.
    auto onValue = [this](const char* name, void (PanneauMateriau::*fn)()) {
        connect(&f_[QString::fromLatin1(name)], &Control::valueChanged, this, [this, fn] { (this->*fn)(); });
    };
    onValue("Combo2", &PanneauMateriau::Combo2_Click);
    onValue("Combo3", &PanneauMateriau::Combo3_Click);
    onValue("HScroll8", &PanneauMateriau::HScroll8_Change);
    onValue("HScroll9", &PanneauMateriau::HScroll9_Change);
}

PanneauMateriau::~PanneauMateriau() {
    // A newer panel may already have taken the pointer; destroying the older one must not clear
    // it.
    if (g_instance == this) g_instance = nullptr;
}

PanneauMateriau* PanneauMateriau::instance() { return g_instance; }

void PanneauMateriau::handler(const std::function<void()>& fn) { safety::runHandler(fn); }

// The button's visibility is the only record of the heat mode, so hiding or showing Heat(0) for
// any other reason would change how the heat is computed.
bool PanneauMateriau::chauffeAutomatique() const { return !f_[QStringLiteral("Heat(0)")].visible(); }

// ---- The lists ---------------------------------------------------------------

void PanneauMateriau::Combo2_Click() {
    // Writing Combo3 enters Combo3_Click before this handler goes on, and the index comparison in
    // each handler stops the exchange. In automatic heat that nested click still computes from the
    // previous material's boxes, which is why step 6 computes again once the new fields are in
    // place.
    handler([this] {
        Bloc b(f_);
        Control& c2 = f_[QStringLiteral("Combo2")];
        Control& c3 = f_[QStringLiteral("Combo3")];
        // 1. The chosen material is kept, except while the form fills.
        if (b.etat() != QLatin1String("1")) g().Index_Materiau = c2.listIndex();
        // 2. The other list follows; its click acts on the heat.
        if (c3.listIndex() != c2.listIndex()) c3.setListIndex(c2.listIndex());
        // 3. "libre" or nothing chosen: the boxes keep the previous material.
        const QString item = itemChoisi(c2);
        if (item.isEmpty() || item == QLatin1String("libre")) return;
        // 4. The nine fields after the name; a tenth or later one has no box.
        const QStringList champs = materiaux::champsItem(item, kChampsMateriau - 1);
        // Writes just as many boxes as there are fields; with fewer than nine, the remaining boxes
        // keep their text.
        for (int k = 0; k < champs.size(); ++k) f_.control(QStringLiteral("Text40"), k).setText(champs[k]);
        // 5. The block height takes the material's thickness (its rule runs).
        if (b.etat() != QLatin1String("1")) f_[QStringLiteral("Text5")].setText(f_[QStringLiteral("Text40(4)")].text());
        // 6. The heat follows the new material in automatic heat.
        if (num::leading(b.etat()) != 1 && chauffeAutomatique()) HScroll8_Change();
    });
}

void PanneauMateriau::Combo3_Click() {
    // Moving Combo2 first matters: its handler loads the new material's fields, so the heat
    // computed at the end uses them.
    handler([this] {
        Bloc b(f_);
        Control& c2 = f_[QStringLiteral("Combo2")];
        Control& c3 = f_[QStringLiteral("Combo3")];
        if (c2.listIndex() != c3.listIndex()) c2.setListIndex(c3.listIndex());
        // In automatic heat the heat follows the material's law unless the
        // form fills; in fixed heat it stays where it is, whatever the state
        // (after a run or a jog too: the state then holds no number).
        if (!chauffeAutomatique()) return;
        const std::optional<double> etat = num::system(b.etat());
        if (etat && *etat == 1) return;
        HScroll8_Change();
    });
}

// ---- Heat mode ---------------------------------------------------------------

void PanneauMateriau::Heat_Click(int index) {
    handler([this, index] {
        Control& label = f_[QStringLiteral("Label13")];
        if (index == 0) {
            f_[QStringLiteral("Heat(0)")].setVisible(false);
            label.setCaption(Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C2")));
            // Must follow the hiding of Heat(0), since the speed handler reads that visibility to
            // decide whether the law applies. The switch back to fixed heat computes nothing and
            // keeps the last heat.
            HScroll8_Change();
        } else if (index == 1) {
            f_[QStringLiteral("Heat(0)")].setVisible(true);
            label.setCaption(Lit_Chaine_Langue(QStringLiteral("BLOC"), QStringLiteral("C1")));
        }
    });
}

// ---- Speed and heat ----------------------------------------------------------

bool PanneauMateriau::loiAutomatique() {
    auto champ = [this](int k) { return lenient(f_.control(QStringLiteral("Text40"), k)); };
    Control& vitesse = f_[QStringLiteral("HScroll8")];
    const std::optional<double> loi = Loi_Chauffe(champ(0), champ(1), champ(2), champ(3), vitesse.value());
    // NaN needs its own test: it would slip through the limits below, whose comparisons are all
    // false for it, and make ecritBarre throw.
    if (!loi || std::isnan(*loi)) return false;
    double chauffe = std::floor(*loi);
    Control& barre = f_[QStringLiteral("HScroll9")];
    if (chauffe > 100) chauffe = 100;
    if (chauffe > barre.maximum()) chauffe = barre.maximum();
    if (chauffe < barre.minimum()) chauffe = barre.minimum();
    // The law gives a percentage, converted here to a bar position. With a maximum of 250, a law
    // of 62.7 becomes 62, then 62 * 250 / 100 = 155. The lowest percentage, 1, gives 2.5, rounded
    // to the even 2.
    ecritBarre(barre, f_, num::roundHalfEven(chauffe * barre.maximum() / 100));
    return true;
}

void PanneauMateriau::HScroll8_Change() {
    handler([this] {
        Bloc b(f_);
        Control& vitesse = f_[QStringLiteral("HScroll8")];
        f_[QStringLiteral("INdice2")].setText(texte(vitesse.value()));
        // Tested after the label is written, so a guarded change still shows the new speed but
        // touches neither the heat nor the main window's feed bar.
        if (b.garde(QStringLiteral("HScroll8"))) return;
        // A failed law or copy ends the change silently: heat and feed keep
        // their values.
        try {
            // In fixed heat, or while the form fills, the law is not called and the speed goes
            // straight to the feed bar. Otherwise the heat is written before the feed.
            if (b.etat() != QLatin1String("1") && chauffeAutomatique() && !loiAutomatique()) return;
            ecritBarre(mainForm()[QStringLiteral("HScroll1")], mainForm(), vitesse.value());
        } catch (const std::exception&) {
        }
    });
}

void PanneauMateriau::HScroll9_Change() {
    handler([this] {
        Control& barre = f_[QStringLiteral("HScroll9")];
        Control& indice = f_[QStringLiteral("Indice")];
        indice.setText(texte(Pourcentage(barre.value(), static_cast<int>(barre.maximum()))));
        // The percentage is read back from the label, so the drive setting follows the rounded
        // figure on display, not the exact bar position. For example, 62 % of a Timer_Chauffe of
        // 50 gives 31.
        const double pourcent = num::system(indice.text()).value_or(0);
        drive::reglage().Valeur_Chauffe = std::floor(pourcent * config().Timer_Chauffe / 100);
        // The main window's bar receives the raw position, not the percentage, so its range must
        // cover that of this bar; otherwise error 380 is raised after the drive setting has been
        // stored.
        ecritBarre(mainForm()[QStringLiteral("HScroll11")], mainForm(), barre.value());
    });
}

void PanneauMateriau::Command11_Click(int index) {
    handler([this, index] {
        Control& vitesse = f_[QStringLiteral("HScroll8")];
        double v = 0;
        switch (index) {
        case 0: v = vitesse.minimum(); break;
        // A maximum of 10 gives 5; a maximum of 5 gives 2.5, rounded to the even 2.
        case 1: v = num::roundHalfEven(vitesse.maximum() / 2); break;
        case 2: v = vitesse.maximum(); break;
        default: return;
        }
        ecritBarre(vitesse, f_, v);
    });
}

void PanneauMateriau::Command10_Click() {
    handler([this] {
        // The duration shows as the label's caption, as a run writes it.
        Control& duree = f_[QStringLiteral("Label32")];
        duree.setText(QStringLiteral("00:00:00"));
        duree.setCaption(QStringLiteral("00:00:00"));
    });
}

int PanneauMateriau::Text14_KeyPress(int key) {
    return keys::verifInteger(static_cast<std::int16_t>(key), nullptr, false);
}

// ---- Installation ------------------------------------------------------------

void initPanneauMateriau(FormModel& f) {
    // The previous flag is restored at the end instead of being cleared, so a call made during a
    // larger fill does not end that fill.
    const bool avant = f.filling;
    f.filling = true;
    Control& chauffe = f[QStringLiteral("HScroll9")];
    chauffe.setRange(1, 250);
    chauffe.setStep(5);
    chauffe.setExtra(QStringLiteral("LargeChange"), 10);
    chauffe.setValue(1);
    Control& vitesse = f[QStringLiteral("HScroll8")];
    vitesse.setRange(1, 10);
    vitesse.setStep(1);
    vitesse.setValue(1);
    f[QStringLiteral("HScroll8")].setExtra(QStringLiteral("Tag"), QStringLiteral("0"));
    f[QStringLiteral("Heat(0)")].setVisible(true);
    f[QStringLiteral("Heat(1)")].setVisible(true);
    f[QStringLiteral("Label13")].setCaption(QStringLiteral("Chauffe Fixe"));
    f[QStringLiteral("Label32")].setText(QStringLiteral("00:00:00"));
    f[QStringLiteral("Text14")].setVisible(false);
    f[QStringLiteral("Combo2")].setListIndex(-1);
    f[QStringLiteral("Combo3")].setListIndex(-1);
    f.filling = avant;
}

PanneauMateriau& installPanneauMateriau() {
    installController();
    FormModel& f = blocForm();
    // A panel is reused only if it belongs to the current model; after the forms are reset, a new
    // model gets its own panel.
    if (PanneauMateriau* p = PanneauMateriau::instance(); p && p->parent() == &f) return *p;
    // Comes before the panel is built: its handlers are not connected yet, so the designed values
    // start no heat computation and do not overwrite the saved material.
    initPanneauMateriau(f);
    return *new PanneauMateriau(f);
}

// ---- The lists and the activation --------------------------------------------

void Charge_Combo_Materiaux(const QStringList& lignes, Control* a, Control* b, Control* choisie) {
    const QStringList items = materiaux::items(lignes);
    for (Control* c : {a, b}) {
        if (!c) continue;
        c->clearItems();
        c->setItems(items);
    }
    // Selection comes last because the click it starts reads the chosen item and moves the other
    // list, so both must already be filled.
    if (choisie) choisie->setListIndex(0);
}

void Charge_Combo_Materiaux() {
    QString raison;
    const QString chemin = materiaux::cheminFichier();
    std::optional<QStringList> lignes = materiaux::lignesFichier(chemin, &raison);
    if (!lignes) {
        dialogs().message(textfile::readFailureText(chemin, raison), QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        lignes = QStringList();
    }
    FormModel& bloc = blocForm();
    if (bloc[QStringLiteral("Visible")].value() != 0) {
        Control& c2 = bloc[QStringLiteral("Combo2")];
        Charge_Combo_Materiaux(*lignes, &c2, &bloc[QStringLiteral("Combo3")], &c2);
    } else {
        Control& liste = form(QStringLiteral("F_CDS"))[QStringLiteral("I_Matiere")];
        Charge_Combo_Materiaux(*lignes, &liste, nullptr, &liste);
    }
}

void Active_Materiau() {
    FormModel& f = blocForm();
    Control& c3 = f[QStringLiteral("Combo3")];
    const int i = g().Index_Materiau;
    // -1 is accepted and clears the selection. With 12 items the valid indices run from -1 to 11;
    // a saved index beyond a list that has become shorter is ignored.
    if (i < -1 || i >= c3.items().size()) return;
    c3.setListIndex(i);
}

void Active_Label13() {
    FormModel& f = blocForm();
    const bool fixe = f[QStringLiteral("Heat(0)")].visible();
    f[QStringLiteral("Label13")].setCaption(
        Lit_Chaine_Langue(QStringLiteral("BLOC"), fixe ? QStringLiteral("C1") : QStringLiteral("C2")));
}

void Active_Reglage() {
    FormModel& f = blocForm();
    Bloc b(f);
    FormModel& m = mainForm();
    Control& vitesse = f[QStringLiteral("HScroll8")];
    const Control& avance = m[QStringLiteral("HScroll1")];
    {
        // The guard lasts to the end of this block, keeping the speed handler from writing back to
        // the feed bar being read.
        Garde garde(b, QStringLiteral("HScroll8"));
        // The range is widened before the value is written: a feed of 40 would be refused with
        // error 380 while the bar still ends at 10.
        vitesse.setRange(vitesse.minimum(), avance.maximum());
        ecritBarre(vitesse, f, avance.value());
    }
    ecritBarre(f[QStringLiteral("HScroll9")], f, m[QStringLiteral("HScroll11")].value());
}

} // namespace vx::bloc

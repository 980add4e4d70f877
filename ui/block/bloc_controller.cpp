/*
 * Turns a change in a box of the block form into stored placement values. A typical rule fills an
 * empty box, stops while the form is filling or the box is guarded, clamps the entry to the
 * machine, stores it in the shared blocDefauts() record and then calls a fit check. Writing a box
 * inside a rule runs that box's rule at once, nested, so the order of reading, storing and writing
 * matters. Where a box must follow without its rule running, the write goes through ecritGardee.
 * Sweep and dihedral are applied by their own routines, then copied to the form "Main".
 */
#include "bloc_controller.h"

#include "bloc_checks.h"
#include "bloc_crochets.h"
#include "bloc_fleche.h"
#include "bloc_model.h"
#include "bloc_placement.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/messages.h"
#include "core/numentry_model.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/safestate.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace vx::bloc {

namespace {

// Set by the constructor and cleared by the destructor; null while no controller exists. It does
// not own the object, which belongs to its form model.
BlocController* g_instance = nullptr;

FormModel& mainForm() { return form(QStringLiteral("Main")); }

QString nombre(double v) { return num::general(v); }

// The lenient reading of a number held as a number: its integer part.
double entiere(double v) { return std::trunc(v); }

} // namespace

BlocController::BlocController(FormModel& f) : QObject(&f), f_(f) {
    g_instance = this;
    connectHandlers();
}

BlocController::~BlocController() {
    // A controller built later has already put itself here, so the older one must not clear that
    // entry when it goes.
    if (g_instance == this) g_instance = nullptr;
}

BlocController* BlocController::instance() { return g_instance; }

BlocController& installController() {
    FormModel& f = blocForm();
    // The parent test matters after the forms are reset: a controller that hangs on another model
    // is not reused, and a new one is built on the present model.
    if (BlocController* c = BlocController::instance(); c && c->parent() == &f) return *c;
    initBlocModel(f);
    auto* c = new BlocController(f);
    attachNumEntries(f);
    return *c;
}

void BlocController::handler(const std::function<void()>& fn) {
    safety::runHandler(fn);
}

void BlocController::connectHandlers() {
    auto onText = [this](const char* name, void (BlocController::*fn)()) {
        connect(&f_[QString::fromLatin1(name)], &Control::textChanged, this, [this, fn] { (this->*fn)(); });
    };
    onText("Text1", &BlocController::Text1_Change);
    onText("Text12", &BlocController::Text12_Change);
    onText("Text8", &BlocController::Text8_Change);
    onText("Text26", &BlocController::Text26_Change);
    onText("Text18", &BlocController::Text18_Change);
    onText("zFleche", &BlocController::zFleche_Change);
    onText("Text6", &BlocController::Text6_Change);
    onText("Text17", &BlocController::Text17_Change);
    onText("Text4", &BlocController::Text4_Change);
    onText("Text11", &BlocController::Text11_Change);
    onText("Text5", &BlocController::Text5_Change);
    connect(&f_[QStringLiteral("Combo1")], &Control::valueChanged, this, [this] { Combo1_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(&f_.control(QStringLiteral("Option1"), i), &Control::valueChanged, this, [this, i](int v) {
            // Clearing an option also raises valueChanged. Letting only a non-zero value through
            // keeps the reset of the other option in Option1_Click from selecting it again.
            if (v != 0) Option1_Click(i);
        });
    }
}

// Rules call this before their quiet tests, so a number written while the form fills is already
// the text to fall back on when a later entry is refused. Keys are lower case here and in entier,
// so the two find the same entry.
void BlocController::retient(const QString& name) {
    const QString t = f_[name].text();
    if (num::system(t)) precedent_.insert(name.toLower(), t);
}

// Runs after retient, which does not keep a text that is no number. With "12" kept, an entry "12a"
// therefore goes back to "12"; with nothing kept it becomes "0". The caller must stop on false,
// because the restored text has already had its own nested run of the rule.
bool BlocController::entier(const QString& name) {
    Control& c = f_[name];
    if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
    const auto v = num::system(c.text());
    if (!v) {
        // Refused: the box takes its previous text back (a rule of its own).
        c.setText(precedent_.value(name.toLower(), QStringLiteral("0")));
        return false;
    }
    // Rewrites the number in its standard form. This raises a nested run when the text differs,
    // and the nesting ends because setting an equal text must raise no further change.
    c.setText(nombre(*v));
    precedent_.insert(name.toLower(), c.text());
    return true;
}

// ---- The simple boxes --------------------------------------------------------

void BlocController::Text1_Change() {
    handler([this] {
        Bloc b(f_);
        if (b.etat() == QLatin1String("1")) return;
        Control& c = f_[QStringLiteral("Text1")];
        // Comes before the guard test, so an empty box is filled even when a routine holds the
        // guard; the limit and the checks below are then skipped.
        if (c.text().isEmpty()) c.setText(nombre(c.minimum()));
        if (b.garde(QStringLiteral("Text1"))) return;
        Bloc_Defauts& d = blocDefauts();
        const double largeur = config().Machine_Largeur;
        // Keeps left margin plus block width within the machine. With a width of 600 in a machine
        // of 1000, an entry of 500 gives 1100 and is replaced by 400. The replacement runs this
        // rule nested, then the lines below read the new text.
        if (d.Bloc_Largeur + lenient(c) > largeur) c.setText(nombre(largeur - d.Bloc_Largeur));
        d.Marge_Gauche = lenient(c);
        Verif_Bloc_Dessus();
        Verif_Aile_Dessus();
    });
}

void BlocController::Text12_Change() {
    handler([this] {
        Bloc b(f_);
        Control& c = f_[QStringLiteral("Text12")];
        if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
        if (b.etat() == QLatin1String("1") || b.garde(QStringLiteral("Text12"))) return;
        Bloc_Defauts& d = blocDefauts();
        // The wing's offset in the block before the new start is stored: the
        // wing moves with the block.
        const double ecart = d.Marge_a_Vide - d.Marge_Inferieure;
        // A value typed too far is pulled back below, and that write runs the rule nested, which
        // already stores the new start. The outer run still needs the offset taken above, since by
        // then the stored margins have changed. With the wing at 120 and the block at 100, both
        // runs pass on 20.
        const double longueur = config().Machine_Longueur;
        if (d.Bloc_Longueur + lenient(c) > longueur) c.setText(nombre(longueur - d.Bloc_Longueur));
        // The upper limit depends on the present block length, so it is set again on each
        // unguarded change: a length of 700 in a machine of 1000 leaves starts up to 300.
        c.setRange(c.minimum(), longueur - d.Bloc_Longueur);
        d.Marge_Inferieure = lenient(c);
        Verif_Bloc_Dessus(ecart);
    });
}

void BlocController::Text8_Change() {
    handler([this] {
        Bloc b(f_);
        if (b.etat() == QLatin1String("1")) return;
        Control& c = f_[QStringLiteral("Text8")];
        if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
        if (b.garde(QStringLiteral("Text8"))) return;
        blocDefauts().Marge_a_Vide = lenient(c);
        Verif_Aile_Dessus();
    });
}

void BlocController::Text26_Change() {
    handler([this] {
        Bloc b(f_);
        Control& c = f_[QStringLiteral("Text26")];
        if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
        if (b.etat() == QLatin1String("1") || b.garde(QStringLiteral("Text26"))) return;
        Bloc_Defauts& d = blocDefauts();
        // The wing's height in the block before the new bottom is stored:
        // the wing moves with the block.
        const double ecart = d.Marge_Haute - d.Marge_Basse;
        const double hauteur = config().Machine_Hauteur;
        // The same limit as for the length, in height: a block 80 high in a machine of 200 cannot
        // start above 120. The offset was read first because the nested run that this write raises
        // stores a new bottom.
        if (d.Bloc_Hauteur + lenient(c) > hauteur) c.setText(nombre(hauteur - d.Bloc_Hauteur));
        d.Marge_Basse = lenient(c);
        Verif_Bloc_Face(ecart);
    });
}

void BlocController::Text18_Change() {
    handler([this] {
        Bloc b(f_);
        if (b.etat() == QLatin1String("1")) return;
        Control& c = f_[QStringLiteral("Text18")];
        if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
        if (b.garde(QStringLiteral("Text18"))) return;
        blocDefauts().Marge_Haute = lenient(c);
        Verif_Aile_Face();
    });
}

void BlocController::zFleche_Change() {
    handler([this] {
        Bloc b(f_);
        if (b.etat() == QLatin1String("1") || b.garde(QStringLiteral("zFleche"))) return;
        Control& c = f_[QStringLiteral("zFleche")];
        // Its own lenient reading: a decimal part or a lone "-" drops, an empty text gives 0.
        c.setText(nombre(lenient(c)));
        Applique_Fleche();
        // Copied only after Applique_Fleche, which may have replaced the typed sweep by one that
        // fits; "Main" must receive the value that was kept.
        mainForm()[QStringLiteral("zFleche")].setText(c.text());
    });
}

void BlocController::Text6_Change() {
    handler([this] {
        Bloc b(f_);
        if (b.etat() == QLatin1String("1") || b.garde(QStringLiteral("Text6"))) return;
        Control& c = f_[QStringLiteral("Text6")];
        if (c.text().isEmpty()) c.setText(nombre(c.minimum()));
        // Chosen before the redraw, so that the view drawn is the chart this box belongs to.
        g().Graphique_Courant = QStringLiteral("MSChart3");
        Trace_Vue_Active();
    });
}

// Accepts a dihedral only when the block is higher than the root thickness; otherwise the box goes
// back to "0". The height counts by its integer part: 50.8 against a thickness of 50 is 50 > 50,
// which fails. State "1" is not tested here, so the rule also runs while the form fills, and the
// reset to "0" ignores the guard.
void BlocController::Text17_Change() {
    handler([this] {
        Bloc b(f_);
        Control& c = f_[QStringLiteral("Text17")];
        if (c.text().isEmpty() || c.text() == QLatin1String("-")) c.setText(QStringLiteral("0"));
        const double epaisseur = lenient(mainForm()[QStringLiteral("Text1")]);
        if (entiere(blocDefauts().Bloc_Hauteur) > epaisseur) {
            if (!b.garde(QStringLiteral("Text17"))) {
                Applique_Diedre();
                mainForm()[QStringLiteral("Text27")].setText(c.text());
            }
        } else {
            c.setText(QStringLiteral("0"));
        }
    });
}

// ---- Block width, length and height ------------------------------------------

void BlocController::Text4_Change() {
    handler([this] {
        Bloc b(f_);
        const QString name = QStringLiteral("Text4");
        retient(name);
        if (b.etat() == QLatin1String("1")) return;
        if (!entier(name)) return;
        Control& c = f_[name];
        Bloc_Defauts& d = blocDefauts();
        const double largeur = config().Machine_Largeur;
        auto prend = [&] {
            d.Bloc_Largeur = strict(f_, name);
            Control& marge = f_[QStringLiteral("Text1")];
            marge.setRange(marge.minimum(), largeur - d.Bloc_Largeur);
        };
        // Done before the guard test: a guarded write of the width must still update the stored
        // width and the highest left margin the Text1 box accepts.
        prend();
        if (b.garde(name)) return;
        // The width is first raised to the value of Text10, then lowered to the machine width, so
        // the machine limit wins if the two conflict. Each replacement runs the rule nested; the
        // strict reading below picks up the final text.
        if (lenient(c) < lenient(f_[QStringLiteral("Text10")])) c.setText(f_[QStringLiteral("Text10")].text());
        if (lenient(c) > largeur) c.setText(nombre(largeur));
        d.Bloc_Largeur = strict(f_, name);
        // A block that no longer fits at its margin is centred, not pushed against the edge. With
        // a margin of 300, a width of 800 and a machine of 1000, 1100 is too much and the block
        // goes to the middle.
        if (entiere(d.Marge_Gauche) + entiere(d.Bloc_Largeur) > largeur) Centrer_Bloc();
        Verif_Bloc_Dessus();
        Trace_Vue_Active();
        emit focusRequested(name);
    });
}

// Sets the block length, then slides the block's start so that the block still reaches the far end
// of the panel and ends inside the machine. The guard tag of Text11 is not tested, so outside
// state "1" a numeric text written by code runs the whole rule.
void BlocController::Text11_Change() {
    handler([this] {
        Bloc b(f_);
        const QString name = QStringLiteral("Text11");
        retient(name);
        if (b.etat() == QLatin1String("1")) return;
        if (!entier(name)) return;
        Bloc_Defauts& d = blocDefauts();
        const QString longueur = Longueur_Bloc_Mini();
        if (const auto v = num::system(longueur)) d.Bloc_Longueur = *v;
        f_[name].setText(longueur);
        const double E = std::max(lenient(b, Champ::X_BA_Panneau0), lenient(b, Champ::X_BA_PanneauW));
        const double S = entiere(d.Marge_Inferieure), L = entiere(d.Bloc_Longueur);
        const double M = entiere(config().Machine_Longueur);
        // S + L is the block's far end and E the farthest leading edge of the panel. With S = 100,
        // L = 400 and E = 550 the block stops at 500, so the start moves to 550 - 400 = 150. With
        // S = 700 in a machine of 1000 the end is 1100, so the start moves back to 600.
        if (S + L >= E) {
            if (S + L > M) d.Marge_Inferieure = M - L;
        } else {
            d.Marge_Inferieure = E - L;
        }
        // Guarded on purpose: the rule of Text12 would carry the wing along with the block, while
        // here the block slides and Marge_a_Vide stays.
        ecritGardee(b, QStringLiteral("Text12"), nombre(d.Marge_Inferieure));
        Trace_Vue_Active();
        emit focusRequested(name);
    });
}

void BlocController::Text5_Change() {
    handler([this] {
        Bloc b(f_);
        const QString name = QStringLiteral("Text5");
        retient(name);
        if (b.etat() == QLatin1String("1") || b.garde(name)) return;
        if (!entier(name)) return;
        Bloc_Defauts& d = blocDefauts();
        d.Bloc_Hauteur = Hauteur_Bloc_Mini();
        ecritGardee(b, name, nombre(d.Bloc_Hauteur));
        const double T = std::max(lenient(b, Champ::Y_Haut_Debut), lenient(b, Champ::Y_Haut_Fin));
        const double B = entiere(d.Marge_Basse), H = entiere(d.Bloc_Hauteur);
        const double MH = entiere(config().Machine_Hauteur);
        // The same reasoning as for the length, upwards: with the bottom at 10, a height of 50 and
        // the wing's top at 70, the block ends at 60, so its bottom moves up to 20.
        if (B + H >= T) {
            if (B + H > MH) d.Marge_Basse = MH - H;
        } else {
            d.Marge_Basse = T - H;
        }
        ecritGardee(b, QStringLiteral("Text26"), nombre(d.Marge_Basse));
        // Leaves the tag of Text5 clear, since a tag still set would make the next entry return at
        // the top of this rule.
        b.setGarde(name, false);
        Trace_Vue_Active();
        emit focusRequested(name);
    });
}

int BlocController::Text4_KeyPress(int key) {
    return keys::verifInteger(static_cast<std::int16_t>(key), nullptr, false);
}

void BlocController::Text5_LostFocus() {
    handler([this] {
        // The entry ends first: its rule runs on the typed text.
        numentry::leave(f_[QStringLiteral("Text5")]);
        const double epaisseur = lenient(mainForm()[QStringLiteral("Text1")]);
        if (lenient(f_[QStringLiteral("Text5")]) < epaisseur) {
            Affiche_Message(25);
            // Leaves 5 above the root thickness: for a thickness of 30 the box becomes 35. The
            // write runs Text5_Change, which stores the height and places the block.
            f_[QStringLiteral("Text5")].setText(nombre(epaisseur + 5));
        }
    });
}

// ---- Lists, options and buttons ----------------------------------------------

void BlocController::Combo1_Click() {
    handler([this] {
        Bloc b(f_);
        if (b.etat() == QLatin1String("1")) return;
        termineSaisies();
        const int index = f_[QStringLiteral("Combo1")].listIndex();
        FormModel& m = mainForm();
        m[QStringLiteral("Combo1")].setListIndex(index);
        Control& fleche = f_[QStringLiteral("zFleche")];
        const QString racine = QStringLiteral("Text2"), saumon = QStringLiteral("Text3");
        // Sets the sweep from the root and tip chords. For 205 and 120, index 0 gives 85, index 1
        // gives 42.5 and index 2 gives 0; another index leaves the sweep alone. The sweep box's
        // rule then drops the decimal part, so 42.5 becomes 42, and applies the result.
        switch (index) {
        case 0:
            fleche.setText(nombre(lenient(m[racine]) - lenient(m[saumon])));
            break;
        case 1:
            fleche.setText(nombre((strict(m, racine) - strict(m, saumon)) / 2));
            break;
        case 2:
            fleche.setText(QStringLiteral("0"));
            break;
        default:
            break;
        }
    });
}

void BlocController::Option1_Click(int index) {
    handler([this, index] {
        Bloc b(f_);
        if (b.etat() == QLatin1String("1")) return;
        // The pair: one option selected at a time.
        f_.control(QStringLiteral("Option1"), 1 - index).setValue(0);
        g().Cote_Aile = index;
        termineSaisies();
        Verif_Aile_Dessus();
        Verif_Aile_Face();
    });
}

void BlocController::Command5_Click(int index) {
    if (index != 1) return;
    handler([this] {
        termineSaisies();
        const Bloc_Defauts& d = blocDefauts();
        const double centre = (config().Machine_Largeur - d.Bloc_Largeur) / 2;
        Control& marge = f_[QStringLiteral("Text1")];
        const auto v = num::system(marge.text());
        // Writes only when the margin differs or cannot be read as a number. The write runs
        // Text1_Change, which stores the margin and checks the fit; for a machine of 1000 and a
        // width of 700 it is 150.
        if (!v || *v != centre) marge.setText(nombre(centre));
    });
}

void BlocController::PB_Adjust_Click() {
    handler([] {
        termineSaisies();
        Ajustement_Auto();
        // The 3D scene of the form follows the new placement.
        if (crochets().choixObjet3D) crochets().choixObjet3D();
    });
}

} // namespace vx::bloc

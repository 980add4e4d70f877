/*
 * Holds the calculator's state behind the window: the inputs live as texts in the form's controls,
 * the results in vue_, and the label switches in etiquettes_. A changed field is normalised by
 * champChange and leads to a full redraw, or to the stations alone when a distance changed. Each
 * drawing step reads the inputs afresh and runs Calcul_Troncons, keeping the part it is
 * responsible for. Several reactions set a control's text on purpose and count on its change
 * signal to run the next pass, so the handlers are re-entrant.
 */
#include "ui/editors/tronconsmodel.h"

#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"
#include "core/messages.h"
#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/safestate.h"

namespace vx::editors {

using namespace vx::tools;

namespace {

// A change in one of these moves the outline, so champChange answers it with a full redraw.
const char* const kDessin[] = {"Text2", "Text3", "Text17", "Text6", "Text7"};

// Builds the name of an indexed control: "Text1" and 3 give "Text1(3)".
QString station(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

} // namespace

// ---- The form ------------------------------------------------------------------

Troncons::Troncons() : f_(vx::form(QStringLiteral("TRONCONS"))) {
    // The design values: what the user typed last time is not kept.
    const bool was = f_.filling;
    // champChange ignores changes while this is set. The former value is put back afterwards, so a
    // filling begun by a caller is not ended early.
    f_.filling = true;
    f_.setCaption(QStringLiteral("Calcul des Tronçons"));
    const std::pair<const char*, const char*> texts[] = {
        {"Text2", "200"}, {"Text3", "100"}, {"Text17", "350"}, {"Fleche", "0"}, {"Text6", "20"}, {"Text7", "10"},
    };
    for (const auto& [name, text] : texts) f_[QLatin1String(name)].setText(QLatin1String(text));
    for (int i = 0; i < 5; ++i) {
        f_[station("Text1", i)].setText(QStringLiteral("0"));
        f_[station("Text4", i)].setText(QStringLiteral("0"));
        f_[station("Text5", i)].setText(QStringLiteral("0"));
    }
    f_[QStringLiteral("Command1")].setCaption(QStringLiteral("X"));
    f_[QStringLiteral("IM_QUIT")].setCaption(QStringLiteral("&Quitter"));
    f_.filling = was;
    etiquettes_.fill(true);

    // Connected after the design values are in, so setting those starts no calculation.
    for (const char* n : kDessin) {
        const QString name = QLatin1String(n);
        connect(&f_[name], &Control::textChanged, this, [this, name] { champChange(name); });
    }
    connect(&f_[QStringLiteral("Fleche")], &Control::textChanged, this, [this] { champChange(QStringLiteral("Fleche")); });
    for (int i = 0; i < 5; ++i) {
        const QString name = station("Text1", i);
        connect(&f_[name], &Control::textChanged, this, [this, name] { champChange(name); });
    }
    connect(&f_[QStringLiteral("Combo1")], &Control::valueChanged, this, [this] {
        safety::runHandler([this] { Combo1_Click(); });
    });
}

Troncons::~Troncons() = default;

double Troncons::valeur(const QString& name) const {
    // Text that does not parse as a number, an empty field included, counts as 0.
    return num::system(const_cast<FormModel&>(f_)[name].text()).value_or(0);
}

TronconsEntree Troncons::entree() const {
    TronconsEntree e;
    e.Cr = valeur(QStringLiteral("Text2"));
    e.Ct = valeur(QStringLiteral("Text3"));
    e.b = valeur(QStringLiteral("Text17"));
    e.s = valeur(QStringLiteral("Fleche"));
    e.Tr = valeur(QStringLiteral("Text6"));
    e.Tt = valeur(QStringLiteral("Text7"));
    for (int i = 0; i < 5; ++i) e.d[static_cast<std::size_t>(i)] = valeur(station("Text1", i));
    return e;
}

void Troncons::champChange(const QString& name) {
    if (f_.filling) return;
    safety::runHandler([&] {
        Control& c = f_[name];
        const QString t = Normalise_Champ(c.text());
        if (t != c.text()) {
            // The second pass must find nothing left to change, so Normalise_Champ has to return
            // its own results unaltered or this would never end.
            c.setText(t);  // its own change runs the reaction
            return;
        }
        // A typed value goes through the list's handler too: with choice 0, 1 or 2 it is computed
        // again, with another choice it stands.
        if (name == QLatin1String("Fleche")) Combo1_Click();
        else if (name.startsWith(QLatin1String("Text1("), Qt::CaseInsensitive)) Trace_Troncons();
        else Dessine_Troncons();
    });
}

void Troncons::Form_Load() {
    // Nothing goes back to the main window while the form fills itself: the
    // alignment list is refilled, then the main window's panel is copied in
    // the design's order (the change reactions redraw only).
    chargement_ = true;
    // Lowers the flag even when a step below throws; otherwise the form would stop reporting to
    // the main window.
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{chargement_};
    Traduire_Form(f_);
    Traduire_Specifique(f_, g().Langue);
    FormModel& m = vx::form(QStringLiteral("Main"));
    f_[QStringLiteral("Text2")].setText(m[QStringLiteral("Text2")].text());
    f_[QStringLiteral("Text3")].setText(m[QStringLiteral("Text3")].text());
    f_[QStringLiteral("Text17")].setText(m[QStringLiteral("Text17")].text());
    // The names differ between the two forms: Text1 and Text4 there feed Text6 and Text7 here.
    f_[QStringLiteral("Text6")].setText(m[QStringLiteral("Text1")].text());
    f_[QStringLiteral("Text7")].setText(m[QStringLiteral("Text4")].text());
    f_[QStringLiteral("Combo1")].setListIndex(m[QStringLiteral("Combo1")].listIndex());
    f_[QStringLiteral("Fleche")].setText(m[QStringLiteral("zFleche")].text());
    // Lowered before the final drawing, so that this one does store the value in Fleche_Aile.
    chargement_ = false;
    Dessine_Troncons();
}

void Troncons::Form_Activate() {
    Traduire_Form(f_);
    // The alignment list in the chosen language; the choice stays as it is
    // and nothing is computed again.
    Control liste(QStringLiteral("Combo1"));
    // Filled in a temporary control, so building the list does not touch the real one's choice.
    Charge_Combo_Alignement(liste);
    f_[QStringLiteral("Combo1")].setItems(liste.items());
}

void Troncons::Combo1_Click() {
    const int index = f_[QStringLiteral("Combo1")].listIndex();
    Control& fleche = f_[QStringLiteral("Fleche")];
    // Only the first three choices derive the value from the two chords; any other index, -1 for
    // no choice included, leaves the field as typed.
    if (index >= 0 && index <= 2) {
        const double s = Fleche_Alignement(index, valeur(QStringLiteral("Text2")), valeur(QStringLiteral("Text3")),
                                           valeur(QStringLiteral("Fleche")));
        fleche.setText(num::general(s));
    }
    Dessine_Troncons();
    // During loading the main window's fields are the source and must not be overwritten by
    // half-filled values.
    if (chargement_) return;
    FormModel& m = vx::form(QStringLiteral("Main"));
    m[QStringLiteral("zFleche")].setText(fleche.text());
    m[QStringLiteral("Combo1")].setListIndex(f_[QStringLiteral("Combo1")].listIndex());
}

void Troncons::Dessine_Troncons() {
    const TronconsEntree e = entree();
    if (!chargement_) g().Fleche_Aile = e.s;
    const TronconsVue v = Calcul_Troncons(e);
    // The outline now; the stations and the figures follow.
    const auto stations = vue_.stations;
    vue_ = v;
    vue_.stations = stations;
    vue_.Text8 = vue_.Text9 = vue_.Text13 = vue_.Text10 = vue_.Text11 = QString();
    Trace_Troncons();
    // Runs even when the station pass stopped to correct a distance; it reads the inputs again and
    // so sees the corrected ones.
    Calcul_Caracteristiques_Aile();
}

void Troncons::Trace_Troncons() {
    // A station beyond the span is brought back to it; its own change draws
    // again (and catches a further one).
    const double b = valeur(QStringLiteral("Text17"));
    for (int i = 0; i < 5; ++i) {
        if (valeur(station("Text1", i)) > b) {
            const QString span = f_[QStringLiteral("Text17")].text();
            Affiche_Message(30, span);
            vue_.stations[static_cast<std::size_t>(i)].Line6.visible = false;
            // With a span of 350, a distance of 400 becomes 350. The text change runs this method
            // again from the start, so the outer pass returns without drawing.
            f_[station("Text1", i)].setText(span);
            emit focusRequested(station("Text1", i));
            return;
        }
    }
    const TronconsVue v = Calcul_Troncons(entree());
    vue_.stations = v.stations;
    for (int i = 0; i < 5; ++i) {
        const Station& st = vue_.stations[static_cast<std::size_t>(i)];
        f_[station("Text4", i)].setText(st.Text4);
        f_[station("Text5", i)].setText(st.Text5);
        // Slots 0 to 4 serve the top view and 5 to 9 the thickness view. Each completed pass shows
        // the labels of all defined stations again, undoing an earlier Command1_Click.
        etiquettes_[static_cast<std::size_t>(i)] = st.defini;
        etiquettes_[static_cast<std::size_t>(i + 5)] = st.defini;
    }
    emit redrawn();
}

void Troncons::Calcul_Caracteristiques_Aile() {
    const TronconsVue v = Calcul_Troncons(entree());
    vue_.Text8 = v.Text8;
    vue_.Text9 = v.Text9;
    vue_.Text13 = v.Text13;
    vue_.Text10 = v.Text10;
    vue_.Text11 = v.Text11;
    f_[QStringLiteral("Text8")].setText(v.Text8);
    f_[QStringLiteral("Text9")].setText(v.Text9);
    f_[QStringLiteral("Text13")].setText(v.Text13);
    f_[QStringLiteral("Text10")].setText(v.Text10);
    f_[QStringLiteral("Text11")].setText(v.Text11);
    emit redrawn();
}

void Troncons::Text2_LostFocus() {
    safety::runHandler([this] {
        // The root chord may equal the tip chord but not be smaller: 90 against 100 brings the
        // message, and the field becomes 100.
        if (!(valeur(QStringLiteral("Text2")) < valeur(QStringLiteral("Text3")))) return;
        Affiche_Message(16);
        Dessine_Troncons();
        f_[QStringLiteral("Text2")].setText(f_[QStringLiteral("Text3")].text());
        emit focusRequested(QStringLiteral("Text2"));
    });
}

void Troncons::Text3_LostFocus() {
    safety::runHandler([this] {
        // The mirror check: here the tip chord just left is the one lowered to the root chord.
        if (!(valeur(QStringLiteral("Text3")) > valeur(QStringLiteral("Text2")))) return;
        Affiche_Message(16);
        Dessine_Troncons();
        f_[QStringLiteral("Text3")].setText(f_[QStringLiteral("Text2")].text());
        emit focusRequested(QStringLiteral("Text3"));
    });
}

QString Troncons::GotFocus(const QString& name) {
    for (const char* col : {"Text4(", "Text5("})
        if (name.startsWith(QLatin1String(col), Qt::CaseInsensitive))
            return QStringLiteral("Text1") + name.mid(5);
    return name;
}

int Troncons::KeyPress(int key) { return keys::verifInteger(static_cast<std::int16_t>(key), nullptr, false); }

void Troncons::Command1_Click() {
    for (int i = 0; i < 5; ++i) {
        // Undefined stations are skipped, so their labels stay hidden. The others are flipped one
        // by one, not set to a common state.
        if (!vue_.stations[static_cast<std::size_t>(i)].defini) continue;
        etiquettes_[static_cast<std::size_t>(i)] = !etiquettes_[static_cast<std::size_t>(i)];
        etiquettes_[static_cast<std::size_t>(i + 5)] = !etiquettes_[static_cast<std::size_t>(i + 5)];
    }
    emit redrawn();
}

bool Troncons::etiquetteVisible(int i, bool vueEpaisseur) const {
    // An index outside the five stations counts as hidden and never reaches the array.
    if (i < 0 || i > 4) return false;
    return etiquettes_[static_cast<std::size_t>(vueEpaisseur ? i + 5 : i)];
}

} // namespace vx::editors

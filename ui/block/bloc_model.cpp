/*
 * Gives typed access to the block form's model: a table ties each computed or stored field to its
 * control, and a second list holds the limits of the numeric boxes. install() is the entry point;
 * it writes the starting values with the filling flag raised, then attaches the numeric entry, and
 * does nothing on later calls for the same model. The form state and the per-control guards are
 * both kept as "Tag" text, where "1" means on. Readers choose between lenient, which takes the
 * leading number, and strict, which throws on text that is not a number.
 */
#include "bloc_model.h"

#include "core/globals.h"
#include "core/messages.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

namespace vx::bloc {

namespace {

// Decodes as UTF-8, which the accented item "Trapèze" needs; a Latin-1 conversion would garble it.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

struct ChampSpec {
    Champ champ;
    const char* nom;
    const char* controle;
};

// Rows are looked up by the numeric value of Champ, without a search or bounds check, so their
// order must match the enum exactly. A row out of place would send values to another control.
const ChampSpec kChamps[] = {
    {Champ::X_BA_Cote0, "X_BA_Cote0", "Text2"},
    {Champ::X_BA_CoteW, "X_BA_CoteW", "Text21"},
    {Champ::X_BdF_Cote0, "X_BdF_Cote0", "Text19"},
    {Champ::X_BdF_CoteW, "X_BdF_CoteW", "Text20"},
    {Champ::X_BdF_Panneau0, "X_BdF_Panneau0", "Text28"},
    {Champ::X_BA_Panneau0, "X_BA_Panneau0", "Text34"},
    {Champ::X_BdF_PanneauW, "X_BdF_PanneauW", "Text27"},
    {Champ::X_BA_PanneauW, "X_BA_PanneauW", "Text35"},
    {Champ::Y_Bas_Debut, "Y_Bas_Debut", "Text25"},
    {Champ::Y_Haut_Debut, "Y_Haut_Debut", "Text24"},
    {Champ::Y_Bas_Fin, "Y_Bas_Fin", "Text33"},
    {Champ::Y_Haut_Fin, "Y_Haut_Fin", "Text31"},
    {Champ::Y_Fin_Entier, "Y_Fin_Entier", "Text22"},
    {Champ::Y_Bas_Cote0, "Y_Bas_Cote0", "Text29"},
    {Champ::Y_Bas_CoteW, "Y_Bas_CoteW", "Text30"},
    {Champ::Y_Haut_Cote0, "Y_Haut_Cote0", "Text32"},
    {Champ::Y_Haut_CoteW, "Y_Haut_CoteW", "Text23"},
    {Champ::Diedre_Precedent, "Diedre_Precedent", "Text13"},
    {Champ::Etat_Placement, "Etat_Placement", "T_Perreur"},
};

const ChampSpec& spec(Champ c) { return kChamps[static_cast<int>(c)]; }

const QString kTag = QStringLiteral("Tag");

} // namespace

FormModel& blocForm() { return form(QStringLiteral("BLOC")); }

QString nomChamp(Champ c) { return QString::fromLatin1(spec(c).nom); }
QString controleChamp(Champ c) { return QString::fromLatin1(spec(c).controle); }

const std::vector<Champ>& champsCalcules() {
    static const std::vector<Champ> list = [] {
        std::vector<Champ> l;
        for (const ChampSpec& c : kChamps) {
            // Relies on table order: the 17 rows before Diedre_Precedent are the computed fields.
            // A new computed field has to go above that row to be included.
            if (c.champ == Champ::Diedre_Precedent) break;
            l.push_back(c.champ);
        }
        return l;
    }();
    return list;
}

// Single source of the numeric limits: initBlocModel copies them to the model and attachNumEntries
// passes the same settings to the entry handling.
const std::vector<NumEntrySpec>& numEntries() {
    using R = numentry::Reglages;
    // The sweep and the dihedral take the main window's ranges, so that a
    // project's value passes through the form unchanged.
    static const std::vector<NumEntrySpec> list = {
        {QStringLiteral("Text1"), R{0, 5000, 5, false, false}},
        {QStringLiteral("Text12"), R{0, 15000, 5, false, false}},
        {QStringLiteral("Text8"), R{0, 5000, 5, false, false}},
        {QStringLiteral("Text26"), R{0, 5000, 5, false, false}},
        {QStringLiteral("Text18"), R{0, 5000, 5, false, false}},
        {QStringLiteral("zFleche"), R{-500, 500, 5, false, true}},
        {QStringLiteral("Text6"), R{-10, 10, 0.1, true, true}},
        {QStringLiteral("Text17"), R{-5, 8, 0.1, true, true}},
    };
    return list;
}

QString Bloc::etat() const { return f_.value(kTag).toString(); }

void Bloc::setEtat(const QString& etat) {
    f_.setValue(kTag, etat);
    // The filling flag mirrors the state, so the state should be changed through this method. Any
    // text other than exactly "1", including an empty one, switches filling off.
    f_.filling = etat == QLatin1String("1");
}

bool Bloc::garde(const QString& controlName) {
    return f_[controlName].extra(kTag).toString() == QLatin1String("1");
}

void Bloc::setGarde(const QString& controlName, bool on) {
    f_[controlName].setExtra(kTag, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Bloc::aileGauche() { return f_[QStringLiteral("Option1(0)")].checked(); }

void Bloc::setCote(int cote) {
    // Any value other than 0 selects the right wing, and the global then receives 1, not the value
    // passed.
    const bool gauche = cote == 0;
    // One option of the pair is selected at a time: clear the other first.
    f_[QStringLiteral("Option1(%1)").arg(gauche ? 1 : 0)].setValue(0);
    f_[QStringLiteral("Option1(%1)").arg(gauche ? 0 : 1)].setValue(1);
    g().Cote_Aile = gauche ? 0 : 1;
}

void ecritGardee(Bloc& b, const QString& controlName, const QString& text) {
    // Restoring the earlier guard, not simply clearing it, lets a guarded write happen inside a
    // section that is already guarded.
    const bool avant = b.garde(controlName);
    b.setGarde(controlName, true);
    b.box(controlName).setText(text);
    b.setGarde(controlName, avant);
}

double lenient(const Control& c) { return num::leading(c.text()); }

double strict(FormModel& f, const QString& controlName) {
    const QString t = f[controlName].text();
    // Throws a type mismatch naming the form, the control and the text, so the caller never
    // computes with a substitute value.
    if (const auto v = num::system(t)) return *v;
    throw VxError(err::TypeMismatch, texteNonNombre(f.name(), controlName, t));
}

void initBlocModel(FormModel& f) {
    const bool was = f.filling;
    f.filling = true;
    for (const NumEntrySpec& e : numEntries()) {
        Control& c = f[e.name];
        c.setRange(e.reglages.minimum, e.reglages.maximum);
        c.setStep(e.reglages.pas);
        c.setExtra(QStringLiteral("Decimales"), e.reglages.decimales);
        c.setExtra(QStringLiteral("Negatif"), e.reglages.negatif);
    }
    // The boxes whose rules rewrite their own text (a clamp, a fit check, a
    // refused dihedral) take what the user types when the entry ends.
    for (const char* n : {"Text1", "Text12", "Text8", "Text26", "Text18", "zFleche", "Text17", "Text4", "Text11", "Text5"})
        numentry::settleOnLeave(f[s(n)]);
    Bloc b(f);
    for (const char* n : {"Text1", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11",
                          "Text12", "Text17", "Text18", "Text26", "zFleche"})
        b.setGarde(s(n), false);
    Control& combo1 = f[QStringLiteral("Combo1")];
    combo1.setItems({s("Bord de Fuite"), s("Trapèze"), s("Bord Attaque"), s("Utilisateur")});
    // No entry is selected at the start; the four items have indices 0 to 3.
    combo1.setListIndex(-1);
    b.champ(Champ::Diedre_Precedent).setText(QStringLiteral("0"));
    f.filling = was;
}

void termineSaisies() { numentry::leaveAll(blocForm()); }

void attachNumEntries(FormModel& f) {
    for (const NumEntrySpec& e : numEntries()) numentry::attach(f[e.name], e.reglages);
}

FormModel& install() {
    FormModel& f = blocForm();
    // One box answers for all eight, because attachNumEntries attaches them in a single loop.
    // Without this test a second call would reset the guards and the Combo1 choice.
    if (numentry::attached(f[QStringLiteral("Text17")])) return f;
    initBlocModel(f);
    attachNumEntries(f);
    return f;
}

} // namespace vx::bloc

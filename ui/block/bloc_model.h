#pragma once
// The form model "BLOC": the placement of the wing panel in the foam block and
// of the block on the machine (Placement_Bloc). Every input, read-only copy
// and hidden result is a control of the model by its control name ("Text1",
// "zFleche", "Text29", "T_Perreur"); the block form's window, when it comes,
// is a view over this model.
//
// Frame: x along the cut axis, y the height, z across the machine along the
// wire from machine side 0 to machine side W (the machine width). The wire
// ends always lie in the planes z = 0 and z = W.
//
// The module values that mirror some inputs live where start-up loads them:
// Bloc_Largeur, Bloc_Longueur, Bloc_Hauteur, Marge_Gauche, Marge_Inferieure,
// Marge_a_Vide, Marge_Basse and Marge_Haute in vx::blocDefauts() (the
// settings file's section "Bloc"); Fleche_Aile, Diedre_Aile and Cote_Aile in
// vx::g().
//
// The state text of the form (its Tag) and the guard tag of each box are
// explicit fields of the model: code that fills the form sets the state "1",
// code that writes a box without wanting its change rule to run sets the
// box's guard for the write. Signals are never blocked.
#include "core/formmodel.h"
#include "core/numentry_model.h"

#include <QString>
#include <vector>

namespace vx::bloc {

// The model of the block form.
FormModel& blocForm();

// The computed fields of Placement_Bloc, each kept in a hidden box.
enum class Champ {
    X_BA_Cote0,       // Text2: leading-edge line at z = 0
    X_BA_CoteW,       // Text21: leading-edge line at z = W
    X_BdF_Cote0,      // Text19: trailing-edge line at z = 0
    X_BdF_CoteW,      // Text20: trailing-edge line at z = W
    X_BdF_Panneau0,   // Text28: trailing edge of the panel end at zA
    X_BA_Panneau0,    // Text34: leading edge of the panel end at zA
    X_BdF_PanneauW,   // Text27: trailing edge of the panel end at zB
    X_BA_PanneauW,    // Text35: leading edge of the panel end at zB
    Y_Bas_Debut,      // Text25: wing bottom at the panel end zA
    Y_Haut_Debut,     // Text24: wing top at the panel end zA
    Y_Bas_Fin,        // Text33: wing bottom at the panel end zB
    Y_Haut_Fin,       // Text31: wing top at the panel end zB
    Y_Fin_Entier,     // Text22: the tip section's bottom height, rounded down
    Y_Bas_Cote0,      // Text29: bottom line height at z = 0
    Y_Bas_CoteW,      // Text30: bottom line height at z = W
    Y_Haut_Cote0,     // Text32: top line height at z = 0
    Y_Haut_CoteW,     // Text23: top line height at z = W
    Diedre_Precedent, // Text13: last accepted dihedral, one decimal
    Etat_Placement,   // T_Perreur: "1" after each computation, "99"/"88" after a failed opening check
};

// The field's name ("X_BA_Cote0") and the control that holds it ("Text2").
QString nomChamp(Champ c);
QString controleChamp(Champ c);
// The seventeen computed placement fields, top view first, in the order of
// the table above.
const std::vector<Champ>& champsCalcules();

// A numeric entry box of the form and its settings.
struct NumEntrySpec {
    QString name;
    numentry::Reglages reglages;
};
const std::vector<NumEntrySpec>& numEntries();

// Typed access to the model "BLOC".
class Bloc {
public:
    explicit Bloc(FormModel& f) : f_(f) {}
    Bloc() : Bloc(blocForm()) {}

    FormModel& form() { return f_; }
    Control& box(const QString& controlName) { return f_[controlName]; }
    Control& champ(Champ c) { return f_[controleChamp(c)]; }
    QString texte(Champ c) { return champ(c).text(); }

    // The form's state text: "1" while it fills its fields, "0" idle,
    // "assist", "free", "Pos", "X", "9" or "" (see the form's life cycle).
    // The filling flag of the model follows it ("1" fills).
    QString etat() const;
    void setEtat(const QString& etat);

    // A box's own guard tag: true ("1") while code writes the box without
    // wanting its change rule to run.
    bool garde(const QString& controlName);
    void setGarde(const QString& controlName, bool on);

    // The wing side: Option1(0) "Aile Gauche" selected means a left wing.
    bool aileGauche();
    // Selects Option1(cote) (0 left, 1 right) and sets Cote_Aile.
    void setCote(int cote);

private:
    FormModel& f_;
};

// Sets a box's text with its guard tag held at "1" during the write, and
// puts the guard back to what it was.
void ecritGardee(Bloc& b, const QString& controlName, const QString& text);

// A box's guard held at "1" for a scope and "0" after it, however the scope ends.
class Garde {
public:
    Garde(Bloc& b, const QString& controlName) : b_(b), name_(controlName) { b_.setGarde(name_, true); }
    ~Garde() { b_.setGarde(name_, false); }
    Garde(const Garde&) = delete;
    Garde& operator=(const Garde&) = delete;

private:
    Bloc& b_;
    QString name_;
};

// The two readings of a box's text. Lenient: the leading number written with
// a decimal point, 0 when none ("100,6" reads 100). Strict: the whole text in
// the comma notation; anything else throws vx::VxError (type mismatch)
// naming the form and the box.
double lenient(const Control& c);
double strict(FormModel& f, const QString& controlName);
inline double lenient(Bloc& b, Champ c) { return lenient(b.champ(c)); }
inline double strict(Bloc& b, Champ c) { return strict(b.form(), controleChamp(c)); }

// Puts the designed values on the model (the form's filling flag is set
// meanwhile): bounds of the numeric entry boxes, the boxes whose rules
// rewrite their own text settled on leaving, guard tags "0", the
// alignment list, Diedre_Precedent "0". Does not attach the numeric entry
// corrections: call attachNumEntries() once the handlers are connected.
void initBlocModel(FormModel& f);
// Every entry the user is typing in the form ends, its rule running now: the
// form reads its values next (a cut, the wire to its start, closing).
void termineSaisies();
void attachNumEntries(FormModel& f);

// The model "BLOC" with its designed values and numeric entry corrections
// (done once; vx::resetForms() drops it).
FormModel& install();

} // namespace vx::bloc

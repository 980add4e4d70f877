#pragma once
// The block form's material, heat and speed panel over its model "BLOC",
// without any widget: the two material lists Combo2 (placement tab) and
// Combo3 (frame "Chauffe / Vitesse") kept in step, the chosen material's nine
// fields in the hidden boxes Text40(0) to Text40(8), the heat mode buttons
// Heat(0) (fixed heat, shown) and Heat(1) (automatic heat), the heat bar
// HScroll9 with its label Indice, the speed bar HScroll8 with its label
// INdice2, the three speed presets Command11(0..2), the duration reset
// Command10 "x" (Label32) and the key filter of the status line Text14.
//
// Both bars mirror themselves onto the main window's heat bar HScroll11 and
// feed bar HScroll1. The lists and bars answer their change signals, so that
// a value written by code runs the same handling as the user's choice; the
// buttons are clicked through the methods below.
//
// The block form's window holds the panel by creating it once with
// installPanneauMateriau() and binding its widgets to the controls named
// above; its activation calls the four steps at the end of this header.
#include "core/formmodel.h"

#include <QObject>
#include <QString>
#include <functional>

namespace vx::bloc {

class PanneauMateriau : public QObject {
    Q_OBJECT
public:
    explicit PanneauMateriau(FormModel& f);
    ~PanneauMateriau() override;

    static PanneauMateriau* instance();

    // The lists (their index changed, by the user or by code).
    void Combo2_Click();
    void Combo3_Click();
    // Heat(0) (fixed to automatic) or Heat(1) (automatic to fixed).
    void Heat_Click(int index);
    // The speed and heat bars.
    void HScroll8_Change();
    void HScroll9_Change();
    // The speed presets: 0 the bar's minimum, 1 half its maximum, 2 its maximum.
    void Command11_Click(int index);
    // "x": the duration of the last run back to "00:00:00".
    void Command10_Click();
    // A key typed into the status line: digits and Backspace pass; returns
    // the key to deliver, 0 to drop it.
    static int Text14_KeyPress(int key);

    // True while the heat follows the speed (Heat(0) hidden).
    bool chauffeAutomatique() const;

private:
    void handler(const std::function<void()>& fn);
    // The automatic heat law at the speed bar's value; false (the heat
    // unchanged) when the material's two speeds are equal.
    bool loiAutomatique();

    FormModel& f_;
};

// Puts the panel's designed values on the model: bar bounds and steps, the
// fixed heat mode, Label13 "Chauffe Fixe", Label32 "00:00:00".
void initPanneauMateriau(FormModel& f);

// The block form's controller, then this panel over the model "BLOC" with its
// designed values (done once; vx::resetForms() drops it).
PanneauMateriau& installPanneauMateriau();

// Fills the material lists from the program folder's "MATERIAUX.RES":
// while the block form is shown (its control "Visible" of the model "BLOC"
// is on) its lists Combo2 and Combo3, otherwise the cut wizard's list
// I_Matiere (model "F_CDS"). Each list gets "libre" and the materials,
// sorted; index 0 of Combo2 (or of I_Matiere) is selected, which runs its
// click; Combo3 gets no selection. A file that cannot be read is shown in a
// message box and the lists hold only "libre".
void Charge_Combo_Materiaux();
// The same with the lists named (either may be null); `choisie` gets index 0.
void Charge_Combo_Materiaux(const QStringList& lignes, Control* a, Control* b, Control* choisie);

// The activation's steps of this panel, run while the form's state is "1":
// Combo3 takes the saved material Index_Materiau (Combo2 follows and loads
// its fields), nothing when no such item exists;
void Active_Materiau();
// Label13 takes the text of key "C1" (fixed heat) or "C2" (automatic heat)
// of section "BLOC" of the language file;
void Active_Label13();
// HScroll8 takes the maximum and then the value of the main window's feed
// bar (its own tag "1" meanwhile, so that the heat is not recomputed), then
// HScroll9 the value of the main window's heat bar.
void Active_Reglage();

} // namespace vx::bloc

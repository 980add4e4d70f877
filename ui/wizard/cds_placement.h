#pragma once
// The cut wizard's positioning step and cut launch over its model "F_CDS",
// without any widget: the eight block fields and the shared block values
// they feed, the wing position mirrors Text1 / UserControl11, the dihedral
// and clearance entries of "Vue Aile", the view and wing-side choices
// (Option1_Click, Option2_Click), the refresh, "><", the machine table, the
// cut launch and STOP.
//
// The wizard has no placement of its own: it writes the block form's boxes
// (each write runs that box's rule in the block form's model "BLOC"), lets the
// block form's routines place and check, and reads the results back. The
// block form is loaded without being shown by the first access. The cut is
// the block form's cut command; while CDS_Actif is true the drive writes its
// status line and progress into the wizard's Text14 and ProgressBar1.
//
// The wizard's state text (its Tag) is "1" while it fills its own fields:
// the guarded handlers then return at once.
//
// This side's sources are cds_placement.*, cds_superposition.* and
// cds_window_vues.cpp; the rest of ui/wizard calls only the entries below.
#include <QString>
#include <functional>
#include <optional>

namespace vx {
class FormModel;
class TextBoxRef;
}

namespace vx::cds {

// Connects the placement side's handlers to the model; install() calls it
// once, after the form's own handlers and before the numeric entry
// corrections are attached. `alignement` is the form's alignment handler,
// run after a change of the wing position Text1.
void connectePlacement(FormModel& f, const std::function<void()>& alignement);

// The wizard's Tag: "1" while it fills its fields (the model's filling
// flag), else "".
bool remplit();
void setTag(const QString& tag);

// The block form loaded without being shown (its load on first access).
void chargeBloc();
// The block view and the eight block fields from the shared block values.
void Maj_Bloc_CDS();

// ---- Handlers ---------------------------------------------------------------

// A key typed into one of the eight block fields (character code), `box`
// the box with the focus as the key filters see it: Enter runs the refresh
// (for I_Largeur_Bloc after the width bounds), the mirrors follow; returns
// the key to deliver after the whole-number filter, 0 to drop it.
int KeyPress(const QString& champ, int key, const TextBoxRef* box = nullptr);
// The same for any control: nullopt for a box this step does not handle.
std::optional<int> touchePlacement(const QString& controle, int key, const TextBoxRef* box);
// A click on a control of this step by name ("Option1(0)", "Option2(1)",
// "PB_ACTUALIZE(3)", "Command5(0)", "Command3", "Command6", "Command4"), as
// the user clicks it; false for a name it does not handle.
bool clicPlacement(const QString& controle);

// The view choice: pushes the wizard's fields into the block form, draws the
// chosen view into MSChart4 (on the "Positionnement" tab) and reads the block
// form's fields back.
void Option1_Click(int index);
// The wing side, the wing laid out in the block and the two fit checks
// against the machine's length and height. On success the wizard's block
// fields are refreshed; on failure the block form shows warning 2 or 200 and
// unloads.
void Option2_Click(int index);
// "&Rafraîchir" (either index).
void PB_ACTUALIZE_Click(int index);
// "><": the block centred across the machine.
void Command5_Click(int index);
// "...": a machine table chosen and loaded, then the refresh.
void Command3_Click();

// The cut launch (Command6; toolbar button 6 first makes tab 3 current).
// The placement runs first when none is current or anything it reads
// changed since; the cut starts only when it succeeded.
void Command6_Click();
// "&STOP".
void Command4_Click();

// True from the start of a cut launched here until it has ended (the
// machine then safe): the wizard refuses to close meanwhile.
bool decoupeEnCours();
// The number of cuts this launch has handed to the block form's pilot so far.
int decoupesLancees();
// True while the last placement succeeded and nothing it reads changed since.
bool placementCourant();

} // namespace vx::cds

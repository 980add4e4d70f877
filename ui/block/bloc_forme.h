#pragma once
// The block form "BLOC" as a form: its load, its activation (the copy from
// the main window and the opening checks), its closing and what closing
// writes back; the cut launch, the simulation, STOP and the pre-cut dialog
// "WARN_DECOUPE"; the machine controls (keyboard jog, heat button, wire to
// the start point, gauge, estimates). All of it works over the form models
// "BLOC", "WARN_DECOUPE", "Main" and "TEST_Avance" without a window: the
// window binds its widgets to these models and forwards its events here.
//
// The form's state text (its Tag) tells the other parts what the form is
// doing: "1" filling, "0" idle, "assist" or "free" during a cut, "Pos"
// during the wire-to-start move, "X" during the keyboard jog, "9" during the
// automatic adjustment, "" after a jog or a cut. An activation in "assist",
// "free" or "Pos" does nothing. The 3D view renders on request, so there is
// no idle loop: a second activation starts nothing new.
//
// The machine is reached through vx::piloteBloc() (app/blocpilote.h) only.
//
// The routines that read the placement (the cut, the simulation, the
// estimates, the wire to its start point, closing) first end the entry the
// user is typing (termineSaisies()), so that they read settled values.
#include "bloc_crochets.h"

#include <QString>

namespace vx::bloc {

// Installs the models "BLOC" (with its placement rules, vx::bloc::
// installController()) and "WARN_DECOUPE" with the form's own rules: the heat
// button's mirror, the preheat box. Done once; vx::resetForms() drops it.
void installeForme();

// ---- Life cycle ----

// True between the load and the unload.
bool Charge();
// The load: Command3 enabled, "00:00:00" in Label32, the front view's height
// axis at the machine height, the 3D scene selector "0", the preheat "5",
// the enlarge entries unchecked; the layout holds still meanwhile
// (Disposition_Suspendue).
void Form_Load();
// The activation: nothing in "assist", "free" or "Pos"; otherwise the copy
// from the main window and the two opening checks. A failed check shows
// block message 2 (length) or 200 (height) and closes the form.
// The texts of the current language on the form (run by its activation).
void Traduit();
void Form_Activate();
// The quit command ("&Quitter", Command7): nothing while a simulation runs
// or the motors are on (Command4(1) yellow); otherwise the form closes and
// Flag_Stop is set.
void IM_QUIT_Click();
// While a cut or a simulation runs (the form cannot close): says so, and
// that STOP ends it; true then.
bool Annonce_Run_En_Cours();
// The query-unload: true (refused, nothing changed) while a simulation runs
// or the motors are on; otherwise Bloc_Ouvert false, the alignment back to
// the main window, the skins taken off (crochets().retirePeaux), section
// "Bloc" written; false.
bool Form_QueryUnload();
// The unload: Etat_Placement emptied, sweep and washout back to the main
// window, the window closed.
void Form_Unload();
// Query-unload, then unload when it was not refused; true when the form
// closed. Every way out comes here: the quit command, the close box, a
// failed opening check, the main window's end.
bool Ferme();

// The line "LabelCourse": whether the cut the form would launch stays on the
// machine, or which axis leaves it and by how much (its extra "Refus" true
// then), checked as the cut checks it before its first step, from the gauge
// as it stands. Run at each activation and, by the window, whenever a value
// of the placement, a profile or the gauge changes; nothing while a motion
// runs.
void Maj_Verdict_Course();

// The summary line Label33 from the main window's fields.
QString Resume_Aile();
// Section "Bloc" of VORLIX.INI, key by key.
void Ecrit_Section_Bloc();
// The opening checks on the computed fields: true when they pass. A field
// that does not read as a number fails.
bool Verif_Longueur();
bool Verif_Hauteur();

// ---- Cut launch ----

// The real cut (public: the cut wizard calls it).
void Command3_Click();
// The simulation.
void Command9_Click();
// STOP, either button.
void Command4_Click(int index);
// "hh:mm:ss" of a number of seconds.
QString Duree(int secondes);

// The pre-cut dialog over its model "WARN_DECOUPE".
void Warn_Load();
// The pre-cut box in the current language.
void Warn_Traduit();
void Warn_Activate();
// Key typed into the preheat box: digits and Backspace pass (0 drops it).
int Warn_Text1_KeyPress(int key);
// 0 "Découpe assistée", 1 "Découpe Libre".
void Warn_Command4_Click(int index);
// Cancel.
void Warn_Command7_Click();
// "Exporter G-code…" of the pre-cut box and of the form's menu: the cut
// written as a G-code file for a CNC controller. The user says which cut
// (assisted or free) and where (the save dialog proposes the project's name
// with ".gcode"; ".nc" and ".ngc" are kept, any other name gets ".gcode");
// a run that leaves the machine, or a file that cannot be written, writes
// nothing and says why.
void Exporte_Gcode();

// ---- Machine controls ----

// The keyboard jog: Manuel gets the focus, a key (Qt key and modifiers,
// native virtual key), Manuel loses the focus.
void Manuel_GotFocus();
void Manuel_KeyDown(int qtKey, int modifiers, unsigned nativeKey);
void Manuel_KeyUp();
void Manuel_LostFocus();
// The user presses the form's heat button: the main window's button takes
// its state (as at every change of the form's button) and the heat is asked
// for, or no longer, from now on.
void PB_Chauffe_Click(bool on);
// F2: the keyboard jog on or off.
void IM_KEY_Click();
// "Positionner le Fil au point de départ".
void PB_Command_Click();
// F12: the gauge shown on top, or hidden.
void IM_Jauge0_Click();
// "Estimations".
void Command6_Click();

// Colours (R + 256 G + 65536 B).
constexpr qint64 kVertManuel = 0x00C000;     // (0, 192, 0)
constexpr qint64 kFaceBouton = 0x8000000F;   // the system button colour
constexpr qint64 kJaune = 0x00FFFF;          // (255, 255, 0)

} // namespace vx::bloc

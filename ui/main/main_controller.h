#pragma once
// The handlers of the main window, over its form model "Main" and without
// any widget: the wing fields and their checks, the cut-feature fields, the
// wing and former modes, the cut settings, the window's load, activation and
// unload, the chart option boxes, the language choice and the file and
// profile commands of the menus.
//
// The controller listens to the model's change signals, so that a value
// written by code runs the same handling as the user's change. The plain text
// boxes of the chords, thicknesses and span have no change handling: the
// window calls their LostFocus and KeyPress handlers. Handlers hold back
// while the model is `filling`. An error inside a handler never ends the
// program: the machine is made safe and the error's text is shown.
//
// One controller exists for the program's life, owned by the model "Main"
// (install() creates both).
#include "core/formmodel.h"
#include "drive/jog.h"

#include <QObject>
#include <array>
#include <QWidget>
#include <QString>
#include <functional>

namespace vx::mainwin {

class MainController : public QObject {
    Q_OBJECT
public:
    explicit MainController(FormModel& f);
    ~MainController() override;

    // The controller of the model "Main", or nullptr before install().
    static MainController* instance();

    FormModel& model() { return f_; }

    // ---- Wing dimensions ----
    // The checks of the plain fields on leaving them.
    void Text2_LostFocus();
    void Text3_LostFocus();
    void Text1_LostFocus();
    void Text4_LostFocus();
    void Text17_LostFocus();
    // A typed key (character code) of these fields: Enter runs the field's
    // check; returns the key to deliver (0 drops it).
    int Text2_KeyPress(int key);
    int Text3_KeyPress(int key);
    int Text1_KeyPress(int key);
    int Text4_KeyPress(int key);
    int Text17_KeyPress(int key);
    void Check6_Click();
    void Check7_Click();
    void zFleche_Change();
    void Combo1_Click();
    void Text15_Change();
    void Text27_Change();

    // ---- Cut features ----
    void Text22_Change();
    void Text28_Change();
    void Check1_Click();
    void Check2_Click();
    void Text8_Change();
    void Text9_Change();
    void Text10_Change();
    void Text16_Change();
    void Check4_Click();
    void Combo3_Click();
    void Text23_Change();
    void Text24_Change();
    void VScroll2_Change();
    void Option1_Click();
    void Combo4_Click();
    void Text14_Change();
    void Text11_Change();
    void Text25_Change();
    void Text20_Change();

    // ---- Cut settings ----
    void HScroll11_Change();
    void HScroll1_Change();
    void PB_Chauffe_Click();
    // The user presses the heat button: the heat is asked for (or not) from
    // now on, and the button shows it.
    void heatButtonPressed(bool on);
    void Text12_LostFocus();
    void Text13_LostFocus();

    // ---- Manual motion panel ----
    // An arrow (index 0 to 7), a corner light (its value set to 1), STOP,
    // the slope back to 0, "Synchroniser" and "Guillotine".
    void Command1_Click(int index);
    void Option5_Click(int index);
    void Command2_Click();
    void Command7_Click();
    void Check10_Click();
    void Check11_Click();
    // The gauge command: shows the position gauge, or hides it when shown.
    void IM_Jauge_Click();
    // The panel's settings as the window holds them now.
    drive::ReglageJog reglageJog();

    // ---- Charts ----
    // A scale button (index 0 to 3): the root (0, 2) or tip (1, 3) plot
    // narrowed (0, 1) or widened (2, 3) by one step, and its zoom shown.
    void Command5_Click(int index);
    // The pointer on point `row` of series `series` (1 the outline, 2 the
    // profile as loaded) of a chart: its X, Y and number in the read-outs.
    void pointReadout(bool root, int series, int row);

    // ---- The block form ----
    // GO: the four wing fields grown by the skins while "découpes" is
    // checked, the main window hidden and the block form opened (false when
    // nothing was opened).
    bool Command4_Click();
    // The block view (F6): the same without resetting the stop flag or the
    // block form's state; nothing without a tip profile.
    bool IM_BLOC_Click();
    // The root and tip chords and thicknesses grown by twice their skin while
    // "découpes" is checked, or that growth taken off again; written without
    // running the fields' checks. The block form's closing takes them off.
    // A growth is made once and taken off once, by the amounts it added.
    void Grossit_Peaux();
    void Retire_Peaux();
    // The window that opens the block form over itself (the main window).
    void setOwner(QWidget* owner) { owner_ = owner; }

    // ---- Outside files ----
    // The settings file and the current language file in the text editor,
    // the help document, the project's notes document (written first when
    // it is not there), the About box.
    void IM_Notepad_Click();
    void IM_Lang_Edit_Click();
    void MN_HLP_Click();
    void IM_Comment_Click();
    void MN_About_Click();

    // ---- The project and its file ----
    // The project differs from its file (or from the new project it started as).
    bool projetModifie();
    // Before the project is dropped (quit, close, open, new): nothing asked
    // while it is unchanged; else Save / Discard / Cancel. True to go on.
    bool confirmeAbandonProjet();
    // The fields as they are now are those of the project's file.
    void marqueProjetEnregistre();

    // ---- Life cycle ----
    void Form_Load();
    void Form_Activate();
    // Heat off, recent list stored, every other form closed, process ended (code 4).
    void Form_Unload();
    void MN_QUIT_Click();

    // ---- Chart options and language ----
    void Togglebutton1_Click();
    void ToggleButton2_Click();
    void Togglebutton3_Click();
    void IM_Language_Click(int index);
    // The texts of the current language (vx::g().Langue) on the main window
    // and the gauge, as the language choice puts them, without changing the
    // choice or the settings file.
    void Applique_Langue();

    // ---- File and profile commands ----
    void IM_NEW_PROJECT_Click();
    // Public: the cut wizard's toolbar runs these two as well.
    void MN_Open_Click();
    void MN_SAVE_Click();
    void MN_Save_Under_Click();
    // A recent-project entry, index 1 to 4.
    void IM_RECENT_Click(int index);
    void IM_EXPORT_CUT_Click();
    void IM_Import_Cut_Click();
    void IM_Import_PLT_Click();
    void IM_DXF_Click();
    // The root and the tip profile entries (menu and chart pop-up).
    void IM_Emplanture_Click();
    void IM_Saumon_Click();
    void IM_Harmoniser_Emplanture_Click();
    void IM_Harmoniser_Saumon_Click();
    void IM_NBPOINTS_Click();
    void IM_NBPOINTS_SAUMON_Click();
    // The command a menu entry of the file and profile commands runs, or an
    // empty function for any other entry.
    std::function<void()> menuCommand(const QString& entry);

    // The cut redraw: the tip outline, then the root outline rebuilt while the
    // cut features are shown.
    void redraw();

    // True while the cut features are shown ("découpes" ticked).
    bool decoupes();

signals:
    // The window gives the focus to that control ("Text3", "Text11"), or, for
    // "BLOC", brings the block form forward.
    void focusRequested(const QString& control);
    // The window closes (its unload ran).
    void unloaded();
    // The notes document at this path is handed to the desktop.
    void documentOpened(const QString& path);
    // The project has come to differ from its file, or no longer does.
    void modifiedChanged(bool modified);

private:
    // Runs a handler's body: nothing while the model fills itself; an error
    // makes the machine safe and is shown.
    void handler(const std::function<void()>& fn);
    void connectHandlers();
    void connectReglage();
    void connectPanel();
    void rootThicknessCheck(bool enter);
    void rootChordCheck(bool enter);
    void tipChordCheck();
    void tipThicknessCheck();
    void spanCheck();
    void thicknessLock(bool root);
    void sparBounds(const QString& name, bool normalise);
    void leadingEdgeFill(const QString& self, const QString& other);
    void notchSize(const QString& name);
    void jogDistance(const QString& name);
    // The notch box's caption from its tick and the language ("Oui"/"Non").
    void notchCaption();
    void setProjectCaption();
    void enableProfileEntries(bool on);
    void openProject(const std::function<QString()>& choose);
    void resampleTo(bool root);
    void harmonise(bool root);

    // True when every field that the skins grow is a number; else says
    // which one and gives it the focus.
    bool checkSkinFields();
    void Ajoute_Peaux(int sign);

    FormModel& f_;
    QWidget* owner_ = nullptr;
    bool peauxEnPlace_ = false;
    std::array<double, 4> peauxAjoutees_{};
    bool lastCheckStopped_ = false;
    bool modifie_ = false;
    // True while the activation puts back its shapes: the title does not
    // flicker through a modified state that the activation then takes back.
    bool suiviSuspendu_ = false;
    // Follows the project's fields: modifiedChanged when the state changes.
    void suitModification();
};

// Creates the model "Main" with its designed values and its controller (kept
// for the program's life; vx::resetForms() drops both).
MainController& install();

} // namespace vx::mainwin

namespace vx {
// The wing or former mode of the window from the two name boxes.
void Maj_Mode_Aile_Couple();
// The captions that follow the mode (the chord labels Label2 and Label3, the
// charts' edit entries), from the current language file (keys "Aile_Label2",
// "Aile_Label3", "Couple_Label2", "Couple_Label3", "Edit_Profil",
// "Edit_Couple" of section "Main"; the French texts when a key is missing).
void Libelles_Mode_Aile_Couple();
// The point read-outs of the charts shown, and GO allowed only with both charts.
void Maj_Affichage_Profils();
} // namespace vx

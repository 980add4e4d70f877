#pragma once
// The configuration form "FrmConfig" over its form model, without any
// widget: the designed controls, the load, every activation (the stored
// configuration read again), the closing and its saves, the table commands,
// and the handlers of the pins, axes, machine size, board and port.
//
// The form model is the working copy of Config_Machine while the form is
// open. A step or direction pin reaches Config_Machine and the pin tables
// only as a data pin 2 to 9 that no other axis signal uses; the saves write
// the accepted pins, and name the combos whose text was not taken.
//
// One controller exists for the program's life (install()). Its handlers
// listen to the model's change signals, so that values set by code (the
// configuration shown, the activation's copies) run the same handling as the
// user's. A handler's error never ends the program: the machine is made safe
// and the error is shown.
#include "core/formmodel.h"
#include "platform/textbox.h"
#include "view3d/vue3d.h"

#include <QObject>
#include <array>
#include <optional>
#include <QString>
#include <QStringList>
#include <functional>

namespace vx::v3d {
class Vue3D;
}

namespace vx::frmconfig {

// The 3D preview's state: the viewer state of the 3D views
// (v3d::etatVue3d()), which the block form shares: the one camera and light
// (created once per run), the render request, the orbit, the zoom and the
// last mesh built.
using Vue3D = v3d::EtatVue3D;
Vue3D& vue3d();

// The view that shows the preview (the window's Picture3), or none.
void setVueApercu(v3d::Vue3D* vue);
v3d::Vue3D* vueApercu();

// The machine preview of the form: the scene cleared (camera and light
// kept), the machine built from Config_Machine and the gauge positions, the
// render mode taken from Option3(0..2), then the view handed a left-button
// move at (67, 72), which turns the orbit and asks for a render (without a
// view, a render is asked for). Returns the last mesh built (the wire).
int Carte_Machine();

// The data pins a step or direction signal can use.
bool pinDeDonnees(double pin);
// A pin of the control register: pins 1, 14, 16, 17 (bits 0 to 3).
bool pinDeControle(int pin);

class ConfigController : public QObject {
    Q_OBJECT
public:
    explicit ConfigController(FormModel& f);

    FormModel& model() { return f_; }

    // ---- Life cycle ----
    // The load: size and place, tab 0, camera and light (once per run), the
    // view's distance and steps.
    void Form_Load();
    // Each activation: the stored configuration read again, the copies from
    // the main window, the caption and the machine preview.
    void Form_Activate();
    // Shows the form: loads it when it was closed, then activates it.
    // Returns at once (the preview renders on request).
    void show();
    // The closing (close box or "&Quitter"): stop, heat off; when the
    // configuration differs from the stored one, the question Save / Discard
    // / Cancel (Save writes it, Discard reads the stored one back into the
    // machine and writes nothing); the main window shown again. False when
    // the closing was cancelled: the form stays open.
    bool Form_Unload();
    // The configuration differs from the one stored (what a save would write
    // differs from what it wrote at the activation or the last save).
    bool modifiee();
    bool loaded() const { return charge_; }
    bool shown() const { return visible_; }

    // ---- Menus and configuration buttons ----
    bool IM_QUIT_Click() { return Form_Unload(); }
    void IM_SELECT_TABLE_Click();
    void IM_ADD_TABLE_Click();
    void IM_ORIGINE_Click() { Command3_Click(0); }
    void IM_Jauge_Show_Click();
    // 0 back to the settings file's configuration, 1 save.
    void Command3_Click(int index);
    // "Swap": the root and tip axes exchange their pins, then the save.
    void Command5_Click();

    // ---- Settings handlers ----
    void Combo1_Change(int index);
    void Combo1_Click(int index);
    void Combo1_LostFocus(int index);
    void Inversion_Change(int axe);           // 1 X1 (Check2) .. 4 Y2 (Check8)
    void NbPas_LostFocus(const QString& name); // Text1 .. Text4
    void Mm_LostFocus(int axe);               // Text17, Text16, Text15, Text13
    void VMax_Change();
    void P_Perdus_Change();
    void Taille_Change(const QString& name);  // Text6, Text7, Text8
    void Combo3_Click();
    void Option6_Click();
    void Option7_Click();
    void Option8_Click();
    void Combo2_Click();
    void PinSpecial_Change(const QString& name); // ComboP, ComboT, ComboM
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();

    // A click on an option button: it is set and the others of its group cleared.
    void choisitOption(const QString& name);
    // A choice from a combo's list: the text set, then its click handling.
    void choisitDansListe(const QString& name, const QString& text);
    // A control is left (its LostFocus handling, when it has one).
    void quitte(const QString& name);
    // A button or menu entry clicked, by name; false when it has no command.
    bool clique(const QString& name);

    // ---- Machine tests (frame "Déplacements", port test) ----
    // A jog button (0 to 7); with "Guillotine" the same jog back.
    void Command1_Click(int index);
    void Check11_Click();
    // STOP: every loop of the tests ends, heat off.
    void Command2_Click();
    void HScroll1_Change();
    void HScroll11_Change();
    void HScroll2_Change();
    void PB_Chauffe_Change();
    // 0 calibration start, 1 its stop, 2 external-timer test start, 3 its stop.
    void Command4_Click(int index);
    // The port test: every value from 155 to 255 written to the data
    // register and read back.
    void Port_Test();
    // Clears the test's result and its reason (another port chosen).
    void effaceTestPort();
    // The last value the port test read back (-1: none).
    int dernierLu() const { return dernierLu_; }
    // True while a jog, a calibration or a timer test runs.
    static bool testEnCours();
    // The first part of the closing: STOP, every test loop told to end, the
    // heat off. The closing runs it first; the rest waits for the loops.
    void arreteTests();

    // Times the configuration was written (the closing, the swap, "Enregistrer", a new table).
    int sauvegardes() const { return sauvegardes_; }

    // Filled by the window: shows or hides the main window, shows or hides
    // the form's own window.
    std::function<void(bool)> montreMain;
    std::function<void(bool)> montreFenetre;

    // Connects the handlers to the model (install() does it once).
    void connecte();

private:
    void handler(const std::function<void()>& fn);
    // Runs `fn` with the combos showing the accepted pins, then puts the
    // typed texts back.
    void avecPinsRetenus(const std::function<void()>& fn);
    // What a save would write now.
    QStringList apercu();
    void retientReference();
    // The file named in the question: the machine table, or VORLIX.INI.
    QString nomDocument() const;
    QStringList reference_;
    // The save `ecrit` with the accepted pins in the combos; the combos whose
    // text was not taken are named once afterwards.
    void sauve(const std::function<void()>& ecrit, bool compte = true);
    // Takes a combo's pin when it is a data pin that no other axis signal
    // uses. A signal whose pick was refused as a duplicate while the form is
    // open no longer holds its pin for this test, so that two signals can
    // exchange their pins by picks; until it takes a pin again it keeps its
    // old one, and the signal that took that pin goes back to its own when
    // the configuration is written before the exchange is complete.
    void prendPin(int index);
    // Sets the pin of combo i's signal (a direction pin takes the axis's box).
    void posePin(int index, double pin);
    // The exchanges left incomplete undone (before a save).
    void annuleEchangesIncomplets();
    // The direction masks of axis n from its pin and its box.
    void appliqueInversion(int n);
    // The axis field of combo i.
    double& champPin(int index);
    void clampScroll(Control& c, int maximum);

    FormModel& f_;
    bool charge_ = false;
    bool visible_ = false;
    int sauvegardes_ = 0;
    bool echange_ = false;  // the swap sets the texts
    int dernierLu_ = -1;
    // Per combo: its pick was refused as a duplicate (its pin is free to take).
    std::array<bool, 8> libere_{};
    // Per combo: the pin it had before it took the pin of a refused one.
    std::array<std::optional<double>, 8> avantPrise_{};
    void connecteTests();
    // Refuses a test while another runs; true when refused.
    bool refuseSiOccupe();
};

// Creates the model "FrmConfig" with its designed controls and its
// controller (kept for the program's life; vx::resetForms() drops both).
ConfigController& install();
// The controller, or nullptr before install().
ConfigController* controller();

// The designed controls of the model (captions, lists, bounds, visibility).
void initConfigModel(FormModel& f);

// The key filter of the form's box `name` (empty for a box without one): the
// numbers of steps and the jog distances take whole numbers, the mm per step
// and V max decimal numbers (X1's a sign as well). The window installs it on
// its boxes and the probe types through it.
std::function<std::int16_t(std::int16_t key, const TextBoxRef& box)> filtreTouches(const QString& name);

// The names of the combos whose text differs from their field.
QStringList pinsNonRetenus(FormModel& f);

} // namespace vx::frmconfig

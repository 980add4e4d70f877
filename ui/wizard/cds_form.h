#pragma once
// The simplified cut wizard "F_CDS" as a form, over its model (cds_model.h)
// and without any widget: its life cycle, the four tabs and the toolbar, the
// wing data of tabs 0 and 1 written at once into the main window, the
// filling from the main window (Init_CDS), the profile chooser
// (Ouvrir_Profil_CDS), the profile previews (Copie_Profils_CDS), and the
// material, heat and speed of the tab "Découpe".
//
// The block placement of tab 2 with its block fields' refresh, the cut
// launch, STOP and the superposition preview of tab 1 live in cds_placement.*
// and cds_superposition.*.
//
// Handlers listen to the model's change signals, so that a value written by
// code runs the same handling as the user's. The guarded ones return at once
// while the model is filling (the form's Tag "1"). An error inside a handler
// never ends the program: the machine is made safe and the error's text is
// shown.
#include "core/formmodel.h"
#include "geometry/pointtable.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vx {
class TextBoxRef;
}

namespace vx::cds {

// What the window (or, without a window, the probe and the tests) does for
// the form. Every entry may stay empty.
struct Crochets {
    // The window closes (toolbar button 1).
    std::function<void()> fermeFenetre;
    // Gives the focus to a control ("corde_saum") or to the form ("F_CDS").
    std::function<void(const QString& controle)> focus;
    // The position gauge kept above the other windows (Premier_Plan).
    std::function<void()> jaugePremierPlan;
    // The wizard's window, the owner of its file dialogs; empty: none.
    std::function<QWidget*()> fenetre;
    // The screen's size in twips; empty: 1024 x 768 pixels.
    std::function<std::pair<int, int>()> ecran;
};
Crochets& crochets();

class CdsForm : public QObject {
    Q_OBJECT
public:
    explicit CdsForm(FormModel& f);
    ~CdsForm() override;

    static CdsForm* instance();
    FormModel& model() { return f_; }

    // ---- Life cycle ----
    void Form_Load();
    void Form_Activate();
    // The texts of the current language on the form (at its load and at
    // each activation).
    void Traduit();
    // The close box, toolbar button 1 or the program's end: CDS_Actif false.
    // Refused (true, nothing changed) while a cut launched by the wizard runs.
    bool Form_QueryUnload();
    void Form_Unload();
    // True between the load and the unload.
    bool charge() const { return charge_; }

    // ---- Tabs and toolbar ----
    void sstab1_Click();
    // Toolbar button 1 to 7.
    void Toolbar_Click(int bouton);

    // ---- Wing data (tabs 0 and 1) ----
    void env_Change();
    void corde_empl_Change();
    void corde_saum_Change();
    void ep_empl_Change();
    void ep_saum_Change();
    void peau_empl_Change();
    void peau_saum_Change();
    void I_Saignee_Click();
    void i_Longeron_Intrados_Click();
    void i_Longeron_extrados_Click();
    void i_align_Click();
    void i_Fleche_Change();
    void I_Vrillage_Change();
    void Check1_Click();
    void Check2_Click();
    void Command1_Click();
    void Command2_Click();
    void Frame7_Drop();
    void Text2_Change();
    void VScroll1_Scroll();
    // A typed key (character code, 13 Enter) in a text box of the form,
    // `box` the box with the focus as the key filters see it; returns the
    // key to deliver, 0 to drop it. Boxes without a filter pass every key.
    int KeyPress(const QString& controle, int key, const TextBoxRef* box);

    // ---- Material, heat and speed (tab 3) ----
    void I_Matiere_Click();
    void I_Vitesse_Scroll();
    void i_chauffe_Scroll();
    // Heat(0): to automatic heat; Heat(1): to fixed heat.
    void Heat_Click(int index);
    void PB_Chauffe_Change();
    // The user presses the heat button: the heat is asked for (or not).
    void PB_Chauffe_Click(bool on);
    // 1 draws the heat needle Line1 from i_chauffe, any other the speed
    // needle Line2 from I_Vitesse.
    void Trace_Jauge(int jauge);
    // True while the heat follows the speed (Heat(0) hidden).
    bool chauffeAutomatique() const;

    // A click on a control by name ("Heat(0)", "Check1", "Toolbar(5)",
    // "Command1", "PB_Chauffe"...), as the user clicks it; false for a name
    // that has no click.
    bool clic(const QString& controle);

signals:
    // The preview charts or the needles changed (a window redraws).
    void aiguillesChanged();

private:
    void handler(const std::function<void()>& fn);
    void garde(const std::function<void()>& fn);
    void regleDecoupes();
    void alignement();
    void Check_Identique(bool racine);

    FormModel& f_;
    bool charge_ = false;
};

// The model "F_CDS" with its designed values, the form's handlers, the block
// form's models and rules, and the placement side's handlers (done once;
// vx::resetForms() drops it).
CdsForm& install();

// Runs a handler's body: an error inside it never ends the program (the
// machine is made safe and the error's text is shown).
void gestionnaire(const std::function<void()>& fn);
// The same for a guarded handler: nothing while the wizard fills its fields.
void gestionnaireGarde(const std::function<void()>& fn);

// ---- The module's routines ----

// Sizes, centres and fills the wizard from the main window, the shared block
// values and the materials file.
void Init_CDS();
// Lets the user choose a root (side 1) or tip (other) profile and loads it
// into the main window.
void Ouvrir_Profil_CDS(int side);
// The main window's profile charts into the previews, Y times 1.8.
void Copie_Profils_CDS();

// ---- Calculations ----

// The chart data of a profile chart as a preview shows it: columns 1, 3 and
// 4 as they are, column 2 times 1.8; an empty or non-numeric cell of column
// 2 stays empty.
PointTable copieApercu(const PointTable& source);

// The automatic heat: the new value of the heat slider for the material's
// four fields (their leading numbers), the speed and the slider's bounds;
// nullopt when the two speeds are equal (the heat keeps its value).
std::optional<int> chauffeAuto(const QString& chauffeMin, const QString& vMin, const QString& chauffeMax,
                               const QString& vMax, int vitesse, int minimum, int maximum);

// A needle's end (X2, Y2) for the slider's value and maximum and the
// needle's pivot, twips.
struct Aiguille {
    double x2 = 0, y2 = 0;
};
Aiguille aiguille(double valeur, double maximum, double x1, double y1);

} // namespace vx::cds

#pragma once
// The materials form "MATERIAUX" ("Gestion des Materiaux") without any
// widget: the grid of the materials file (vx::tableMateriaux(), shown as the
// grid "Grille") with its edit box "txtEditPunti", the heat and speed bars
// that the main window's follow, adding and deleting materials, the
// radiation panel, the heat and radiation charts (Trace_Graphique) and the
// calibration test cut of the frame "Calage de la Chauffe asservie".
//
// The controls are those of the model "MATERIAUX" by name: Text1 to Text7,
// HScroll1, HScroll11, Indice, INdice1, Command8(0), Command8(1),
// Picture5(1), Rayonnement(0) to (3), Check1, Command1, List1, MSChart1,
// MSChart2, txtEditPunti, Grille (its "Enabled"). The window is a view over
// it and calls the handlers below for clicks, keys and focus changes; the
// bars and the radiation boxes answer their change signals.
//
// The selected row (Ligne_Courante, also in Text5) is the one every write
// and deletion acts on. A calibration cut runs as a motion; while it runs
// ("Valid" on one of the Command8 buttons) the grid is disabled and adding,
// deleting and closing are refused with "Test en cours".
#include "core/formmodel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace vx {
class TableMateriaux;
class TextBoxRef;
class Dialogs;
}

namespace vx::materiaux {

// One point of a chart: its label on the horizontal axis and its value.
struct PointGraphique {
    QString label;
    double valeur = 0;
};

// The scale of a chart's value axis: its two ends and the distance between
// two graduations, the ends lying on graduations.
struct Echelle {
    double min = 0;
    double max = 100;
    double pas = 20;
};

// The heat axis of the heat chart: 0 to 100 %, widened to the next
// graduation beyond a point that lies outside (the law is a straight line
// that may leave that range). The graduation is the smallest of 20, 25, 50,
// 100, 200, 250, 500, ... that keeps the axis within five of them: the small
// chart has room for six labels.
Echelle echelleChauffe(const std::vector<PointGraphique>& points);

class MateriauxForm : public QObject {
    Q_OBJECT
public:
    MateriauxForm(FormModel& f, TableMateriaux& table);
    ~MateriauxForm() override;

    static MateriauxForm* instance();
    FormModel& model() { return f_; }
    TableMateriaux& table() { return table_; }

    // ---- Life cycle ----
    void Form_Load();
    void Form_Activate();
    // The texts of the current language on the form (at its load and at
    // each activation).
    void Traduit();
    // The close box, Alt+F4 or "&Quitter" asks to close: refused while a cut
    // runs ("Test en cours"); a cell being edited is committed, then a list
    // that differs from its file is asked about (Save / Discard / Cancel;
    // Cancel keeps the form open). True when the form may close.
    bool Form_QueryUnload();
    // The list differs from the materials file as last loaded or saved.
    bool modifie() const;
    // The close sequence, whatever closes the form ("&Quitter", the close
    // box, Alt+F4, the program's end): the main window's heat button
    // released, its feed, its heat bar and the heat level back as they were
    // when the form loaded, heat and motors off, buttons back, the form
    // closed (closed() turns true) and the main window shown.
    void Form_Unload();
    // The program ends: a running cut is stopped (nothing stored), the
    // machine made safe, the list saved and the form closed.
    void finProgramme();
    bool closed() const { return closed_; }

    // ---- The grid ----
    // A click on a row (nothing on the header row 0).
    void Grille_Click(int row);
    void Grille_MouseDown(int row, int col);
    // Opens the edit box over the cell under the last press.
    void Grille_MouseUp();
    // A key typed into the edit box (character code: 27 Esc, 13 Enter);
    // returns the key to deliver, 0 to drop it.
    int txtEditPunti_KeyPress(int key);
    // The edit box loses the focus: its text is committed.
    void txtEditPunti_LostFocus();
    int Ligne_Courante() const { return ligneCourante_; }
    int Ligne_Edition() const { return ligneEdition_; }
    int Colonne_Edition() const { return colonneEdition_; }
    // The grid's current cell (as the edit box placed it).
    int rangee() const { return rangee_; }

    // ---- Bars ----
    void HScroll1_Change();
    void HScroll11_Change();
    // Text1 to Text4: digits and Backspace only.
    static int TextPoint_KeyPress(int key);

    // ---- Menus ----
    void mnuAjouter_Click();
    void mnuSupprimer_Click();
    void mnuJauge_Click();
    void mnuQuitter_Click();
    // Esc on the form: a running cut ends at once, nothing stored.
    void Form_Escape();

    // ---- Radiation panel and charts ----
    void Rayonnement_Change(int index);
    // A key typed into a Rayonnement box: digits, Backspace and one decimal
    // separator, a typed "." becoming ","; returns the key to deliver, 0 to drop it.
    static int Rayonnement_KeyPress(int key, const TextBoxRef& box);
    // "+" (0) and "-" (1): Corde_Max up or down by 10.
    void PB_Plus_Click(int index);
    void Check1_Click();
    void Command1_Click();
    void Trace_Graphique();
    // The heat chart (11 rows) and the radiation chart (one row per chord).
    const std::vector<PointGraphique>& graphiqueChauffe() const { return chauffe_; }
    const std::vector<PointGraphique>& graphiqueRayonnement() const { return rayonnement_; }
    double axeRayonnementMax() const { return axeMax_; }
    const Echelle& axeChauffe() const { return axeChauffe_; }

    // ---- Calibration cut ----
    void Command8_Click(int index);
    // True while a calibration cut runs (a Command8 button reads "Valid").
    bool coupeEnCours() const;
    // True while the calibration cut of button `index` runs.
    bool enCoupe(int index) const;

signals:
    // The charts' data changed (Trace_Graphique ran).
    void graphiquesChanged();
    // The window gives the edit box the focus over the cell.
    void editionOuverte(int row, int col);
    // The window closes.
    void fermeture();
    // The list was loaded or saved: it agrees with its file again.
    void enregistre();

private:
    void handler(const std::function<void()>& fn);
    void message(const QString& text);
    void ecritBarre(const QString& barre, double v);
    void commit();
    void valide(int index);
    void finCoupe();
    void remetBoutons();
    bool Save();
    // The lines the file would hold for the table as it is now.
    QStringList contenu() const;
    QStringList enregistre_;
    bool confirmeAbandon();

    FormModel& f_;
    TableMateriaux& table_;
    double v_origine_ = 0;
    double c_origine_ = 0;   // the main window's heat bar when the form loaded
    double chauffe_actu1_ = 0;
    int ligneCourante_ = 0;
    int ligneClic_ = 0, colonneClic_ = 0;
    int ligneEdition_ = 0, colonneEdition_ = 0;
    int rangee_ = 0;
    int ligneCoupe_ = 0;
    bool closed_ = false;
    // A calibration cut was launched from this window: its close switches
    // the heat and the motors off again. A window that never drove the
    // machine does not touch the port when it closes.
    bool pilote_ = false;
    std::vector<PointGraphique> chauffe_;
    std::vector<PointGraphique> rayonnement_;
    double axeMax_ = 0;
    Echelle axeChauffe_;
    // The stroke lengths that the running cut reads at every stroke.
    std::shared_ptr<std::atomic<double>> longueurX_;
    std::shared_ptr<std::atomic<double>> longueurY_;
    std::unique_ptr<Dialogs> dialogsCoupe_;
    Dialogs* dialogsAvant_ = nullptr;
};

// The model "MATERIAUX" with its designed values and the form's logic
// (done once; vx::resetForms() drops it).
MateriauxForm& install();

// The heat chart and the radiation table and chart of four heat boxes and
// four radiation boxes, as Trace_Graphique draws them (the equal-point rule
// already applied to the heat boxes). Radiation lines: " " + the chord with
// at least three digits + six blanks + the radiation with two decimals.
struct Graphiques {
    std::vector<PointGraphique> chauffe;
    Echelle axeChauffe;
    QStringList table;              // List1, header lines included
    std::vector<PointGraphique> rayonnement;
    bool rayonnementVisible = false;
    double axeMax = 0;
};
Graphiques calculeGraphiques(double chauffeMin, double vMin, double chauffeMax, double vMax, double cordeMin,
                             double cordeMax, double rayMin, double rayMax);

// A number written as the program's format "000" or "0.00" shows it (the
// decimal comma, halves away from zero).
QString format000(double v);
QString format0_00(double v);

} // namespace vx::materiaux

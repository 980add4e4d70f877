#pragma once
// The action script window "SAP" ("Script d'Actions Programmées"): a view
// over the script table (tools/scripttable.h) and the form model "SAP"
// (captions, the action list, the heat and speed copies of the main
// window's controls, the STOP colour). GO runs the script as a motion
// (tools/scriptrunner.h); while it runs the window refuses to close, GO, the
// file menu and row edits. Every close leaves heat and motors off and shows
// the main window again.
#include "tools/scripttable.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QTableView;
class QTimer;

namespace vx {

class SapWindow : public QWidget {
    Q_OBJECT
public:
    // `main`, when given, is hidden while the window is open and shown again
    // when it closes (opened through the form registry, the registry does that).
    explicit SapWindow(QWidget* main = nullptr);
    ~SapWindow() override;

    // Registers the form "SAP" (ui/common/formregistry.h).
    static void registerForm();

    tools::ScriptTable& table() { return table_; }
    QTableView* grid() const { return grid_; }
    bool running() const;

    // The window's commands, as its buttons and menus run them.
    void activation();
    void ajoute();                     // Command1, double click of List1
    void supprime();                   // Command2, double click of the grid
    void monte();                      // Command3
    void descend();                    // Command5
    void raz();                        // Command6 "RAZ"
    void go();                         // Command4 "&GO"
    void stop();                       // Command7 "&STOP"
    void ouvre();                      // IM_LOAD "&Ouvrir"
    bool sauve();                      // IM_SAVE "&sauvegarder"; true when written
    // Before the script is dropped (quit, close, open): Save / Discard /
    // Cancel while it differs from its file; true when the window may go on.
    bool confirmeAbandon();
    bool quitte();                     // IM_QUIT "&Quitter"; false when refused
    void jauge();                      // IM_Jge "&Jauge" (F12)
    // A press and release of the mouse on a grid cell (row from 1, column 0 to 5).
    void pressionCellule(int row, int col);
    void relacheCellule();
    void clicCellule(int row, int col);

    int celluleEditeeLigne() const { return editeeLigne_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // The action list, the grid's action column and the window as wide as
    // the longest action name (the names come from the language file).
    void ajusteLargeurs();
    void etatCourse();
    void finFormulaire();
    int currentRow() const;
    void setCurrent(int row, int col);

    QWidget* main_;
    QWidget* client_ = nullptr;
    tools::ScriptTable table_;
    QTableView* grid_ = nullptr;
    QListWidget* list_ = nullptr;
    QMenuBar* menu_ = nullptr;
    QPushButton* go_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* heat_ = nullptr;
    QScrollBar* feed_ = nullptr;
    QScrollBar* heatLevel_ = nullptr;
    QLabel* indice_ = nullptr;
    QLabel* indice1_ = nullptr;
    QList<QWidget*> edits_;            // refused while a run goes on
    QTimer* display_ = nullptr;
    QStringList actionsCombo_;         // Combo1's texts, from the first activation
    int cliqueeLigne_ = 0, cliqueeColonne_ = 0;
    int editeeLigne_ = 0, editeeColonne_ = 0;
    bool finie_ = false;
    bool abandonConfirme_ = false;
    // The caption, with "*" in front while the script differs from its file.
    void majTitre();
};

// Hides `main` and shows the script window (created on first use, destroyed
// when it closes). Returns it.
SapWindow* ouvreScript(QWidget* main);

} // namespace vx

#pragma once
// The window of the materials form "MATERIAUX": the grid and its edit box,
// the frame "Calage de la Chauffe asservie" with the calibration buttons,
// bars and heat chart, the frame "Gestion du Rayonnement" with its boxes,
// table and chart, and the menus; a view over the form's logic
// (materiaux_form.h).
#include <QDialog>
#include <QHash>

class QLineEdit;
class QTableView;

namespace vx::materiaux {

class MateriauxForm;

class MateriauxWindow : public QDialog {
    Q_OBJECT
public:
    explicit MateriauxWindow(QWidget* parent = nullptr);
    ~MateriauxWindow() override;

    // The load: sized, centred on the owner, the form's load run.
    void load();
    // The widget bound to a control ("Text6", "Grille", "Command8(1)"), or nullptr.
    QWidget* widget(const QString& name) const { return widgets_.value(name.toLower()); }

    // Registers the window under its form name, to be opened by the main window.
    static void registerForm();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void redessine();
    void placeEdition(int row, int col);

    MateriauxForm& form_;
    QHash<QString, QWidget*> widgets_;
    QTableView* grille_ = nullptr;
    QLineEdit* edition_ = nullptr;
    bool fermeParForme_ = false;
};

} // namespace vx::materiaux

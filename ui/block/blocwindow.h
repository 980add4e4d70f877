#pragma once
// The block form's window "BLOC" ("Paramètres du Bloc"): a view over the
// form model "BLOC" and the form's routines (bloc_forme.h). Every widget
// carries its control's name as objectName and is bound to its control; the
// window forwards its load, activation, resize, close and the events of the
// keyboard jog button, and lays itself out in twips (bloc_disposition.h).
//
// Places left for the parts built beside it: the three 2D charts MSChart1 to
// MSChart3 and the 3D view Picture3 stand as empty widgets of those names in
// the view frame Frame3 (chart(), picture3()); the material, heat and speed
// panel goes into the frame "Frame_Materiaux" of the cut tab (panneauMateriaux()).
#include <QHash>
#include <QMainWindow>

class QAction;
class QGroupBox;
class QTabWidget;

namespace vx {

class BlocWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit BlocWindow(QWidget* parent = nullptr);
    ~BlocWindow() override;

    // The widget or menu entry bound to a control, or nullptr.
    QWidget* widget(const QString& controlName) const;
    QAction* action(const QString& controlName) const;

    // The places of the views and of the materials panel.
    QWidget* chart(int index) const;   // 1, 2, 3
    QWidget* picture3() const;
    QWidget* panneauMateriaux() const;

    // Lays the window out for its size (the resize rules).
    void layOut();
    // Runs the form's activation (the window does at every activation).
    void activate();

    // Registers the form "BLOC" with the window registry, which GO and the
    // block view open it through: the window is made (its load runs), then
    // shown (its first activation runs).
    static void registerForm();
    static BlocWindow* instance();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    void buildViews(QWidget* central);
    void buildTabs(QWidget* central);
    void installHooks();
    void setPlace(QWidget* w, double left, double top, double width, double height);

    QHash<QString, QWidget*> widgets_;
    QHash<QString, QAction*> actions_;
    QGroupBox* frame3_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    bool fermeParForme_ = false;
    bool activee_ = false;
};

} // namespace vx

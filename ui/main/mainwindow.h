#pragma once
// The main window "Main": a view over the form model "Main" and its
// controller. Every widget carries its control's name as objectName and is
// bound both ways to it; the window itself only forwards its load,
// activation, layout and close, and the events of the plain fields, to the
// controller.
#include <QMainWindow>
#include <QPointer>
#include <QPoint>

#include <optional>

class QMenu;
class QScrollArea;
class QTabWidget;

namespace vx {

namespace mainwin {
class MainController;
struct WindowCommand;
}
class GaugeWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's load: the start-up, the USB indicator, the board link.
    // Run once, before the window is first shown.
    void load();

    // The widget bound to a control ("Text2", "Command5(1)"), or nullptr.
    QWidget* widget(const QString& controlName) const;
    // The menu entry bound to a control, or nullptr.
    QAction* action(const QString& controlName) const;
    // The pop-up menu of a chart ("mnupopAction", "mnupopActions").
    QMenu* popup(const QString& name) const;

    // The position gauge window, once a gauge command has shown it.
    GaugeWindow* gauge() const { return gauge_; }

    // Lays the window out for its current size (the resize rules).
    void layOut();
    // Widens the captioned controls whose text needs more room than their
    // designed width, moving the controls after them in their row.
    void fitCaptions();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void placeNomProfil(int side);
    void buildMenus();
    void buildCentral();
    void activate();
    void focusControl(const QString& name);
    // Opens the window of a window command (nothing when it is not there).
    void openWindow(const mainwin::WindowCommand& w);

    mainwin::MainController* ctl_ = nullptr;
    GaugeWindow* gauge_ = nullptr;
    // Where the window stood when it was hidden (a window that hid it, a
    // message over it): it comes back there.
    std::optional<QPoint> place_;
    // The client area scrolls over the blocks where the screen's free area
    // is smaller than the window the layout rules ask for.
    QScrollArea* scroll_ = nullptr;
    QWidget* central_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QHash<QString, QWidget*> widgets_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    bool activatedOnce_ = false;
    bool leftForProgramWindow_ = false;
    bool layingOut_ = false;
    bool fitPending_ = false;
    // Designed places of the controls that fitCaptions() may move or widen.
    QHash<QWidget*, QRect> designed_;
};

} // namespace vx

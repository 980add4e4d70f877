#pragma once
// The block form's window "BLOC" ("Paramètres du Bloc"): a view over the
// form model "BLOC" and the form's routines (bloc_forme.h). Every widget
// carries its control's name as objectName and is bound to its control; the
// window forwards its load, activation, resize, close and the events of the
// keyboard jog button, and lays itself out in twips (bloc_disposition.h).
//
// The view frame Frame3 holds the 3D view Picture3 (the program's one 3D
// scene, its "Représentation" menu and 3D controls) and the three stacked 2D
// charts MSChart1 to MSChart3 (chart(), picture3()); the material, heat and
// speed panel stands in the frame "Frame_Materiaux" of the cut tab
// (panneauMateriaux()), its material list Combo2 on the block tab. While a
// cut or a simulation runs, the live cut display refreshes the charts, the
// status line, the duration and the lamps at display rate.
#include <QHash>
#include <QMainWindow>
#include <cstdint>
#include <memory>

class QAction;
class QGroupBox;
class QTabWidget;
class QTimer;

namespace vx::v3d {
class Vue3D;
class ControlesRepresentation;
class Representation;
}

namespace vx::bloc {
class AffichageDirect;
class VuesBloc;
}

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
    // The 2D charts, the 3D view's logic and the live cut display.
    bloc::VuesBloc* vues() const { return vues_; }
    v3d::Vue3D* vue3D() const { return vue3d_.get(); }
    v3d::Representation* representation() const { return rep_.get(); }
    bloc::AffichageDirect* affichageDirect() const { return direct_; }

    // Lays the window out for its size (the resize rules).
    void layOut();
    // Runs the form's activation (the window does at every activation).
    void activate();

    // Registers the form "BLOC" with the window registry, which GO and the
    // block view open it through: the window is made (its load runs), then
    // shown (its first activation runs).
    // It also installs the pre-cut box that every cut launch shows.
    static void registerForm();
    static void installeWarnDecoupe();
    static BlocWindow* instance();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Lays the window out again once the event loop runs (once for many
    // requests).
    void relayoutSoon();

private:
    void buildMenus();
    void buildViews(QWidget* central);
    void buildTabs(QWidget* central);
    void installHooks();
    void setPlace(QWidget* w, double left, double top, double width, double height);

    std::unique_ptr<v3d::Vue3D> vue3d_;
    std::unique_ptr<v3d::ControlesRepresentation> controles3d_;
    std::unique_ptr<v3d::Representation> rep_;
    bloc::VuesBloc* vues_ = nullptr;
    bloc::AffichageDirect* direct_ = nullptr;
    QHash<QString, QWidget*> widgets_;
    QHash<QString, QAction*> actions_;
    QGroupBox* frame3_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    bool fermeParForme_ = false;
    QTimer* verdict_ = nullptr;
    std::uint64_t versionJauge_ = 0;
    bool activee_ = false;
    bool relayoutPending_ = false;
};

} // namespace vx

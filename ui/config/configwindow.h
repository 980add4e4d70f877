#pragma once
// The configuration form's window "FrmConfig": a view over the form model and
// its controller (config_form.h). It binds every control by name, shows the
// machine preview (rendered on request; the mouse turns and zooms it as in
// the block form's 3D view), and closes through the controller's closing
// sequence, never cancelled.
#include <QWidget>
#include <memory>

namespace vx::v3d {
class Vue3D;
}

namespace vx::frmconfig {

class ConfigWindow : public QWidget {
    Q_OBJECT
public:
    explicit ConfigWindow(QWidget* parent = nullptr);
    ~ConfigWindow() override;

    // The preview's view (Picture3).
    v3d::Vue3D* vue3D() const { return vue3d_.get(); }

    // Registers the form "FrmConfig" that the main window's entry
    // "Configuration Machine" opens (the main window hidden meanwhile).
    static void registerForm();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Coming back from another form of the program runs the activation again.
    void changeEvent(QEvent* e) override;

private:
    QString autreForme_;
    void buildTab0(QWidget* page);
    void buildTab1(QWidget* page);
    void buildMoves(QWidget* frame);
    bool closing_ = false;
    std::unique_ptr<v3d::Vue3D> vue3d_;
};

} // namespace vx::frmconfig

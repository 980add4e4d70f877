#pragma once
// The configuration form's window "FrmConfig": a view over the form model and
// its controller (config_form.h). It binds every control by name, shows the
// machine preview (rendered on request), and closes through the controller's
// closing sequence, never cancelled.
#include <QWidget>

namespace vx::frmconfig {

// The 3D preview "Picture3": renders the program's scene with the views'
// camera when a render is requested (checked at display rate).
class Vue3DWidget : public QWidget {
    Q_OBJECT
public:
    explicit Vue3DWidget(QWidget* parent = nullptr);
    // Renders now when a render was requested; true when it rendered.
    bool rendIfRequested();
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
};

class ConfigWindow : public QWidget {
    Q_OBJECT
public:
    explicit ConfigWindow(QWidget* parent = nullptr);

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
};

} // namespace vx::frmconfig

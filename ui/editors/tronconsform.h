#pragma once
// The wing sections calculator's window "TRONCONS": the panel's fields and
// stations on the left, its top view and thickness view drawn to scale on
// the right, over the calculator's handlers.
#include "ui/editors/tronconsmodel.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QLineEdit;

namespace vx::editors {

class TronconsForm : public QDialog {
    Q_OBJECT
public:
    explicit TronconsForm(QWidget* parent = nullptr);
    ~TronconsForm() override;

    Troncons& model() { return *model_; }
    // The widget bound to a control ("Text2", "Text1(3)", "Picture1"), or nullptr.
    QWidget* widget(const QString& name) const { return widgets_.value(name.toLower()); }

    // The load: centred on the main window, the panel copied in, drawn.
    void load();

    // Registers the window under its form name, to be opened by the main window.
    static void registerForm();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void focusControl(const QString& name);
    std::unique_ptr<Troncons> model_;
    QHash<QString, QWidget*> widgets_;
};

} // namespace vx::editors

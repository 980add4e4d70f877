#pragma once
// The window of the simplified cut wizard "F_CDS": the toolbar, the tab
// control sstab1 with its four tabs and every control bound by name to the
// model (cds_model.h); a view over the form's logic (cds_form.h). The
// views of the placement side (the drawing Picture4 of tab "Vue Aile")
// come from cds_window_vues.cpp.
#include <QDialog>
#include <QHash>

namespace vx::cds {

class CdsForm;

class CdsWindow : public QDialog {
    Q_OBJECT
public:
    explicit CdsWindow(QWidget* parent = nullptr);
    ~CdsWindow() override;

    // The load: the form's load run, then sized and placed as it leaves the model.
    void load();
    // The widget bound to a control ("env", "Toolbar(5)", "sstab1"), or nullptr.
    QWidget* widget(const QString& name) const { return widgets_.value(name.toLower()); }

    // Registers the window under its form name "F_CDS", to be opened by the
    // main window's wizard button.
    static void registerForm();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Esc closes the window as its close box does, through the unload checks.
    void reject() override { close(); }
    void changeEvent(QEvent* e) override;

private:
    void place();
    void garde(QWidget* w, const QString& name);

    CdsForm& form_;
    QHash<QString, QWidget*> widgets_;
    bool fermeParForme_ = false;
};

// The drawing Picture4 of tab "Vue Aile" (the superposition preview), made
// by the placement side over the model's control "Picture4".
QWidget* creePicture4(QWidget* parent);

} // namespace vx::cds

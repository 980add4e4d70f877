#pragma once
// The pre-cut dialog "WARN_DECOUPE" ("CARACTERISTIQUES DE LA DECOUPE"): a
// view over its form model and the routines Warn_* of the block form. It has
// no close box and Esc does nothing: its three buttons are the only way out.
#include <QDialog>

namespace vx {

class WarnDialog : public QDialog {
    Q_OBJECT
public:
    explicit WarnDialog(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void bouton(int index);
    bool activee_ = false;
};

} // namespace vx

#pragma once
// The About box "FrmHlp": the program's name, version and date, the maker's
// web page when the settings name one, and a few facts about the system.
#include <QDialog>

namespace vx {

// The facts "Infos système..." shows: system, kernel, processor
// architecture and Qt version, one per line.
QString Infos_Systeme();

// The box's model "FrmHlp" as it opens: its texts, translated, and the link
// and "Visitez" shown only when the settings name a web page.
void Charge_FrmHlp();
// The texts of the current language on the About box.
void Traduit_FrmHlp();

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    static void registerForm();

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace vx

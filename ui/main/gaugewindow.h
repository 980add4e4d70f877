#pragma once
// The position gauge window "TEST_Avance" ("Jauge"): a view over the gauge
// model vx::jauge() (the four counters and the two limit boxes, refreshed at
// display rate while the drive moves them) and over the form model
// "TEST_Avance" (captions, the feed read-out T_Speed, "Synchro"). Closing it
// only hides it; its visibility follows the model's control "Visible"
// (value 1 shown), which the gauge commands of the other windows switch.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class GaugeWindow : public QWidget {
    Q_OBJECT
public:
    explicit GaugeWindow(QWidget* parent = nullptr);

    // The counters and limit boxes as the model holds them now.
    void refresh();

    // Sizes the window to its texts and its title in the language shown
    // (never below the design's size) and places its controls. Runs at
    // once whenever one of its texts changes.
    void ajuste();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QLineEdit* counters_[4] = {};
    QLabel* captions_[4] = {};
    QCheckBox* limits_[2] = {};
    QPushButton* raz_ = nullptr;
    QPushButton* origine_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* synchro_ = nullptr;
    quint64 seen_ = ~quint64(0);
};

namespace mainwin {
// The designed captions of the form model "TEST_Avance".
void initJaugeModel();
} // namespace mainwin

} // namespace vx

#pragma once
// The main window "Main": a view over the form model "Main".
#include <QMainWindow>

namespace vx {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* e) override;
};

// What the end of the program runs, whichever way it ends: the machine made
// safe, then the process ends with code 4.
void unloadProgram();

} // namespace vx

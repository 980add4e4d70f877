#include "mainwindow.h"

#include "platform/safestate.h"
#include "ui/main/main_controller.h"

#include <QApplication>
#include <QCloseEvent>

namespace vx {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("VORLIX"));
    resize(800, 600);
    // The window's load: the start of the program (decimal separator, helper
    // object, settings, last project, heat off), then the board link.
    mainwin::install().Form_Load();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    unloadProgram();
}

void unloadProgram() {
    safety::makeSafe();
    QApplication::closeAllWindows();
    QCoreApplication::exit(4);
}

} // namespace vx

#include "mainwindow.h"

#include "platform/safestate.h"

#include <QApplication>
#include <QCloseEvent>

namespace vx {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("VORLIX"));
    resize(800, 600);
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

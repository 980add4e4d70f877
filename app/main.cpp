// VORLIX: the program.
#include "app/globals.h"
#include "drive/drivestate.h"
#include "drive/motion.h"
#include "platform/dialogs.h"
#include "platform/safestate.h"
#include "ui/main/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORLIX"));
    vx::safety::installSignalHandlers();

    // The machine's outputs (parallel port, USB board) and the safe state
    // that every end of the program runs.
    vx::drive::installeSortiesMachine();
    vx::drive::bindInputsToForms();

    // The window's load runs the start-up (which creates the helper object
    // once the decimal separator is known to be a comma) and connects the board.
    vx::MainWindow w;
    vx::setDialogParent(&w);
    w.show();
    const int code = app.exec();
    vx::safety::makeSafe();
    return code;
}

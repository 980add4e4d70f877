// VORLIX: the program.
#include "drive/compteurs.h"
#include "drive/drivestate.h"
#include "drive/motion.h"
#include "platform/dialogs.h"
#include "platform/safestate.h"
#include "ui/common/driveevents_ui.h"
#include "ui/config/config_form.h"
#include "ui/main/mainwindow.h"
#include "ui/program/windows.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORLIX"));
    // Only the main window's own end (its close, the quit command, the
    // start-up's refusal) ends the program: closing any other window, even
    // while the main window is hidden behind the block form or the wizard,
    // leaves it running.
    QApplication::setQuitOnLastWindowClosed(false);
    vx::safety::installSignalHandlers();

    // The machine's outputs (parallel port, USB board) and the safe state
    // that every end of the program runs; the position gauge follows the steps.
    // The drive's reports reach the windows.
    vx::installeDriveEventsUi();
    vx::drive::installeSortiesMachine();
    vx::drive::installeJauge();
    vx::bindDriveInputs();

    // The windows that the main window opens by name.
    vx::forms::registerProgramForms();

    // The main window is the start window: its load runs the start-up (which
    // may end the program) and connects the board link; closing it ends the
    // program with code 4.
    vx::MainWindow w;
    vx::setDialogParent(&w);
    // The configuration form's model exists before the start-up fills it.
    vx::frmconfig::install();
    w.load();
    w.show();
    const int code = vx::safety::exec();
    vx::safety::makeSafe();
    return code;
}

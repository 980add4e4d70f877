// VORLIX: the program.
#include "app/blocpilote.h"
#include "drive/compteurs.h"
#include "drive/drivestate.h"
#include "drive/motion.h"
#include "platform/dialogs.h"
#include "platform/safestate.h"
#include "ui/config/configwindow.h"
#include "ui/config/config_form.h"
#include "ui/block/blocwindow.h"
#include "ui/block/estim/estimwindow.h"
#include "ui/editors/browserform.h"
#include "ui/editors/editfuselages.h"
#include "ui/editors/editprofil.h"
#include "ui/editors/tronconsform.h"
#include "ui/main/aboutbox.h"
#include "ui/main/mainwindow.h"
#include "ui/script/sapwindow.h"
#include "ui/materiaux/materiaux_window.h"
#include "ui/wizard/cds_window.h"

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
    vx::drive::installeSortiesMachine();
    vx::drive::installeJauge();
    vx::drive::bindInputsToForms();

    // The windows that the main window opens by name.
    vx::editors::TronconsForm::registerForm();
    vx::editors::BrowserForm::registerForm();
    vx::editors::EditProfilForm::registerForm();
    vx::AboutBox::registerForm();
    vx::editors::EditFuselagesForm::registerForm();
    vx::frmconfig::ConfigWindow::registerForm();
    vx::SapWindow::registerForm();
    vx::materiaux::MateriauxWindow::registerForm();
    vx::BlocWindow::registerForm();
    vx::EstimWindow::registerForm(vx::estimationBloc);
    vx::cds::CdsWindow::registerForm();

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

// VORLIX: the program.
#include "app/globals.h"
#include "app/helperloader.h"
#include "drive/drivestate.h"
#include "drive/motion.h"
#include "drive/usblink.h"
#include "platform/dialogs.h"
#include "platform/safestate.h"
#include "ui/main/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORLIX"));
    vx::safety::installSignalHandlers();

    QString error;
    vx::g().Lib_Bits = vx::createHelperObject(&error);
    if (!vx::g().Lib_Bits) {
        vx::dialogs().message(vx::helperMissingText(), vx::helperMissingTitle(), vx::Buttons::Ok, vx::Icon::Critical);
        return 1;
    }

    // The machine's outputs (parallel port, USB board) and the safe state
    // that every end of the program runs.
    vx::drive::installeSortiesMachine();
    vx::drive::bindInputsToForms();

    vx::MainWindow w;
    vx::setDialogParent(&w);
    w.show();
    vx::drive::usbLink().USB_Connect();
    const int code = app.exec();
    vx::safety::makeSafe();
    return code;
}

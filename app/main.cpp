// VORLIX: the program.
#include "app/globals.h"
#include "app/helperloader.h"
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

    vx::MainWindow w;
    vx::setDialogParent(&w);
    w.show();
    const int code = app.exec();
    vx::safety::makeSafe();
    return code;
}

/*
 * Builds the program's windows for probes and names their widgets for listings. A probe first
 * makes the main window, a call that also sets the program folder and registers the named forms.
 * It then passes that window on to get the full list. The order matters because the list is built
 * from the registered names.
 */
#include "probe_fenetres.h"

#include "app/helperloader.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/block/warndialog.h"
#include "ui/common/formregistry.h"
#include "ui/config/config_form.h"
#include "ui/main/gaugewindow.h"
#include "ui/main/main_services.h"
#include "ui/main/mainwindow.h"
#include "ui/program/windows.h"

#include <QCoreApplication>

namespace vx::probe {

MainWindow* ouvreFenetrePrincipale(const QString& dir, bool proprietaire) {
    vx::folder::setProgram(dir);
    vx::g().Lib_Bits = vx::createHelperObject(nullptr, QCoreApplication::applicationDirPath());
    // An empty handler, so a kill request made through these services ends no process during a
    // probe run.
    vx::mainwin::services().Kill_Process = [](int) {};

    vx::forms::registerProgramForms();

    auto* main = new vx::MainWindow;
    vx::setDialogParent(main);
    if (proprietaire) vx::forms::setMainWindow(main);
    vx::frmconfig::install();
    main->load();
    return main;
}

QList<Fenetre> fenetresDuProgramme(MainWindow* main) {
    QList<Fenetre> fenetres;
    fenetres.push_back({QStringLiteral("Main"), main});
    fenetres.push_back({QStringLiteral("TEST_Avance"), new vx::GaugeWindow(main)});
    for (const QString& name : vx::forms::registeredNames()) {
        QWidget* w = vx::forms::makeForm(name, main);
        // A name that yields no form is skipped, so the list can be shorter than the registry.
        if (!w) continue;
        w->hide();
        fenetres.push_back({w->objectName().isEmpty() ? name : w->objectName(), w});
    }
    fenetres.push_back({QStringLiteral("WARN_DECOUPE"), new vx::WarnDialog(main)});
    return fenetres;
}

QString nomWidget(const QWidget* w, const QWidget* fenetre) {
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    if (w == fenetre || !w->parentWidget()) return QString::fromLatin1(w->metaObject()->className());
    // Counts earlier siblings of exactly the same class: with children QLabel, QPushButton, QLabel
    // under Frame1, the second label becomes Frame1/QLabel#1.
    int n = 0;
    for (QObject* o : w->parentWidget()->children()) {
        if (o == w) break;
        if (o->metaObject() == w->metaObject()) ++n;
    }
    return nomWidget(w->parentWidget(), fenetre) + u'/' + QString::fromLatin1(w->metaObject()->className()) + u'#' +
           QString::number(n);
}

} // namespace vx::probe

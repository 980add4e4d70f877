#include "ui/common/formregistry.h"

#include "core/globals.h"
#include "ui/common/miseenplace.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QDialog>
#include <QEventLoop>

namespace vx::forms {

namespace {
QHash<QString, FormMaker>& registry() {
    static QHash<QString, FormMaker> r;
    return r;
}
Recorder& recorder() {
    static Recorder r;
    return r;
}
// The windows open now, by form name: one of each.
QHash<QString, QPointer<QWidget>>& openWindows() {
    static QHash<QString, QPointer<QWidget>> w;
    return w;
}
QPointer<QWidget>& mainWindow() {
    static QPointer<QWidget> w;
    return w;
}
} // namespace

void registerForm(const QString& name, FormMaker make) { registry().insert(name.toUpper(), std::move(make)); }

bool isRegistered(const QString& name) { return registry().contains(name.toUpper()); }

void clearRegistry() { registry().clear(); }

QStringList registeredNames() {
    QStringList names = registry().keys();
    names.sort();
    return names;
}

QWidget* makeForm(const QString& name, QWidget* owner) {
    auto it = registry().constFind(name.toUpper());
    if (it == registry().constEnd() || !*it) return nullptr;
    return (*it)(owner);
}

void setRecorder(Recorder r) { recorder() = std::move(r); }

void setMainWindow(QWidget* main) { mainWindow() = main; }

QWidget* prepareForm(const QString& name, QWidget* owner) {
    auto it = registry().constFind(name.toUpper());
    if (it == registry().constEnd() || !*it) return nullptr;
    QWidget* w = (*it)(owner);
    if (!w) return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Only the main window's end ends the program: a window opened from it
    // that closes while the main window is hidden (GO, the wizard) must not.
    w->setAttribute(Qt::WA_QuitOnClose, false);
    // Texts whole, then centred on the owner within the screen.
    mise::ajusteTextes(w);
    mise::placeFenetre(w);
    return w;
}

bool openForm(const QString& name, QWidget* owner, OpenMode e) {
    auto it = registry().constFind(name.toUpper());
    if (it == registry().constEnd()) return false;
    if (recorder()) {
        recorder()(name, e.modal, e.hidesMain);
        return true;
    }
    // A window of that form already open is brought to the front instead of
    // a second copy.
    if (QPointer<QWidget> open = openWindows().value(name.toUpper()); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return true;
    }
    QWidget* w = prepareForm(name, owner);
    if (!w) return true;
    openWindows().insert(name.toUpper(), w);
    QPointer<QWidget> main = mainWindow();
    if (e.hidesMain && main) {
        main->hide();
        const QString key = name.toUpper();
        QObject::connect(w, &QObject::destroyed, main, [main, key] {
            // While the cut wizard is in use, the window it opened gives the
            // screen back to the wizard, not to the main window.
            if (g().CDS_Actif && key != QLatin1String("F_CDS")) {
                if (QPointer<QWidget> wizard = openWindows().value(QStringLiteral("F_CDS")); wizard) {
                    wizard->show();
                    return;
                }
            }
            if (main) main->show();
        });
    }
    if (e.modal) {
        if (auto* d = qobject_cast<QDialog*>(w)) {
            d->exec();
        } else {
            // A modal window that is not a dialog: wait here until it closes.
            QEventLoop loop;
            QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
            loop.exec();
        }
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return true;
}

} // namespace vx::forms

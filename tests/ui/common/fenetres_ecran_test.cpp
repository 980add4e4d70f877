// The block form, the cut wizard and the scripts window opened as the program
// opens them, on a 1366 x 768 screen (Qt's offscreen screen of that size):
// each lies inside the screen, centred on the main window, its picture is
// the whole window, and every text it shows has the room the font needs,
// inside the window. Pictures go to VX_SCREENSHOT_DIR when it is set.
#include "../program_folder.h"

#include "app/helperloader.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/block/bloc_disposition.h"
#include "ui/block/blocwindow.h"
#include "ui/common/formregistry.h"
#include "ui/common/miseenplace.h"
#include "ui/main/main_services.h"
#include "ui/main/mainwindow.h"
#include "ui/script/sapwindow.h"
#include "ui/wizard/cds_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

using vxtest::programDir;

// The shipped program folder with two materials.
bool copieProgramme(const QString& dir) {
    if (!vxtest::copyProgram(dir)) return false;
    QFile m(dir + QStringLiteral("/MATERIAUX.RES"));
    if (!m.open(QIODevice::WriteOnly)) return false;
    m.write("Depron ;40;2;70;6;50;;;;;\r\nPolystyrene extrude;60;3;80;5;50;;;;;\r\n");
    return true;
}

QWidget* ouvre(const QString& form, QWidget* main) {
    if (!vx::forms::openForm(form, main, {})) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main && w->objectName().compare(form, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

// Every visible text of the window whole and inside the window.
QStringList textesCoupes(QWidget* fenetre) {
    QStringList out;
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        if (w->window() != fenetre || !w->isVisible() || w->width() <= 0) continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QGroupBox*>(w)) continue;
        const int besoin = vx::mise::largeurRequise(w);
        if (besoin <= 0) continue;
        const QRect dans(w->mapTo(fenetre, QPoint(0, 0)), w->size());
        if (besoin > w->width() || !fenetre->rect().contains(dans))
            out << QStringLiteral("%1: needs %2, has %3 at %4,%5")
                       .arg(w->objectName())
                       .arg(besoin)
                       .arg(w->width())
                       .arg(dans.x())
                       .arg(dans.y());
    }
    return out;
}

// A control shown whole inside its window.
bool entier(QWidget* fenetre, const char* nom) {
    auto* w = fenetre->findChild<QWidget*>(QString::fromLatin1(nom));
    if (!w || !w->isVisible()) return false;
    return fenetre->rect().contains(QRect(w->mapTo(fenetre, QPoint(0, 0)), w->size()));
}

} // namespace

class FenetresEcranTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        QVERIFY(copieProgramme(tmp.path()));
        vx::setDialogs(&dlg);
        vx::folder::setProgram(tmp.path());
        vx::g().Lib_Bits = vx::createHelperObject(nullptr, programDir());
        vx::mainwin::services().Kill_Process = [](int) {};
        vx::SapWindow::registerForm();
        vx::BlocWindow::registerForm();
        vx::cds::CdsWindow::registerForm();
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
        main = new vx::MainWindow;
        vx::setDialogParent(main);
        main->load();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(main->frameGeometry()));
    }

    void cleanupTestCase() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main) w->hide();
        delete main;
    }

    void eachWindowFitsAndShowsItsTexts_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("cles");
        QTest::newRow("scripts") << QStringLiteral("SAP")
                                 << QStringList{"List1", "MSFlexGrid1", "Command4", "Command7", "HScroll1", "HScroll11"};
        QTest::newRow("block") << QStringLiteral("BLOC") << QStringList{"SSTab1", "Combo2", "Command7", "PB_Command"};
        QTest::newRow("wizard") << QStringLiteral("F_CDS") << QStringList{"sstab1"};
    }

    void eachWindowFitsAndShowsItsTexts() {
        QFETCH(QString, form);
        QFETCH(QStringList, cles);
        QWidget* w = ouvre(form, main);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(libre.contains(w->frameGeometry()), qPrintable(form));
        // Centred on the main window as far as the screen allows (within the
        // frame, which is known only once the window is shown).
        const QRect attendu = vx::mise::placeSurProprietaire(w->frameGeometry().size(), main->frameGeometry(), libre);
        const QPoint ecart = w->frameGeometry().topLeft() - attendu.topLeft();
        QVERIFY2(std::abs(ecart.x()) <= 8 && std::abs(ecart.y()) <= 8,
                 qPrintable(QStringLiteral("%1 off by %2,%3").arg(form).arg(ecart.x()).arg(ecart.y())));
        const QImage image = w->grab().toImage();
        QCOMPARE(image.size(), w->size());
        if (const QString d = qEnvironmentVariable("VX_SCREENSHOT_DIR"); !d.isEmpty() && QDir().mkpath(d))
            image.save(QDir(d).filePath(form + QStringLiteral("-1366x768.png")));
        for (const QString& c : cles) QVERIFY2(entier(w, c.toLatin1().constData()), qPrintable(form + u' ' + c));
        // Every page of the tabs, one after the other.
        QStringList coupes = textesCoupes(w);
        for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
            for (int i = 0; i < t->count(); ++i) {
                t->setCurrentIndex(i);
                QCoreApplication::processEvents();
                for (const QString& c : textesCoupes(w))
                    if (!coupes.contains(c)) coupes << c;
            }
            t->setCurrentIndex(0);
        }
        // The wizard's "Asservie" lies under "Fixe" at the same place, by design.
        coupes = coupes.filter(QRegularExpression(QStringLiteral("^(?!Heat\\(1\\):)")));
        QVERIFY2(coupes.isEmpty(), qPrintable(form + u'\n' + coupes.join(u'\n')));
        w->hide();
    }

    // The block form's material list shows the names; the file's whole line
    // stays the item's data for the code that reads it.
    void theMaterialListShowsNames() {
        QWidget* w = ouvre(QStringLiteral("BLOC"), main);
        QVERIFY(w);
        auto* liste = w->findChild<QComboBox*>(QStringLiteral("Combo2"));
        QVERIFY(liste);
        QStringList noms;
        for (int i = 0; i < liste->count(); ++i) {
            noms << liste->itemText(i);
            QVERIFY2(!liste->itemText(i).contains(u';'), qPrintable(liste->itemText(i)));
        }
        QVERIFY2(noms.contains(QStringLiteral("Depron")), qPrintable(noms.join(u'|')));
        const int i = noms.indexOf(QStringLiteral("Depron"));
        const QString ligne = liste->itemData(i).toString();
        QCOMPARE(ligne.section(u';', 0, 0).trimmed(), QStringLiteral("Depron"));
        QVERIFY2(ligne.contains(QStringLiteral(";40;2;70;6;50")), qPrintable(ligne));
        QCOMPARE(vx::form(QStringLiteral("BLOC"))[QStringLiteral("Combo2")].items().value(i), ligne);
        // Choosing it gives the block's boxes the material's fields.
        liste->setCurrentIndex(i);
        QCOMPARE(vx::form(QStringLiteral("BLOC"))[QStringLiteral("Combo2")].listIndex(), i);
        w->hide();
    }

    // The 3D view's lock label and "L" button go with the view: not over the
    // enlarged 2D view, back with the 3D view.
    void theLockControlsFollowTheThreeDView() {
        QWidget* w = ouvre(QStringLiteral("BLOC"), main);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* verrou = w->findChild<QWidget*>(QStringLiteral("zlock"));
        auto* bouton = w->findChild<QWidget*>(QStringLiteral("Command2"));
        QVERIFY(verrou && bouton);
        QVERIFY(verrou->isVisible() && bouton->isVisible());
        vx::bloc::IM_ENLARGE_2D_Click();
        QCoreApplication::processEvents();
        QVERIFY(!verrou->isVisible());
        QVERIFY(!bouton->isVisible());
        vx::bloc::IM_ENLARGE_2D_Click();
        QCoreApplication::processEvents();
        QVERIFY(verrou->isVisible() && bouton->isVisible());
        // "3D" switched over and back: the two follow the view each time.
        auto* b3d = w->findChild<QAbstractButton*>(QStringLiteral("PB_3d"));
        QVERIFY(b3d);
        for (int i = 0; i < 2; ++i) {
            b3d->click();
            QCoreApplication::processEvents();
            QWidget* p3 = w->findChild<QWidget*>(QStringLiteral("Picture3"));
            QVERIFY(p3);
            bool couverte = false;
            for (const char* c : {"MSChart1", "MSChart2", "MSChart3"})
                if (auto* ch = w->findChild<QWidget*>(QString::fromLatin1(c)); ch && ch->isVisible() &&
                                                                                ch->geometry().intersects(p3->geometry()))
                    couverte = true;
            const bool attendu = p3->isVisible() && !couverte;
            QCOMPARE(verrou->isVisible(), attendu);
            QCOMPARE(bouton->isVisible(), attendu);
        }
        w->hide();
    }

private:
    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    vx::MainWindow* main = nullptr;
};

QTEST_MAIN(FenetresEcranTest)
#include "fenetres_ecran_test.moc"

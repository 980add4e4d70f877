// The program's windows as a user meets them, on the parallel port's
// stand-in preloaded into this process (the real ppdev path records every
// register write): the wizard's launch through the pre-cut box, then a
// project with a dihedral of 3, GO and the block form closed by its close
// box.
#include "../../naca4.h"
#include "../program_folder.h"
#include "../run_cut.h"
#include "app/blocpilote.h"
#include "core/jauge.h"
#include "drive/cutbuilder.h"
#include "drive/reglage.h"
#include "app/helperloader.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "drive/compteurs.h"
#include "drive/drivestate.h"
#include "drive/motion.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "ui/block/bloc_forme.h"
#include "ui/block/bloc_model.h"
#include "ui/block/blocwindow.h"
#include "ui/block/estim/estimwindow.h"
#include "ui/config/config_form.h"
#include "ui/editors/editfuselages.h"
#include "ui/editors/tronconsform.h"
#include "ui/main/main_controller.h"
#include "ui/main/main_services.h"
#include "ui/main/mainwindow.h"
#include "ui/wizard/cds_window.h"
#include "ui/common/driveevents_ui.h"
#include "geometry/profilechart.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>


namespace {

using vxtest::programDir;
using vxtest::writeText;

vx::Control& mainC(const char* name) { return vx::form(QStringLiteral("Main"))[QString::fromLatin1(name)]; }
vx::Control& bloc(const char* name) { return vx::bloc::blocForm()[QString::fromLatin1(name)]; }

// Rising edges of each data line over the data register writes found in
// `text` ("reg=data;value=N" anywhere in a line).
QMap<int, int> stepsPerLine(const QString& text) {
    QMap<int, int> edges;
    int previous = 0;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(QLatin1String("reg=data;value="));
        if (at < 0) continue;
        const int v = line.mid(at + 15).toInt();
        for (int bit = 0; bit < 8; ++bit)
            if ((v >> bit & 1) && !(previous >> bit & 1)) ++edges[bit];
        previous = v;
    }
    return edges;
}

// Answers the pre-cut box with its button `bouton` ("Command4(0)" the
// assisted cut, "Command7" Retour) once it shows; `vu` tells whether it did.
void answerPreCutBox(bool* vu, const char* bouton = "Command4(0)") {
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, vu, bouton] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m->objectName() != QLatin1String("WARN_DECOUPE")) return;
        *vu = true;
        poll->deleteLater();
        if (auto* b = m->findChild<QPushButton*>(QString::fromLatin1(bouton))) b->click();
    });
    poll->start();
}

} // namespace

class ProgramWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    vx::MainWindow* main = nullptr;
    QString log;

    QString portLog() const {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void clearPortLog() {
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        log = qEnvironmentVariable("VX_PPDEV_LOG");
        QVERIFY2(!log.isEmpty() && qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("ppdev")),
                 "runs with the port's stand-in preloaded");
        const QString dir = tmp.path();
        QVERIFY(vxtest::copyLanguages(dir));
        // A small machine with long steps, so that a cut takes few of them.
        writeText(dir + QStringLiteral("/VORLIX.INI"),
                  QStringLiteral("[Langue]\r\nLangue=0\r\n[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\n"
                                 "Y2_Avance=9\r\nX1_mm=0,5\r\nX2_mm=0,5\r\nY1_mm=0,5\r\nY2_mm=0,5\r\n[Sens]\r\n"
                                 "X1_Sens=2\r\nX2_Sens=4\r\nY1_Sens=6\r\nY2_Sens=8\r\n[Pas]\r\nX1_NbPas=200\r\n"
                                 "X2_NbPas=200\r\nY1_NbPas=200\r\nY2_NbPas=200\r\n[Vitesse]\r\nX1_TpsMini=1000\r\n"
                                 "V_Max=300\r\n[Machine]\r\nLargeur=1000\r\nHauteur=300\r\nLongueur=500\r\n"
                                 "Carte=KORVEN\r\n[Chauffe]\r\nTimer_Chauffe=250\r\n[Pins]\r\nPin_Moteur=17\r\n"
                                 "Pin_Timer=10\r\nPin_Chauffe=16\r\n[Bloc]\r\nHauteur=200\r\nLargeur=600\r\n"
                                 "Longueur=400\r\nMarge Gauche=100\r\nMarge a vide=50\r\nMarge inferieure=10\r\n"
                                 "Marge Haute=50\r\nMarge Basse=20\r\n[Projet]\r\nCVB=%1/aile.cvb\r\n")
                      .arg(dir));
        writeText(dir + QStringLiteral("/profil.dat"),
                  QStringLiteral("PROFIL\r\n1.0 0.0\r\n0.75 0.04\r\n0.5 0.06\r\n0.25 0.05\r\n0.0 0.0\r\n"
                                 "0.25 -0.05\r\n0.5 -0.06\r\n0.75 -0.04\r\n1.0 0.0\r\n"));
        writeText(dir + QStringLiteral("/aile.cvb"),
                  QStringLiteral("[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=24\r\nCorde Saumon=100\r\n"
                                 "Epaisseur Saumon=12\r\nEnvergure=400\r\nAlign_User=20\r\nDiedre=3\r\n"
                                 "Emplanture=%1/profil.dat\r\nSaumon=%1/profil.dat\r\n")
                      .arg(dir));
        writeText(dir + QStringLiteral("/MATERIAUX.RES"), QStringLiteral("Mousse;40;2;80;8;150;0;0;0;0;\r\n"));

        // As the program starts: its folder, its outputs, its windows.
        vx::folder::setProgram(dir);
        vx::g().Lib_Bits = vx::createHelperObject(nullptr, programDir());
        vx::mainwin::services().Kill_Process = [](int) {};
        vx::setDialogs(&dlg);
        vx::installeDriveEventsUi();
        vx::drive::installeSortiesMachine();
        vx::drive::installeJauge();
        vx::bindDriveInputs();
        vx::BlocWindow::registerForm();
        vx::EstimWindow::registerForm(vx::estimationBloc);
        vx::cds::CdsWindow::registerForm();
        vx::editors::TronconsForm::registerForm();
        vx::editors::EditFuselagesForm::registerForm();
        main = new vx::MainWindow;
        vx::setDialogParent(main);
        vx::frmconfig::install();
        main->load();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }

    void cleanupTestCase() {
        delete main;
        vx::safety::makeSafe();
    }

    // A drawing of two airfoils from "&Fichier DXF": the window of the
    // choice lists both (kind, points, extent along X) with a picture of
    // the one selected; Esc imports nothing; the second one chosen goes to
    // the root at chord 1.
    void dxfImportAsksWhichAirfoilInItsWindow() {
        QStringList p = {"0 LWPOLYLINE", "5 2F", "8 0", "70 0"};
        for (const auto& [x, y] : vxtest::outline(vxtest::naca2412()))
            p << "10 " + vxtest::num6(x * 200) << "20 " + vxtest::num6(y * 200);
        p << "0 LWPOLYLINE" << "5 3A" << "8 0" << "70 0";
        for (const auto& [x, y] : vxtest::outline(vxtest::naca4(0, 0, 9, 40)))
            p << "10 " + vxtest::num6(300 + x * 120) << "20 " + vxtest::num6(y * 120);
        const QString dessin = tmp.path() + QStringLiteral("/deux.dxf");
        {
            QFile f(dessin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(vxtest::dxfOf(p));
        }
        // Files and questions scripted; the choice in its real window.
        struct ChoixReel : vx::ScriptedDialogs {
            vx::QtDialogs qt;
            int choose(const vx::ChoiceRequest& r) override { return qt.choose(r); }
        } d;
        vx::setDialogs(&d);
        const int lignes = vx::rootChart().rowCount();
        // Answers the choice window once it shows: Esc, or row `rangee` and OK.
        auto repond = [](bool* vu, int rangee) {
            auto* poll = new QTimer(qApp);
            poll->setInterval(20);
            QObject::connect(poll, &QTimer::timeout, poll, [poll, vu, rangee] {
                QWidget* m = QApplication::activeModalWidget();
                if (!m || m->objectName() != QLatin1String("ChoiceDialog")) return;
                poll->deleteLater();
                auto* liste = m->findChild<QListWidget*>(QStringLiteral("liste"));
                auto* apercu = m->findChild<QWidget*>(QStringLiteral("apercu"));
                *vu = liste && apercu && apercu->isVisible() && liste->count() == 2 &&
                      liste->item(0)->text() == QStringLiteral("1. polyligne de 159 points, 200 mm") &&
                      liste->item(1)->text() == QStringLiteral("2. polyligne de 79 points, 120 mm") &&
                      liste->currentRow() == 0;
                if (rangee < 0) {
                    QTest::keyClick(m, Qt::Key_Escape);
                    return;
                }
                liste->setCurrentRow(rangee);
                if (auto* ok = m->findChild<QPushButton*>(QStringLiteral("ok"))) ok->click();
            });
            poll->start();
        };
        bool vu = false;
        d.files.push_back(dessin);
        repond(&vu, -1);
        main->action(QStringLiteral("IM_DXF"))->trigger();
        QVERIFY(vu);
        QCOMPARE(vx::rootChart().rowCount(), lignes);
        QVERIFY(!QFile::exists(tmp.path() + QStringLiteral("/deux.dat")));

        vu = false;
        d.files.push_back(dessin);
        d.answers = {vx::answer::Yes, vx::answer::No};   // the root; the tip keeps its profile
        repond(&vu, 1);
        main->action(QStringLiteral("IM_DXF"))->trigger();
        QVERIFY(vu);
        QCOMPARE(vx::rootChart().rowCount(), 79);
        QFile f(tmp.path() + QStringLiteral("/deux.dat"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readLine().startsWith("1,00000000000 "));
        vx::setDialogs(&dlg);
    }

    // The wizard's cut goes through the pre-cut box, though the block form's
    // window was never shown; "Retour" there closes the box alone: nothing
    // moves and the wizard stays.
    void wizardLaunchAsksThroughThePreCutBox() {
        QSignalSpy fin(qApp, &QGuiApplication::lastWindowClosed);
        QVERIFY(!vx::BlocWindow::instance());
        qobject_cast<QPushButton*>(main->widget(QStringLiteral("Command8")))->click();
        QPointer<QWidget> wizard;
        auto trouve = [&wizard] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("F_CDS") && w->isVisible()) wizard = w;
            return !wizard.isNull();
        };
        QTRY_VERIFY(trouve());
        auto* coupe = wizard->findChild<QPushButton*>(QStringLiteral("Command6"));
        QVERIFY(coupe);
        clearPortLog();
        dlg.answers.push_back(vx::answer::Yes);  // go on without heat
        bool vu = false;
        answerPreCutBox(&vu, "Command7");
        coupe->click();
        QVERIFY(vu);
        QTest::qWait(50);
        QVERIFY(!vx::drive::motion().running());
        QVERIFY(stepsPerLine(portLog()).isEmpty());
        QVERIFY(wizard && wizard->isVisible());
        QCOMPARE(vx::form(QStringLiteral("F_CDS"))[QStringLiteral("PB_Chauffe")].value(), 0);
        QCOMPARE(fin.count(), 0);
        wizard->close();
        QTRY_VERIFY(!wizard);
        QVERIFY(main->isVisible());
        QCOMPARE(fin.count(), 0);
    }

    // Whole cuts from the block form on the port, on the motion thread and
    // the real clock at the top feed: "Découper", the pre-cut box, then
    // "Découpe assistée" from the origin and "Découpe Libre" from
    // 20;20;20;20, each to its last step. The port receives, axis by axis,
    // the steps run-cut sends for the same job; the gauge ends on run-cut's.
    void wholeCutsFromTheBlockFormOnThePort() {
        auto* go = qobject_cast<QPushButton*>(main->widget(QStringLiteral("Command4")));
        QVERIFY(go);
        go->click();
        QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b.data()));
        mainC("HScroll1").setValue(300);
        QTRY_COMPARE(vx::drive::reglage().HScroll1.load(), 300);
        const QString dir = tmp.path();
        for (const bool libre : {false, true}) {
            const QString depart = libre ? QStringLiteral("20") : QStringLiteral("0");
            for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, depart);
            clearPortLog();
            dlg.shown.clear();
            dlg.answers.push_back(vx::answer::Yes);  // go on without heat
            bool vu = false;
            answerPreCutBox(&vu, libre ? "Command4(1)" : "Command4(0)");
            qobject_cast<QPushButton*>(b->widget(QStringLiteral("Command3")))->click();
            QVERIFY(vu);
            QTRY_VERIFY_WITH_TIMEOUT(!vx::drive::motion().running() && bloc("Command9").enabled(), 60000);
            QTest::qWait(50);
            // The question on a cold wire, and nothing else.
            QVERIFY2(dlg.messages().size() == 1, qPrintable(dlg.messages().join(u'|')));
            const QMap<int, int> port = stepsPerLine(portLog());

            // The same job through run-cut, from the same place.
            const QString sortie =
                vxtest::runCutOfTheForm(dir, depart, libre ? QStringList{QStringLiteral("--free")} : QStringList{});
            QVERIFY(!sortie.isEmpty());
            const QMap<int, int> sondee = stepsPerLine(sortie);
            // X1, X2, Y1, Y2 step on data bits 1, 3, 5 and 7.
            for (int bit : {1, 3, 5, 7}) {
                QVERIFY2(port.value(bit) == sondee.value(bit),
                         qPrintable(QStringLiteral("bit %1: port %2, run-cut %3").arg(bit).arg(port.value(bit)).arg(sondee.value(bit))));
            }
            QVERIFY(port.value(1) > 100);
            const QRegularExpression jauge(QStringLiteral("^gauge=(.*)$"), QRegularExpression::MultilineOption);
            QStringList vu4;
            for (int i = 0; i < 4; ++i) vu4 << vx::jauge().texte(i);
            QCOMPARE(vu4.join(u';'), jauge.match(sortie).captured(1));
        }
        b->windowHandle()->close();
        QTRY_VERIFY(!b);
    }

    // A project with a dihedral of 3: GO shows it, the block form's close
    // box closes the form alone and the main window keeps the dihedral.
    void blockFormClosesAloneAndKeepsTheDihedral() {
        QSignalSpy fin(qApp, &QGuiApplication::lastWindowClosed);
        QCOMPARE(mainC("Text27").text(), QStringLiteral("3"));
        auto* go = qobject_cast<QPushButton*>(main->widget(QStringLiteral("Command4")));
        QVERIFY(go);
        go->click();
        QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b.data()));
        QCOMPARE(bloc("Text17").text(), QStringLiteral("3"));
        b->windowHandle()->close();
        QTRY_VERIFY(!b);
        QVERIFY(main->isVisible());
        QCOMPARE(fin.count(), 0);
        QCOMPARE(mainC("Text27").text(), QStringLiteral("3"));
        QCOMPARE(vx::g().Diedre_Aile, 3.0);
    }

    // Opening and closing the sections calculator and the former editor
    // leaves the charts' "Points On" as the user left it.
    void sectionsAndFormerEditorKeepThePointsToggle() {
        QAction* troncons = main->action(QStringLiteral("IM_TTONCONS"));
        QAction* couples = main->action(QStringLiteral("IM_Fuselages"));
        QVERIFY(troncons && troncons->isEnabled());
        QVERIFY(couples && couples->isEnabled());
        for (const int points : {0, 1}) {
            mainC("Togglebutton1").setValue(points);
            const QString legende = mainC("Togglebutton1").caption();
            // The calculator is modal: closed once it shows.
            bool vu = false;
            QTimer::singleShot(100, [&vu] {
                QWidget* m = QApplication::activeModalWidget();
                if (!m || m->objectName() != QLatin1String("TRONCONS")) return;
                vu = true;
                m->windowHandle()->close();
            });
            troncons->trigger();
            QVERIFY(vu);
            QCOMPARE(mainC("Togglebutton1").value(), points);
            QCOMPARE(mainC("Togglebutton1").caption(), legende);
            couples->trigger();
            QWidget* editeur = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("EDIT_FUSELAGES") && w->isVisible()) editeur = w;
            QVERIFY(editeur);
            QVERIFY(QTest::qWaitForWindowExposed(editeur));
            QPointer<QWidget> garde(editeur);
            editeur->windowHandle()->close();
            QTRY_VERIFY(!garde || !garde->isVisible());
            main->activateWindow();
            QTest::qWait(50);
            QCOMPARE(mainC("Togglebutton1").value(), points);
            QCOMPARE(mainC("Togglebutton1").caption(), legende);
        }
    }

    // Switching the keyboard jog on and off in the block form leaves the
    // main window's "Synchroniser" as it was.
    void keyboardJogKeepsSynchroniser() {
        for (const bool synchro : {false, true}) {
            mainC("Check10").setChecked(synchro);
            QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
            QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
            QVERIFY(b);
            QVERIFY(QTest::qWaitForWindowExposed(b.data()));
            // The keyboard button stands on the cut tab.
            qobject_cast<QTabWidget*>(b->widget(QStringLiteral("SSTab1")))->setCurrentIndex(1);
            b->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(b.data()));
            b->action(QStringLiteral("IM_KEY"))->trigger();   // F2: the keys drive
            QTest::qWait(20);
            QCOMPARE(vx::bloc::Bloc().etat(), QStringLiteral("X"));
            QVERIFY(mainC("Check10").checked());   // both sides, as the keys start
            b->action(QStringLiteral("IM_KEY"))->trigger();   // F2 again: off
            QTest::qWait(20);
            QCOMPARE(mainC("Check10").checked(), synchro);
            b->windowHandle()->close();
            QTRY_VERIFY(!b);
            QCOMPARE(mainC("Check10").checked(), synchro);
        }
    }
};

QTEST_MAIN(ProgramWindowsTest)
#include "program_windows_test.moc"

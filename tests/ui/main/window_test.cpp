// The main window as a view over its model: widgets named after their
// controls and bound both ways, the plain fields' checks on leaving and on
// Enter, commands not yet built shown disabled, the minimum size, the close.
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "controls/numentry/kivra.h"
#include "drive/reglage.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/main/main_layout.h"
#include "ui/main/main_model.h"
#include "ui/main/main_services.h"
#include "ui/main/gaugewindow.h"
#include "ui/main/mainwindow.h"
#include "ui/common/formregistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class MainWindowView : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(tmp.isValid());
        // The temporary folder serves the whole run, so from the second test on mkdir returns
        // false; the result is ignored, and opening the file for writing replaces its content.
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        QFile lang(tmp.path() + QStringLiteral("/Lang/FRANCAIS.LNG"));
        QVERIFY(lang.open(QIODevice::WriteOnly));
        // The two texts carry their own numbers, so a test can tell from a recorded message which
        // one was asked for.
        lang.write("[Messages]\r\n15=M15\r\n16=M16\r\n");
        lang.close();
        vx::folder::setProgram(tmp.path());
        vx::g().Langue = QStringLiteral("0");
        vx::resetForms();
        vx::mainwin::resetServices();
        // A reference to the shared services, so the stubs set here are the ones the window built
        // below will call.
        auto& s = vx::mainwin::services();
        // Records the exit code instead of ending the process, which would take the remaining
        // tests with it.
        s.Kill_Process = [this](int code) { killed = code; };
        s.Chauffe_OnOff = [](int) {};
        s.Fichiers_Recents = [](int) {};
        s.unloadOtherForms = [] {};
        // -1 means that no exit was asked for, and cannot be confused with the code 4 expected on
        // closing.
        killed = -1;
        dlg.shown.clear();
        // Only the address is handed over: dlg stays owned by this object, and cleanup() withdraws
        // it.
        vx::setDialogs(&dlg);
        w = std::make_unique<vx::MainWindow>();
    }
    void cleanup() {
        // The window goes first, because it is a view bound to the forms that resetForms() drops
        // next.
        w.reset();
        vx::setDialogs(nullptr);
        vx::resetForms();
        vx::mainwin::resetServices();
        vx::folder::setProgram(QString());
    }

    void widgetsCarryTheirControlNames() {
        for (const auto& e : vx::mainwin::numEntries()) {
            QWidget* x = w->widget(e.name);
            // The cast gives null for a missing widget as well as for one of another type; the
            // message then names the entry.
            QVERIFY2(qobject_cast<kivra::UserControl1*>(x), qPrintable(e.name));
            QCOMPARE(x->objectName(), e.name);
        }
        // A name with a number in brackets is one element of a control array: "Text5(0)" is the
        // control the model reaches as control("Text5", 0).
        for (const char* n : {"Text2", "Text1", "Text3", "Text4", "Text17", "Combo1", "Combo3", "Combo4", "Check1",
                              "Check6", "Option1", "Option3", "HScroll11", "HScroll1", "PB_Chauffe", "VScroll2",
                              "MSChart1", "MSChart3", "Text5(0)", "Frame2(1)", "sstab1", "Command4"})
            QCOMPARE(w->widget(QString::fromLatin1(n))->objectName(), QString::fromLatin1(n));
        QVERIFY(w->action(QStringLiteral("IM_Language(2)")));
        QVERIFY(w->popup(QStringLiteral("mnupopAction")));
    }

    void numericEntryBothWays() {
        auto* depth = qobject_cast<kivra::UserControl1*>(w->widget(QStringLiteral("Text8")));
        // typed by the user: the model runs its handler and the bound
        depth->setText(QStringLiteral("95"));
        // 95 is above the bound, so the model cuts it to 80, and the correction has to travel back
        // to the widget that sent it.
        QCOMPARE(model(QStringLiteral("Text8")).text(), QStringLiteral("80"));
        QCOMPARE(depth->Text(), QStringLiteral("80"));
        // written by code: the widget shows it
        model(QStringLiteral("Text22")).setText(QStringLiteral("2,5"));
        QCOMPARE(qobject_cast<kivra::UserControl1*>(w->widget(QStringLiteral("Text22")))->Text(), QStringLiteral("2,5"));
        // a new maximum reaches the widget
        model(QStringLiteral("Text10")).setRange(0, 12);
        QCOMPARE(qobject_cast<kivra::UserControl1*>(w->widget(QStringLiteral("Text10")))->Maximum(), 12.0);
    }

    void listsChecksAndVisibilityBothWays() {
        // The chords differ by 50. Alignment 1 puts the sweep at half of that, 25; a sweep of 50
        // is the whole difference and selects alignment 0 again.
        model(QStringLiteral("Text2")).setText(QStringLiteral("200"));
        model(QStringLiteral("Text3")).setText(QStringLiteral("150"));
        auto* align = qobject_cast<QComboBox*>(w->widget(QStringLiteral("Combo1")));
        align->setCurrentIndex(1);
        QCOMPARE(model(QStringLiteral("Combo1")).listIndex(), 1);
        QCOMPARE(model(QStringLiteral("zFleche")).text(), QStringLiteral("25"));
        model(QStringLiteral("zFleche")).setText(QStringLiteral("50"));
        QCOMPARE(align->currentIndex(), 0);

        auto* intrados = qobject_cast<QCheckBox*>(w->widget(QStringLiteral("Check1")));
        intrados->click();
        QCOMPARE(model(QStringLiteral("Check1")).value(), 1);
        model(QStringLiteral("Check1")).setValue(0);
        QVERIFY(!intrados->isChecked());

        auto* heat = qobject_cast<QAbstractButton*>(w->widget(QStringLiteral("PB_Chauffe")));
        heat->click();
        // The click must reach the drive's own flag as well as the model. The second click brings
        // the shared flag back to 0 for the tests that follow.
        QCOMPARE(vx::drive::reglage().PB_Chauffe.load(), 1);
        QCOMPARE(model(QStringLiteral("PB_Chauffe")).value(), 1);
        heat->click();
        QCOMPARE(vx::drive::reglage().PB_Chauffe.load(), 0);

        // isHidden() is used because the window is not shown in this test: isVisible() would be
        // false for its children whatever their own setting.
        QVERIFY(w->widget(QStringLiteral("Text25"))->isHidden());
        model(QStringLiteral("Text25")).setVisible(true);
        QVERIFY(!w->widget(QStringLiteral("Text25"))->isHidden());
        model(QStringLiteral("Label2")).setCaption(QStringLiteral("Largeur couple avant (mm)"));
        QCOMPARE(qobject_cast<QLabel*>(w->widget(QStringLiteral("Label2")))->text(), QStringLiteral("Largeur couple avant (mm)"));
    }

    void plainFieldsCheckOnLeavingAndOnEnter() {
        w->show();
        // Focus changes reach the fields only in a window that is on screen, so the test waits for
        // it before moving the focus.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* root = qobject_cast<QLineEdit*>(w->widget(QStringLiteral("Text2")));
        auto* tip = qobject_cast<QLineEdit*>(w->widget(QStringLiteral("Text3")));
        tip->setText(QStringLiteral("80"));
        root->setFocus();
        root->clear();
        QTest::keyClicks(root, QStringLiteral("7x-0"));   // the filter keeps the digits
        QCOMPARE(root->text(), QStringLiteral("70"));
        tip->setFocus();   // leaving the root chord: message 15, the tip chord's text
        // The root chord, 70, is below the tip chord, 80. Comparing the whole list also proves
        // that nothing was shown while typing.
        QCOMPARE(dlg.messages(), QStringList{QStringLiteral("M15")});
        QCOMPARE(root->text(), QStringLiteral("80"));

        // Selected text is replaced by the typing; otherwise the digits would be added to the 80
        // already there.
        tip->selectAll();
        QTest::keyClicks(tip, QStringLiteral("150"));
        QTest::keyClick(tip, Qt::Key_Return);   // Enter: message 16, the root chord's text
        // 150 is above the root chord, now 80, so the tip falls back to 80. Only the last message
        // is compared, since M15 is still in the list.
        QCOMPARE(dlg.messages().last(), QStringLiteral("M16"));
        QCOMPARE(tip->text(), QStringLiteral("80"));
    }

    void firstActivationWithoutProfilesShowsNothing() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Lets the event loop run, so that work queued by the activation is done before the
        // checks.
        QTest::qWait(20);
        QCOMPARE(dlg.messages(), QStringList());
        QCOMPARE(vx::g().Langue, QStringLiteral("0"));   // the activation applied the language
        QVERIFY(!vx::mainwin::mainForm()[QStringLiteral("Command4")].enabled());
    }

    void commandsNotBuiltYetAreDisabled() {
        QVERIFY(w->action(QStringLiteral("IM_DXF"))->isEnabled());
        QVERIFY(w->action(QStringLiteral("MN_Open"))->isEnabled());
        QVERIFY(!w->action(QStringLiteral("IM_BLOC"))->isEnabled());
        QVERIFY(w->action(QStringLiteral("MN_QUIT"))->isEnabled());
        QVERIFY(w->action(QStringLiteral("IM_Language(1)"))->isEnabled());
        QVERIFY(w->action(QStringLiteral("IM_Language(1)"))->isCheckable());
        QVERIFY(!w->widget(QStringLiteral("Command8"))->isEnabled());
        QVERIFY(w->widget(QStringLiteral("Command1(0)"))->isEnabled());
        QVERIFY(w->widget(QStringLiteral("Option5(7)"))->isEnabled());
        // the chart pop-ups stand on no menu bar
        QVERIFY(!w->menuBar()->actions().contains(w->popup(QStringLiteral("mnupopAction"))->menuAction()));
    }

    void windowEntriesOpenOnlyRegisteredWindows() {
        // Not registered: disabled, and a trigger opens nothing.
        QVERIFY(!w->action(QStringLiteral("IM_TTONCONS"))->isEnabled());
        QVERIFY(!w->action(QStringLiteral("IM_MATERIAL"))->isEnabled());
        QVERIFY(!w->widget(QStringLiteral("Command3"))->isEnabled());

        QStringList opened;
        // The recorder holds a reference to the local list, so it has to be removed before this
        // function returns.
        vx::forms::setRecorder([&](const QString& name, bool modal, bool hides) {
            opened << QStringLiteral("%1;%2;%3").arg(name, modal ? "modal" : "modeless", hides ? "hidden" : "shown");
        });
        // The factory may return null here: the test needs the name in the registry and the
        // recorded call, not a window.
        vx::forms::registerForm(QStringLiteral("TRONCONS"), [](QWidget*) { return nullptr; });
        vx::forms::registerForm(QStringLiteral("FrmConfig"), [](QWidget*) { return nullptr; });
        // The old window is destroyed before the forms are reset and the new one is built;
        // assigning directly would construct the second while the first still existed. The new
        // window then takes the state of its entries from the filled registry.
        w.reset();
        vx::resetForms();
        w = std::make_unique<vx::MainWindow>();
        QVERIFY(w->action(QStringLiteral("IM_TTONCONS"))->isEnabled());
        QVERIFY(!w->action(QStringLiteral("IM_MATERIAL"))->isEnabled());
        w->action(QStringLiteral("IM_TTONCONS"))->trigger();
        w->action(QStringLiteral("MN_CONFIG"))->trigger();
        w->action(QStringLiteral("IM_MATERIAL"))->trigger();
        // Two records for three triggers: the entry still disabled added none.
        QCOMPARE(opened, (QStringList{QStringLiteral("TRONCONS;modal;shown"), QStringLiteral("FrmConfig;modeless;hidden")}));
        vx::forms::setRecorder({});
        // cleanup() does not touch the registry, so the names are removed here, or later windows
        // would find them registered.
        vx::forms::clearRegistry();
    }

    void gaugeShowsTheCountersAndClosingOnlyHidesIt() {
        QVERIFY(!w->gauge());
        w->action(QStringLiteral("IM_Jauge"))->trigger();
        // This pointer is used again after close(), which holds only because closing hides the
        // gauge without deleting it.
        vx::GaugeWindow* gauge = w->gauge();
        QVERIFY(gauge);
        QVERIFY(gauge->isVisible());
        // The design's height; the width grows so that a counter holds its
        // longest position whole.
        QCOMPARE(gauge->height(), 293);
        QVERIFY(gauge->width() >= 111);
        for (QLineEdit* c : gauge->findChildren<QLineEdit*>())
            QVERIFY(c->fontMetrics().horizontalAdvance(QStringLiteral("-1920,0547")) < c->contentsRect().width());
        vx::jauge().ecrit(2, QStringLiteral("12,5000"));
        gauge->refresh();
        auto* yg = gauge->findChild<QLineEdit*>(QStringLiteral("Text27(2)"));
        QVERIFY(yg);
        QCOMPARE(yg->text(), QStringLiteral("12,5000"));
        // A typed text that is no number is refused.
        yg->setFocus();
        yg->selectAll();
        QTest::keyClicks(yg, QStringLiteral(","));
        // The lone comma stays out of the stored counter, which keeps its last valid text;
        // reopening shows that text again.
        QCOMPARE(vx::jauge().texte(2), QStringLiteral("12,5000"));
        gauge->close();
        QVERIFY(!gauge->isVisible());
        QCOMPARE(vx::jauge().texte(2), QStringLiteral("12,5000"));
        w->action(QStringLiteral("IM_Jauge"))->trigger();
        QVERIFY(gauge->isVisible());
        QCOMPARE(yg->text(), QStringLiteral("12,5000"));
        // The counters are shared and init() does not reset them.
        vx::jauge().reinitialise();
    }

    void fileAndProfileEntriesRunTheirCommands() {
        const std::pair<const char*, const char*> entries[] = {
            {"MN_Open", "Fichiers Projets"}, {"IM_Import_Cut", "Fichiers CUT"}, {"IM_Import_PLT", "Fichiers PLT"},
            {"IM_Emplanture", "Fichiers Profils"}, {"IM_New_Saumon", "Fichiers Profils"},
        };
        for (const auto& [entry, title] : entries) {
            // Emptied for each entry, so that front() is the dialog this entry opened and a count
            // of 1 excludes any further box.
            dlg.shown.clear();
            QAction* a = w->action(QString::fromLatin1(entry));
            QVERIFY(a);
            QVERIFY(a->isEnabled());
            a->trigger();
            QCOMPARE(int(dlg.shown.size()), 1);
            QCOMPARE(dlg.shown.front().kind, QStringLiteral("open"));
            QCOMPARE(dlg.shown.front().title, QString::fromLatin1(title));
        }
    }

    // "Fichier > Sauvegarder" on a project without a name (the program just
    // started, profiles shown) opens "Sauvegarder sous", without a message.
    void saveOfAnUnnamedProjectOpensSaveAs() {
        vx::mainwin::services().chartVisible = [](bool) { return true; };
        vx::g().Projet_Courant.clear();
        dlg.shown.clear();
        // One empty file name is queued as the answer, which is why the project still has no name
        // at the end.
        dlg.files = {QString()};   // the dialog cancelled
        QAction* a = w->action(QStringLiteral("MN_Save"));
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        a->trigger();
        QCOMPARE(int(dlg.shown.size()), 1);
        QCOMPARE(dlg.shown.front().kind, QStringLiteral("save"));
        QCOMPARE(dlg.shown.front().title, QStringLiteral("Fichiers Projets"));
        QVERIFY(vx::g().Projet_Courant.isEmpty());
    }

    // A profile's name box shows the whole name, from its first letter.
    void profileNameBoxesShowTheWholeName() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* nom = qobject_cast<QLineEdit*>(w->widget(QStringLiteral("Text5(0)")));
        QVERIFY(nom);
        const QString long_ = QStringLiteral("NACA2412_LEDNICER.DAT");
        vx::mainwin::mainForm().control(QStringLiteral("Text5"), 0).setText(long_);
        QCOMPARE(nom->text(), long_);
        QVERIFY2(nom->width() >= nom->fontMetrics().horizontalAdvance(long_) + 8, qPrintable(QString::number(nom->width())));
        // A line edit scrolls to keep its cursor in view, and setting a text normally leaves the
        // cursor at the end, so position 0 is what keeps the first letter visible.
        QCOMPARE(nom->cursorPosition(), 0);
    }

    void neverSmallerThanTheMinimum() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The minimum depends on the screen and is an outer size, hence the comparison with
        // frameGeometry(), which includes the title bar and borders.
        const QSize min = vx::mainwin::minimumOuterSize(w->screen()->size());
        w->resize(100, 100);
        QTest::qWait(20);
        QVERIFY(w->frameGeometry().width() >= min.width());
        QVERIFY(w->frameGeometry().height() >= min.height());
    }

    void closingUnloadsWithCodeFour() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->close();
        QCOMPARE(killed, 4);
    }

private:
    // Returns the live control by reference, so a write through it reaches the window at once.
    vx::Control& model(const QString& name) { return vx::mainwin::mainForm()[name]; }

    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    // Declared after the dialogs and the folder, so it is destroyed before them if a test leaves
    // it standing.
    std::unique_ptr<vx::MainWindow> w;
    int killed = -1;
};

QTEST_MAIN(MainWindowView)
#include "window_test.moc"

// The main window's fields as a user types into them: Ctrl+A then digits
// replaces the root chord (never 100150), a numeric entry takes the editing
// keys as well, a paste keeps its digits only.
#include "core/formmodel.h"
#include "core/globals.h"
#include "controls/numentry/kivra.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/main/main_services.h"
#include "ui/main/mainwindow.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Drives a real main window with simulated key strokes and checks the text that results, in a
// plain line edit and in a numeric entry. Each test function gets a fresh window over reset forms
// and services, with a minimal language file in a temporary program folder. Keys go to the
// widgets, and the results are read back from the widget and, for the root chord, from the form
// model as well.
class MainWindowKeys : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(tmp.isValid());
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        // The folder outlives a single test function, so a later run finds Lang already there;
        // WriteOnly truncates the file and writes the same content again.
        QFile lang(tmp.path() + QStringLiteral("/Lang/FRANCAIS.LNG"));
        QVERIFY(lang.open(QIODevice::WriteOnly));
        lang.write("[Messages]\r\n15=M15\r\n16=M16\r\n");
        lang.close();
        vx::folder::setProgram(tmp.path());
        vx::g().Langue = QStringLiteral("0");
        vx::resetForms();
        vx::mainwin::resetServices();
        auto& s = vx::mainwin::services();
        s.Kill_Process = [](int) {};
        s.Chauffe_OnOff = [](int) {};
        s.Fichiers_Recents = [](int) {};
        s.unloadOtherForms = [] {};
        vx::setDialogs(&dlg);
        w = std::make_unique<vx::MainWindow>();
    }
    void cleanup() {
        // The window goes first, while the dialogs, forms and services it was built over are still
        // in place.
        w.reset();
        vx::setDialogs(nullptr);
        vx::resetForms();
        vx::mainwin::resetServices();
        vx::folder::setProgram(QString());
    }

    void editingKeysInThePlainAndNumericFields() {
        vx::Control& racine = vx::form(QStringLiteral("Main"))[QStringLiteral("Text2")];
        racine.setText(QStringLiteral("100"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* corde = qobject_cast<QLineEdit*>(w->widget(QStringLiteral("Text2")));
        QVERIFY(corde);
        corde->setFocus(Qt::MouseFocusReason);
        // The cursor sits at the end with nothing selected, so only a working Ctrl+A can make the
        // digits replace the text; otherwise 100 would become 100150.
        corde->deselect();
        corde->end(false);
        QTest::keyClick(corde, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(corde, QStringLiteral("150"));
        QCOMPARE(corde->text(), QStringLiteral("150"));
        QCOMPARE(racine.text(), QStringLiteral("150"));
        // Ctrl+Z gives the chord before back.
        QTest::keyClick(corde, Qt::Key_Z, Qt::ControlModifier);
        // A single undo must take back the three typed digits and the replaced selection together.
        QCOMPARE(corde->text(), QStringLiteral("100"));
        // A paste keeps the digits.
        QGuiApplication::clipboard()->setText(QStringLiteral("2x40"));
        // Selecting all first makes the paste replace 100; "2x40" then loses its x and leaves 240.
        QTest::keyClick(corde, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(corde, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(corde->text(), QStringLiteral("240"));

        auto* entree = qobject_cast<kivra::UserControl1*>(w->widget(QStringLiteral("Text8")));
        QVERIFY(entree);
        // The numeric entry wraps an inner line edit: keys are sent to that, and the result is
        // read through the entry's own Text().
        auto* boite = entree->findChild<QLineEdit*>(QStringLiteral("Kivra_Text1"));
        boite->setFocus(Qt::MouseFocusReason);
        boite->deselect();
        boite->end(false);
        QTest::keyClick(boite, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(boite, QStringLiteral("12"));
        QCOMPARE(entree->Text(), QStringLiteral("12"));
        QTest::keyClick(boite, Qt::Key_Backspace);
        QTest::keyClick(boite, Qt::Key_Backspace);
        // Two backspaces take 12 to 1 and then to nothing; no 0 is filled in while the box keeps
        // the focus.
        QCOMPARE(entree->Text(), QString());   // empty while typed
    }

private:
    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    // Declared last, so it is destroyed before the dialogs and the folder if cleanup has not
    // already released it.
    std::unique_ptr<vx::MainWindow> w;
};

QTEST_MAIN(MainWindowKeys)
#include "window_keys_test.moc"

// The cut wizard's window over its model, offscreen.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/common/formregistry.h"
#include "ui/wizard/cds_form.h"
#include "ui/wizard/cds_model.h"
#include "ui/wizard/cds_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// Drives the wizard's window and its form model together and checks that a change on either side
// reaches the other, and that each way of closing clears CDS_Actif. Qt Test calls init before and
// cleanup after each test slot, since the forms, the program folder and that flag are global and
// would otherwise carry over. Each test builds its own window and calls load() before it looks up
// widgets or shows it.
class FenetreCDS : public QObject {
    Q_OBJECT
public:
    vx::ScriptedDialogs dialogs;
    // Declared after dialogs, whose address it takes: members are destroyed in reverse order, so
    // the scope ends while dialogs still exists.
    vx::ScopedDialogs scope{&dialogs};
    QTemporaryDir tmp;

private slots:
    void init() {
        // The reset comes first; after the values below it would wipe them. 125 is half of 250,
        // matching the 50 in Indice.
        vx::resetForms();
        vx::folder::setProgram(tmp.path());
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        m[QStringLiteral("HScroll11")].setRange(1, 250);
        m[QStringLiteral("HScroll11")].setValue(125);
        m[QStringLiteral("Indice")].setText(QStringLiteral("50"));
        m[QStringLiteral("HScroll1")].setRange(1, 10);
        m[QStringLiteral("HScroll1")].setValue(5);
    }
    void cleanup() {
        vx::resetForms();
        vx::folder::setProgram(QString());
        // Some tests set this flag by hand; clearing it here keeps a failed one from affecting the
        // next.
        vx::g().CDS_Actif = false;
    }

    void everyControlOfTheFourTabsIsThereByName() {
        vx::cds::CdsWindow w;
        w.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Script de découpe Simplifiée"));
        // The sizes come to 616 by 533 pixels.
        QCOMPARE(w.width(), 9240 / 15);
        QCOMPARE(w.height(), 7995 / 15);
        auto* tabs = qobject_cast<QTabWidget*>(w.widget(QStringLiteral("sstab1")));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(3), QStringLiteral("Découpe"));
        for (const vx::cds::ControleCDS& c : vx::cds::controles())
            QVERIFY2(w.widget(c.nom) && w.findChild<QWidget*>(c.nom), qPrintable(c.nom));
        // Members of a control array carry their index in the name, as in Heat(0).
        for (const char* n : {"MSChart1", "MSChart2", "MSChart3", "MSChart4", "Picture1", "Picture2", "Picture3",
                              "Picture4", "Command1", "Command2", "Command3", "Command4", "Command5(0)", "Command6",
                              "PB_ACTUALIZE(0)", "PB_ACTUALIZE(3)", "Heat(0)", "Heat(1)", "Frame7", "Toolbar(1)",
                              "Toolbar(7)"})
            QVERIFY2(w.widget(QString::fromLatin1(n)), n);
    }

    void aTabChosenInTheWindowRunsTheTabHandling() {
        vx::cds::CdsWindow w;
        w.load();
        vx::FormModel& f = vx::cds::cdsForm();
        // Chosen before the tab is changed, so that the tab's handling finds option 1 when it runs
        // and the caption reads AILE DROITE.
        vx::cds::choisitOption(f, QStringLiteral("Option2"), 1);
        qobject_cast<QTabWidget*>(w.widget(QStringLiteral("sstab1")))->setCurrentIndex(3);
        QCOMPARE(f[QStringLiteral("sstab1")].value(), 3);
        QCOMPARE(f[QStringLiteral("I_zAile")].caption(), QStringLiteral("AILE DROITE"));
    }

    void theOptionButtonsOfAGroupExcludeEachOther() {
        vx::cds::CdsWindow w;
        w.load();
        vx::FormModel& f = vx::cds::cdsForm();
        auto* droite = qobject_cast<QAbstractButton*>(w.widget(QStringLiteral("Option2(1)")));
        QVERIFY(droite);
        // First direction: a click in the window must update both options in the model.
        droite->click();
        QCOMPARE(f[QStringLiteral("Option2(0)")].value(), 0);
        QCOMPARE(f[QStringLiteral("Option2(1)")].value(), 1);
        // Second direction: a choice made in the model must move the check mark in the window.
        vx::cds::choisitOption(f, QStringLiteral("Option2"), 0);
        QVERIFY(qobject_cast<QAbstractButton*>(w.widget(QStringLiteral("Option2(0)")))->isChecked());
        QVERIFY(!droite->isChecked());
        // Option1 is a separate group, and the choices in Option2 leave it as it was.
        QCOMPARE(f[QStringLiteral("Option1(0)")].value(), 1);
    }

    void closingTheWindowEndsTheWizardsUse() {
        vx::g().CDS_Actif = true;
        // Created with new because WA_DeleteOnClose deletes the window, which must not happen to
        // one on the stack. QPointer turns null once it is gone.
        QPointer<vx::cds::CdsWindow> w = new vx::cds::CdsWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->load();
        w->show();
        w->close();
        // Checked without running the event loop: the flag has to be cleared by the time close()
        // returns.
        QVERIFY(!vx::g().CDS_Actif);
        vx::g().CDS_Actif = true;
        // Toolbar button 1 "Quitter" closes it too.
        QPointer<vx::cds::CdsWindow> w2 = new vx::cds::CdsWindow;
        w2->setAttribute(Qt::WA_DeleteOnClose);
        w2->load();
        w2->show();
        // Goes through the form's handler instead of a click on the button.
        vx::cds::CdsForm::instance()->Toolbar_Click(1);
        QVERIFY(!vx::g().CDS_Actif);
        // Deletion on close is deferred, so this keeps the event loop running until the pointer is
        // null.
        QTRY_VERIFY(w2.isNull());
    }

    // Esc is a way out too: the window closes through its unload, so the
    // wizard is no longer in use.
    void escClosesTheWindowThroughItsUnload() {
        vx::g().CDS_Actif = true;
        QPointer<vx::cds::CdsWindow> w = new vx::cds::CdsWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->load();
        w->show();
        // keyClick delivers the key before it returns, so the flag can be read on the next line,
        // while the deletion has to be waited for.
        QTest::keyClick(w.data(), Qt::Key_Escape);
        QVERIFY(!vx::g().CDS_Actif);
        QTRY_VERIFY(w.isNull());
    }
};

// Supplies main with the application object that widgets need, then runs the test slots. The moc
// include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FenetreCDS)
#include "window_test.moc"

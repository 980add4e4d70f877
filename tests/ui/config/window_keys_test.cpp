// The configuration window's number boxes as a user types into them: the
// editing keys edit, a box may be empty while it is typed, and what is
// typed is settled when the box is left; a paste goes through the box's
// filter.
#include "tests/core/config/config_fixture.h"

#include "core/config.h"
#include "drive/motion.h"
#include "platform/machineio.h"
#include "platform/safestate.h"
#include "ui/common/driveevents_ui.h"
#include "ui/config/config_form.h"
#include "ui/config/configwindow.h"
#include "ui/main/main_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class ConfigWindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(dir.isValid());
        QFile f(dir.filePath(QStringLiteral("VORLIX.INI")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(vxtest::kSettings);
        f.close();
        vx::folder::setProgram(dir.path());
        vx::resetForms();
        vx::io::setClock(&clock);
        vx::io::setPort(&machine);
        vx::io::setBoard(&machine);
        vx::drive::installeEtatSur();
        vx::installeDriveEventsUi();
        vx::mainwin::install();
        vx::frmconfig::install();
        vx::Charge_Configuration(vx::Chargement::Demarrage);
        vx::setDialogs(&scripted);
    }
    void cleanup() {
        vx::setDialogs(nullptr);
        vx::safety::setSafeStateRoutine(nullptr);
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
        vx::io::setClock(nullptr);
        vx::folder::setProgram(QString());
    }

    void vMaxMayBeEmptiedWhileTyped() {
        vx::frmconfig::ConfigWindow w;
        vx::frmconfig::ConfigController& k = *vx::frmconfig::controller();
        k.montreMain = [](bool) {};
        k.montreFenetre = [&w](bool on) { w.setVisible(on); };
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* vmax = w.findChild<QLineEdit*>(QStringLiteral("VMax"));
        auto* other = w.findChild<QLineEdit*>(QStringLiteral("Text12"));
        QVERIFY(vmax && other);
        QCOMPARE(vmax->text(), QStringLiteral("6"));

        // End, Backspace, "4": 4, never 64 nor 54.
        QTest::mouseClick(vmax, Qt::LeftButton, {}, QPoint(vmax->width() - 4, vmax->height() / 2));
        QTest::keyClick(vmax, Qt::Key_End);
        QTest::keyClick(vmax, Qt::Key_Backspace);
        QCOMPARE(vmax->text(), QString());
        QCOMPARE(vx::config().V_Max, 6.0);   // nothing taken while typed
        QTest::keyClicks(vmax, QStringLiteral("4"));
        QCOMPARE(vmax->text(), QStringLiteral("4"));
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(vx::config().V_Max, 4.0);

        // Ctrl+A then a digit replaces the text.
        vmax->setFocus(Qt::MouseFocusReason);
        vmax->deselect();
        QTest::keyClick(vmax, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(vmax, QStringLiteral("7"));
        QCOMPARE(vmax->text(), QStringLiteral("7"));
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(vx::config().V_Max, 7.0);

        // Emptied and left: the value before.
        vmax->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(vmax, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(vmax, Qt::Key_Delete);
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(vmax->text(), QStringLiteral("7"));
        QCOMPARE(vx::config().V_Max, 7.0);

        // A paste into a whole-number box keeps its digits only.
        auto* pas = w.findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(pas);
        pas->setFocus(Qt::MouseFocusReason);
        pas->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("12a"));
        QTest::keyClick(pas, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pas->text(), QStringLiteral("12"));
        // Ctrl+Z gives the text before back.
        QTest::keyClick(pas, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(pas->text() != QStringLiteral("12"));
        w.hide();
    }

private:
    QTemporaryDir dir;
    vx::io::FakeClock clock;
    vx::io::RecordingMachine machine{&clock};
    vx::ScriptedDialogs scripted;
};

QTEST_MAIN(ConfigWindowKeysTest)
#include "window_keys_test.moc"

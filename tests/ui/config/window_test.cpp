// The configuration form's window over its model, offscreen: the controls by
// name, typing into a pin combo, the machine preview and the close box.
#include "tests/core/config/config_fixture.h"

#include "drive/motion.h"
#include "platform/machineio.h"
#include "platform/safestate.h"
#include "ui/config/config_form.h"
#include "ui/config/configwindow.h"
#include "ui/main/main_controller.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class ConfigWindowTest : public QObject {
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
        vx::g().Tampon_Global = QStringLiteral("Init");
        vx::io::setClock(&clock);
        vx::io::setPort(&machine);
        vx::io::setBoard(&machine);
        vx::drive::installeEtatSur();
        vx::mainwin::install();
        vx::frmconfig::install();
        vx::Charge_Configuration();
    }
    void cleanup() {
        vx::safety::setSafeStateRoutine(nullptr);
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
        vx::io::setClock(nullptr);
        vx::folder::setProgram(QString());
    }

    void typingAndClosing() {
        vx::setDialogs(&scripted);
        vx::frmconfig::ConfigWindow w;
        vx::frmconfig::ConfigController& k = *vx::frmconfig::controller();
        int montre = 0;
        k.montreMain = [&montre](bool on) { montre += on ? 1 : 0; };
        k.montreFenetre = [&w](bool on) { w.setVisible(on); };
        k.show();
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("Configuration - Default"));
        QCOMPARE(w.size(), QSize(775, 596));

        auto* combo = w.findChild<QComboBox*>(QStringLiteral("Combo1(0)"));
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("3"));
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("4x"));
        // Typing normalises to the leading number; 4 is X2's direction pin.
        QCOMPARE(combo->currentText(), QStringLiteral("4"));
        QCOMPARE(vx::config().X1.Avance, 3.0);
        for (const char* nom : {"Text17", "VMax", "Text12", "Text9", "P_Perdus(0)", "Text10"})
            QVERIFY2(w.findChild<QLineEdit*>(QString::fromLatin1(nom)), nom);

        // The preview renders on request.
        auto* vue = w.findChild<vx::frmconfig::Vue3DWidget*>(QStringLiteral("Picture3"));
        QVERIFY(vue);
        vx::frmconfig::Carte_Machine();
        vue->resize(480, 250);
        QVERIFY(vue->rendIfRequested());
        QVERIFY(!vue->rendIfRequested());
        bool dessin = false;
        const QImage& img = vue->image();
        for (int y = 0; y < img.height() && !dessin; y += 3)
            for (int x = 0; x < img.width() && !dessin; x += 3) dessin = (img.pixel(x, y) & 0xFFFFFF) != 0;
        QVERIFY(dessin);

        // The close box runs the closing: saved once, the main window back.
        w.close();
        QCOMPARE(k.sauvegardes(), 1);
        QCOMPARE(montre, 1);
        QVERIFY(!k.shown());
        QVERIFY(scripted.messages().join(u'\n').contains(QStringLiteral("Combo1(0)")));
        vx::setDialogs(nullptr);
    }

private:
    QTemporaryDir dir;
    vx::io::FakeClock clock;
    vx::io::RecordingMachine machine{&clock};
    vx::ScriptedDialogs scripted;
};

QTEST_MAIN(ConfigWindowTest)
#include "window_test.moc"

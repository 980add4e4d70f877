// The configuration form's window over its model, offscreen: the controls by
// name, typing into a pin combo, the machine preview and the close box.
#include "../program_folder.h"
#include "tests/drive/grblstandin.h"
#include "tests/core/config/config_fixture.h"

#include "core/jauge.h"
#include "drive/motion.h"
#include "platform/inifile.h"
#include "platform/machineio.h"
#include "platform/parport.h"
#include "platform/safestate.h"
#include "ui/config/config_form.h"
#include "ui/config/configwindow.h"
#include "ui/common/vue3dwidget.h"
#include "view3d/viewer.h"
#include "ui/main/main_controller.h"
#include "ui/common/driveevents_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QMouseEvent>
#include <QTabWidget>
#include <cerrno>
#include <cmath>
#include <cstring>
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
        vx::io::setClock(&clock);
        vx::io::setPort(&machine);
        vx::io::setBoard(&machine);
        vx::drive::installeEtatSur();
        vx::installeDriveEventsUi();
        vx::mainwin::install();
        vx::frmconfig::install();
        vx::Charge_Configuration(vx::Chargement::Demarrage);
        // A question the test does not answer is answered "save".
        scripted.answers.clear();
        scripted.defaultAnswerYesNoCancel = vx::answer::Yes;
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
        QCOMPARE(w.size(), QSize(775, 636));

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

        // The preview renders on request, and the mouse turns and zooms it.
        auto* vue = w.findChild<vx::ui::Vue3DWidget*>(QStringLiteral("Picture3"));
        QVERIFY(vue && w.vue3D());
        // It stands on the second tab; hidden, it renders nothing.
        QVERIFY(!vue->isVisible());
        const int tours = w.vue3D()->tours();
        QTest::qWait(20);
        QCOMPARE(w.vue3D()->tours(), tours);
        w.findChild<QTabWidget*>()->setCurrentIndex(1);
        QVERIFY(vue->isVisible());
        vx::frmconfig::Carte_Machine();
        QTRY_VERIFY(w.vue3D()->tours() > tours);
        QCOMPARE(vx::v3d::etatVue3d().Vue3D_Souris_X, 67);  // the builder's move reached the view
        bool dessin = false;
        const QImage& img = w.vue3D()->picture().image;
        for (int y = 0; y < img.height() && !dessin; y += 3)
            for (int x = 0; x < img.width() && !dessin; x += 3) dessin = (img.pixel(x, y) & 0xFFFFFF) != 0;
        QVERIFY(dessin);
        vx::v3d::EtatVue3D& e = vx::v3d::etatVue3d();
        auto glisse = [vue](Qt::MouseButton b, QPointF a) {
            QMouseEvent m(QEvent::MouseMove, a, vue->mapToGlobal(a), Qt::NoButton, b, Qt::NoModifier);
            QApplication::sendEvent(vue, &m);
        };
        const float lacet = e.Vue3D_Lacet;
        glisse(Qt::LeftButton, QPointF(67 + 40, 72));
        QVERIFY(std::abs(e.Vue3D_Lacet - (lacet - 40 * e.Vue3D_Pas_Rotation)) < 1e-4f);
        const float distance = e.Vue3D_Distance;
        glisse(Qt::RightButton, QPointF(107, 72 + 30));
        QCOMPARE(e.Vue3D_Distance, distance + 30 * e.Vue3D_Pas_Zoom);
        const int avant = w.vue3D()->tours();
        QTRY_VERIFY(w.vue3D()->tours() > avant);

        // The close box runs the closing: the pin typed was refused, so the
        // configuration is the stored one: nothing asked, nothing written,
        // the main window back.
        const QByteArray stocke = lit();
        scripted.shown.clear();
        w.close();
        QCOMPARE(k.sauvegardes(), 0);
        QCOMPARE(questions(), 0);
        QCOMPARE(montre, 1);
        QVERIFY(!k.shown());
        QCOMPARE(lit(), stocke);
        vx::setDialogs(nullptr);
    }

    // A configuration changed in the window: the close box asks Save /
    // Discard / Cancel. Cancel keeps the window open and the file as it was;
    // Discard closes, leaves the file and the machine as they were stored;
    // Save writes the change.
    void closeBoxAsksWhenChanged() {
        vx::setDialogs(&scripted);
        const QByteArray stocke = lit();
        const struct {
            int answer;
            double pasApres;   // X1's steps per turn in the machine after the close (-1: not checked)
        } cas[] = {{vx::answer::Cancel, -1}, {vx::answer::No, 200}, {vx::answer::Yes, 400}};
        for (const auto& c : cas) {
            vx::frmconfig::ConfigWindow w;
            vx::frmconfig::ConfigController& k = *vx::frmconfig::controller();
            int montre = 0;
            k.montreMain = [&montre](bool on) { montre += on ? 1 : 0; };
            k.montreFenetre = [&w](bool on) { w.setVisible(on); };
            k.show();
            QVERIFY(w.isVisible());
            auto* pas = w.findChild<QLineEdit*>(QStringLiteral("Text1"));
            QVERIFY(pas);
            pas->setFocus();
            pas->selectAll();
            QTest::keyClicks(pas, QStringLiteral("400"));
            QCOMPARE(pas->text(), QStringLiteral("400"));
            scripted.shown.clear();
            scripted.answers = {c.answer};
            w.close();
            QCOMPARE(questions(), 1);
            QVERIFY2(scripted.shown.back().text.contains(QStringLiteral("VORLIX.INI")), qPrintable(scripted.shown.back().text));
            if (c.pasApres >= 0) QCOMPARE(vx::config().X1.NbPas, c.pasApres);
            if (c.answer == vx::answer::Cancel) {
                QVERIFY(w.isVisible());
                QVERIFY(k.shown());
                QCOMPARE(montre, 0);
                QCOMPARE(lit(), stocke);
                // Closed again without a change left: Discard.
                scripted.answers = {vx::answer::No};
                w.close();
                QCOMPARE(vx::config().X1.NbPas, 200.0);
            }
            QVERIFY(!w.isVisible());
            QVERIFY(!k.shown());
            QCOMPARE(montre, 1);
            if (c.answer == vx::answer::Yes) {
                QCOMPARE(vx::ini::read(dir.filePath(QStringLiteral("VORLIX.INI")), u"Pas", u"X1_NbPas"), QStringLiteral("400"));
            } else {
                QCOMPARE(lit(), stocke);
            }
        }
        vx::setDialogs(nullptr);
    }

    // Without the parallel port's device, the test button says NOK and,
    // under it, why: the device and the system's reason, in each language.
    void portTestSaysWhy() {
        if (QFile::exists(vx::io::ParallelPort::deviceFor(888))) QSKIP("this system has a parallel port");
        QVERIFY(vxtest::copyLanguages(dir.path()));
        vx::io::ParallelPort port;
        vx::io::setPort(&port);
        vx::setDialogs(&scripted);
        const struct {
            const char* langue;
            const char* mots;  // the language file's words around the device
        } cas[] = {{"0", "ouverture impossible"}, {"1", "cannot be opened"}, {"2", "no se puede abrir"}};
        for (const auto& c : cas) {
            // The language as the settings give it: the form reads them when it loads.
            QFile ini(dir.filePath(QStringLiteral("VORLIX.INI")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(QByteArray(vxtest::kSettings).replace("Langue=0", QByteArray("Langue=") + c.langue));
            ini.close();
            vx::resetForms();
            vx::frmconfig::install();
            vx::Charge_Configuration();
            QCOMPARE(vx::g().Langue, QString::fromLatin1(c.langue));
            vx::frmconfig::ConfigWindow w;
            vx::frmconfig::ConfigController& k = *vx::frmconfig::controller();
            k.montreFenetre = [&w](bool on) { w.setVisible(on); };
            k.show();
            auto* tester = w.findChild<QPushButton*>(QStringLiteral("Command3(2)"));
            auto* resultat = w.findChild<QLineEdit*>(QStringLiteral("Text10"));
            auto* raison = w.findChild<QLabel*>(QStringLiteral("Label_Port"));
            QVERIFY(tester && resultat && raison);
            QVERIFY(raison->text().isEmpty());
            const qsizetype messages = scripted.messages().size();
            QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
            QCOMPARE(vx::g().Port_LPT, 888);
            QTest::mouseClick(tester, Qt::LeftButton);
            QCOMPARE(resultat->text(), QStringLiteral("NOK"));
            const QString texte = raison->text();
            for (const QString& mot : {QStringLiteral("/dev/parport0"), QString::fromUtf8(c.mots),
                                       QString::fromLocal8Bit(std::strerror(ENOENT))})
                QVERIFY2(texte.contains(mot), qPrintable(texte + QStringLiteral(" / ") + mot));
            QCOMPARE(resultat->toolTip(), texte);
            // Seen whole, under the result.
            QVERIFY(raison->isVisible());
            QVERIFY(raison->heightForWidth(raison->width()) <= raison->height());
            QVERIFY(raison->geometry().top() >= resultat->geometry().bottom());
            // Nothing was written to the machine, and the test is told nowhere else.
            QVERIFY(!port.isOpen());
            QCOMPARE(scripted.messages().size(), messages);
            // Another port clears the result and its reason.
            QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("Option2")), Qt::LeftButton);
            QVERIFY(resultat->text().isEmpty() && raison->text().isEmpty() && resultat->toolTip().isEmpty());
            w.close();
        }
        vx::setDialogs(nullptr);
    }

    // The board "grbl (port série)": chosen in the board list, its serial
    // device typed, its test connects to the controller and shows the
    // banner and the state, or an alarm with "$X", or the system's reason.
    void grblBoardAndItsTest() {
        vx::setDialogs(&scripted);
        scripted.shown.clear();
        scripted.answers.clear();
        vx::frmconfig::ConfigWindow w;
        vx::frmconfig::ConfigController& k = *vx::frmconfig::controller();
        k.montreFenetre = [&w](bool on) { w.setVisible(on); };
        k.show();
        w.findChild<QTabWidget*>()->setCurrentIndex(1);
        auto* cartes = w.findChild<QComboBox*>(QStringLiteral("Combo2"));
        auto* ports = w.findChild<QComboBox*>(QStringLiteral("Combo_GrblPort"));
        auto* vitesses = w.findChild<QComboBox*>(QStringLiteral("Combo_GrblVitesse"));
        auto* tester = w.findChild<QPushButton*>(QStringLiteral("Command_Grbl"));
        auto* etat = w.findChild<QLabel*>(QStringLiteral("Label_GrblEtat"));
        QVERIFY(cartes && ports && vitesses && tester && etat);
        QCOMPARE(vitesses->currentText(), QStringLiteral("115200"));
        const int i = cartes->findData(QStringLiteral("GRBL"));
        QVERIFY(i >= 0);
        QCOMPARE(cartes->itemText(i), QStringLiteral("grbl (port série)"));
        cartes->setCurrentIndex(i);
        emit cartes->activated(i);
        QCOMPARE(vx::config().Carte, QStringLiteral("GRBL"));
        {
            vxt::GrblStandIn s;
            ports->setEditText(s.port());
            QCOMPARE(vx::config().Grbl_Port, s.port());
            QTest::mouseClick(tester, Qt::LeftButton);
            QVERIFY2(etat->text().startsWith(QStringLiteral("Grbl 1.1h")), qPrintable(etat->text()));
            QVERIFY(etat->text().contains(QStringLiteral("Idle")));
        }
        {
            vxt::GrblReglages reg;
            reg.alarmeAuDepart = true;
            vxt::GrblStandIn s(reg);
            ports->setEditText(s.port());
            QTest::mouseClick(tester, Qt::LeftButton);
            QVERIFY2(etat->text().contains(QStringLiteral("$X")), qPrintable(etat->text()));
        }
        {
            // The jog pads drive the controller: one jog of the typed
            // distance, the gauge where the controller ends.
            vxt::GrblStandIn s;
            ports->setEditText(s.port());
            for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, QStringLiteral("0"));
            auto* distance = w.findChild<QLineEdit*>(QStringLiteral("Text12"));
            QVERIFY(distance);
            distance->setText(QStringLiteral("12,5"));
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1(1)")), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([] { return !vx::drive::motion().running(); }, 10000));
            bool jog = false;
            for (const QByteArray& l : s.lignes()) jog = jog || l.startsWith("$J=G91 G21 X12.5 Y0 Z0 A0 F");
            QVERIFY2(jog, s.lignes().join('|').constData());
            QCOMPARE(vx::jauge().position(0).value_or(-1), 12.5);
            QVERIFY(!s.broche());
        }
        ports->setEditText(QStringLiteral("/dev/vorlix-no-such-tty"));
        QTest::mouseClick(tester, Qt::LeftButton);
        QVERIFY2(etat->text().contains(QStringLiteral("/dev/vorlix-no-such-tty")), qPrintable(etat->text()));
        // Closing asks to keep the changes; kept, the board, its port and
        // its speed are in the settings file.
        scripted.answers = {vx::answer::Yes};
        w.close();
        QCOMPARE(questions(), 1);
        const QByteArray ini = lit();
        QVERIFY2(ini.contains("Carte=GRBL"), ini.constData());
        QVERIFY2(ini.contains("Grbl_Port=/dev/vorlix-no-such-tty"), ini.constData());
        QVERIFY2(ini.contains("Grbl_Vitesse=115200"), ini.constData());
        vx::setDialogs(nullptr);
    }

private:
    QByteArray lit() const {
        QFile f(dir.filePath(QStringLiteral("VORLIX.INI")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int questions() const {
        int n = 0;
        for (const auto& m : scripted.shown) n += m.buttons == int(vx::Buttons::YesNoCancel) ? 1 : 0;
        return n;
    }
    QTemporaryDir dir;
    vx::io::FakeClock clock;
    vx::io::RecordingMachine machine{&clock};
    vx::ScriptedDialogs scripted;
};

QTEST_MAIN(ConfigWindowTest)
#include "window_test.moc"

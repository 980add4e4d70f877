// The block form's window over the main window: GO opens it with the main
// window hidden, its menu entries and buttons run the form, its layout keeps
// the views in proportion, and closing it brings the main window back with
// the wing as it was. Run offscreen and on a real X display (Xvfb).
#include "../program_folder.h"
#include "../run_cut.h"
#include "app/blocpilote.h"
#include "drive/course.h"
#include "core/config.h"
#include "core/jauge.h"
#include "core/pintables.h"
#include "drive/compteurs.h"
#include "drive/cutbuilder.h"
#include "drive/drivestate.h"
#include "drive/grbl.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"
#include "platform/safestate.h"
#include "app/helperloader.h"
#include "controls/numentry/kivra.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/block/bloc_forme.h"
#include "ui/block/affichage_bloc.h"
#include "ui/block/bloc_model.h"
#include "ui/block/bloc_vues.h"
#include "ui/block/blocwindow.h"
#include "ui/block/estim/estimwindow.h"
#include "ui/block/vue_graphique_bloc.h"
#include "ui/common/driveevents_ui.h"
#include "ui/common/vue3dwidget.h"
#include "ui/main/main_controller.h"
#include "ui/main/main_services.h"
#include "ui/main/mainwindow.h"
#include "view3d/viewer.h"

#include <QProgressBar>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QSignalSpy>
#include <QWindow>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

// Last: the pseudo-terminal headers define names the forms use.
#include "../../drive/grblstandin.h"

namespace {

using vxtest::programDir;
using vxtest::writeText;

QString profile(const char* title) {
    QString t = QString::fromLatin1(title) + QStringLiteral("\r\n");
    const int n = 20;
    auto y = [](double x) { return 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x); };
    for (int i = 0; i <= n; ++i) t += QString::asprintf("%.5f %.5f\r\n", 1.0 - double(i) / n, y(1.0 - double(i) / n));
    for (int i = 1; i <= n; ++i) t += QString::asprintf("%.5f %.5f\r\n", double(i) / n, -y(double(i) / n));
    return t;
}

vx::Control& bloc(const char* name) { return vx::bloc::blocForm()[QString::fromLatin1(name)]; }
vx::Control& mainC(const char* name) { return vx::form(QStringLiteral("Main"))[QString::fromLatin1(name)]; }

// A pilot that holds the run until the test ends it.
class PiloteTenu : public vx::PiloteBloc {
public:
    std::function<void()> fin;
    void decoupe(std::function<void()> f) override { fin = std::move(f); }
    bool moteursOn() override { return true; }
    void chauffe(int) override {}
    void stop() override { vx::g().Flag_Stop = 1; }
    void afficheProgression() override {}
    void supprimeFichiers() override {}
    void positionnerDepart(std::function<void()> f) override {
        if (f) f();
    }
};

// The recording port in place of the machine, on a fake clock, with the
// drive's safe state over it; all taken off when the test ends.
struct PortEnregistreur {
    vx::io::FakeClock horloge;
    vx::io::RecordingMachine machine{&horloge};
    PortEnregistreur() {
        machine.baseAddress = 888;
        vx::io::setClock(&horloge);
        vx::io::setPort(&machine);
        vx::io::setBoard(&machine);
        vx::drive::installeEtatSur();
    }
    ~PortEnregistreur() {
        vx::safety::setSafeStateRoutine(nullptr);
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
        vx::io::setClock(nullptr);
    }
    PortEnregistreur(const PortEnregistreur&) = delete;
    PortEnregistreur& operator=(const PortEnregistreur&) = delete;
};

// GO, then the form active with its cut tab in front, where the keyboard
// button stands; null when one of these fails.
vx::BlocWindow* ouvreSurLaDecoupe() {
    if (!vx::mainwin::MainController::instance()->Command4_Click()) return nullptr;
    vx::BlocWindow* b = vx::BlocWindow::instance();
    if (!b) return nullptr;
    qobject_cast<QTabWidget*>(b->widget(QStringLiteral("SSTab1")))->setCurrentIndex(1);
    b->activateWindow();
    return QTest::qWaitForWindowActive(b) ? b : nullptr;
}

// The step pulses of each axis (X1, X2, Y1, Y2) in a sequence of values of
// the port's data register: the rising edges of each axis's step bit.
std::array<int, 4> impulsions(const std::vector<int>& donnees) {
    const vx::Config_Machine& c = vx::config();
    const double pins[4] = {c.X1.Avance, c.X2.Avance, c.Y1.Avance, c.Y2.Avance};
    std::array<int, 4> n{};
    int avant = 0;
    for (int v : donnees) {
        const int montants = v & ~avant;
        for (std::size_t i = 0; i < 4; ++i)
            if (montants & vx::drive::bitDuPin(vx::drive::pins().Bits_Pas, pins[i])) ++n[i];
        avant = v;
    }
    return n;
}

} // namespace

class BlocWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        const QString dir = tmp.path();
        QVERIFY(vxtest::copyLanguages(dir));
        writeText(dir + QStringLiteral("/root.dat"), profile("ROOT"));
        writeText(dir + QStringLiteral("/tip.dat"), profile("TIP"));
        const QString project = dir + QStringLiteral("/wing.cvb");
        // The same wing with a dihedral of 3.
        writeText(dir + QStringLiteral("/wing3.cvb"),
                  QStringLiteral("[Aile]\r\nCorde Emplanture=220\r\nEpaisseur Emplanture=26\r\n"
                                 "Peau Emplanture=1\r\nPeau Saumon=1\r\nCorde Saumon=160\r\n"
                                 "Epaisseur Saumon=19\r\nEmplanture=%1\r\nSaumon=%2\r\nVrillage=0\r\n"
                                 "Diedre=3\r\nEnvergure=600\r\nAlign_User=20\r\n")
                      .arg(dir + QStringLiteral("/root.dat"), dir + QStringLiteral("/tip.dat")));
        writeText(project, QStringLiteral("[Aile]\r\nCorde Emplanture=220\r\nEpaisseur Emplanture=26\r\n"
                                          "Peau Emplanture=1\r\nPeau Saumon=1\r\nCorde Saumon=160\r\n"
                                          "Epaisseur Saumon=19\r\nEmplanture=%1\r\nSaumon=%2\r\nVrillage=0\r\n"
                                          "Diedre=0\r\nEnvergure=600\r\nAlign_User=20\r\n")
                               .arg(dir + QStringLiteral("/root.dat"), dir + QStringLiteral("/tip.dat")));
        QFile ini(programDir() + QStringLiteral("/VORLIX.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QString settings = QString::fromUtf8(ini.readAll());
        settings.replace(QRegularExpression(QStringLiteral("CVB=[^\\r\\n]*")), QStringLiteral("CVB=") + project);
        if (!settings.contains(QStringLiteral("CVB=")))
            settings += QStringLiteral("\r\n[Projet]\r\nCVB=") + project + QStringLiteral("\r\n");
        writeText(dir + QStringLiteral("/VORLIX.INI"), settings);
        writeText(dir + QStringLiteral("/MATERIAUX.RES"), QStringLiteral("Mousse;40;2;80;8;150;0;0;0;0;\r\n"));
        vx::folder::setProgram(dir);
        vx::g().Lib_Bits = vx::createHelperObject(nullptr, programDir());
        vx::mainwin::services().Kill_Process = [](int) {};
        vx::setDialogs(&dlg);
        vx::BlocWindow::registerForm();
        vx::EstimWindow::registerForm([](const std::function<void(double)>& progression) {
            progression(100);
            return std::optional<vx::drive::EstimationRun>(vx::drive::EstimationRun{1000, 1000, 0, {}});
        });
    }

    void init() {
        main = new vx::MainWindow;
        main->load();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(vx::rootChart().isVisible() && vx::tipChart().isVisible());
    }

    void cleanup() {
        // A test's own pilot lives on its stack: gone with a failed check too.
        vx::setPiloteBloc(nullptr);
        if (vx::BlocWindow* b = vx::BlocWindow::instance()) {
            bloc("Command4(1)").setExtra(QStringLiteral("BackColor"), vx::bloc::kFaceBouton);
            vx::g().Mode_Decoupe = 0;
            b->close();
        }
        QTest::qWait(20);
        delete main;
    }

    // GO opens the form over the models, the main window hidden; the quit
    // entry closes it, the main window comes back with its wing unchanged.
    void goOpensAndQuitCloses() {
        const QStringList avant = wing();
        auto* go = qobject_cast<QPushButton*>(main->widget(QStringLiteral("Command4")));
        QVERIFY(go && go->isEnabled());
        go->click();
        QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b.data()));
        QVERIFY(!main->isVisible());
        QVERIFY(vx::bloc::Charge());
        QCOMPARE(vx::bloc::Bloc().etat(), QStringLiteral("0"));
        QVERIFY(vx::g().Bloc_Ouvert.load());
        QCOMPARE(b->objectName(), QStringLiteral("BLOC"));
        for (const char* n : {"Frame3", "Picture3", "MSChart1", "MSChart2", "MSChart3", "SSTab1", "Command3", "Command9",
                              "Command4(0)", "Command4(1)", "Command6", "Command7", "Manuel", "PB_Chauffe", "Text14",
                              "Label32", "PB_Command", "I_degagement", "Frame_Materiaux"})
            QVERIFY2(b->widget(QString::fromLatin1(n)), n);
        b->action(QStringLiteral("IM_QUIT"))->trigger();
        QTest::qWait(20);
        QVERIFY(!b);
        QVERIFY(main->isVisible());
        QVERIFY(!vx::g().Bloc_Ouvert.load());
        QCOMPARE(wing(), avant);
    }

    // The close box is refused while the motors are on, and nothing changes.
    void closeRefusedWhileTheMotorsAreOn() {
        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
        QVERIFY(b);
        bloc("Command4(1)").setExtra(QStringLiteral("BackColor"), vx::bloc::kJaune);
        dlg.shown.clear();
        QVERIFY(!b->close());
        QVERIFY(b && b->isVisible());
        QVERIFY(vx::g().Bloc_Ouvert.load());
        // Said, with the way to end the run.
        QCOMPARE(dlg.messages().size(), 1);
        QVERIFY2(dlg.messages().first().contains(QStringLiteral("STOP")), qPrintable(dlg.messages().first()));
        bloc("Command4(1)").setExtra(QStringLiteral("BackColor"), vx::bloc::kFaceBouton);
        QVERIFY(b->close());
        QTest::qWait(20);
        QVERIFY(!b);
    }

    // The layout at the minimum size and in both enlarged arrangements.
    void layoutAtMinimumAndEnlarged() {
        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        vx::BlocWindow* b = vx::BlocWindow::instance();
        QVERIFY(b);
        b->resize(300, 200);
        QTest::qWait(20);
        QVERIFY(b->width() >= 11655 / 15 && b->height() >= 9960 / 15);
        QWidget* p3 = b->picture3();
        QWidget* c1 = b->chart(1);
        QWidget* frame = b->widget(QStringLiteral("Frame3"));
        const int hauteur = b->frameGeometry().height();
        QVERIFY(std::abs(frame->height() - int(std::lround(hauteur / 1.88101983))) <= 1);
        QVERIFY(c1->x() > p3->x() + p3->width() - 2);  // the chart right of the 3D view
        const int largeur3D = p3->width();
        b->action(QStringLiteral("IM_ENLARGE_2D"))->trigger();
        QVERIFY(b->action(QStringLiteral("IM_ENLARGE_2D"))->isChecked());
        QVERIFY(!p3->isVisible());
        QCOMPARE(c1->x(), p3->x());
        QVERIFY(std::abs(c1->width() - 2 * largeur3D) <= 2);
        b->action(QStringLiteral("IM_ENLARGE"))->trigger();
        QVERIFY(!b->action(QStringLiteral("IM_ENLARGE_2D"))->isChecked());
        QVERIFY(b->action(QStringLiteral("IM_ENLARGE"))->isChecked());
        QVERIFY(p3->isVisible());
        QVERIFY(std::abs(p3->width() - 2 * largeur3D) <= 2);
        QCOMPARE(b->action(QStringLiteral("IM_ENLARGE"))->text(), QString::fromUtf8("&Rétrécir"));
        b->action(QStringLiteral("IM_ENLARGE"))->trigger();
        QVERIFY(std::abs(p3->width() - largeur3D) <= 1);
    }

    // F2 twice: the keyboard jog on, then off; F12 twice: the gauge shown, then hidden.
    void f2AndF12Twice() {
        vx::BlocWindow* b = ouvreSurLaDecoupe();
        QVERIFY(b);
        b->action(QStringLiteral("IM_KEY"))->trigger();
        QTest::qWait(20);
        QCOMPARE(vx::bloc::Bloc().etat(), QStringLiteral("X"));
        QCOMPARE(bloc("Manuel").extra(QStringLiteral("BackColor")).toLongLong(), vx::bloc::kVertManuel);
        b->action(QStringLiteral("IM_KEY"))->trigger();
        QTest::qWait(20);
        QCOMPARE(vx::bloc::Bloc().etat(), QStringLiteral("0"));
        QCOMPARE(bloc("Manuel").extra(QStringLiteral("BackColor")).toLongLong(), vx::bloc::kFaceBouton);

        vx::Control& jauge = vx::form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
        const int avant = jauge.value();
        b->action(QStringLiteral("IM_Jauge0"))->trigger();
        QCOMPARE(jauge.value(), avant == 1 ? 0 : 1);
        b->action(QStringLiteral("IM_Jauge0"))->trigger();
        QCOMPARE(jauge.value() == 1, avant == 1);
    }

    // The 2D charts, the material panel and the 3D view stand in the window
    // and answer their controls.
    void viewsPanelAnd3DInTheWindow() {
        dlg.shown.clear();
        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        vx::BlocWindow* b = vx::BlocWindow::instance();
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b));
        for (int i = 1; i <= 3; ++i) QVERIFY(qobject_cast<vx::bloc::VueGraphiqueBloc*>(b->chart(i)));
        QVERIFY(qobject_cast<vx::ui::Vue3DWidget*>(b->picture3()));

        // The material lists of the form, filled while it shows.
        QCOMPARE(bloc("Visible").value(), 1);
        auto* combo2 = qobject_cast<QComboBox*>(b->widget(QStringLiteral("Combo2")));
        auto* combo3 = b->findChild<QComboBox*>(QStringLiteral("Combo3"));
        QVERIFY(combo2 && combo3);
        QCOMPARE(combo2->count(), 2);
        QCOMPARE(combo3->count(), 2);
        QVERIFY(b->panneauMateriaux()->isAncestorOf(combo3));
        QVERIFY(dlg.messages().isEmpty());

        // "Basc" brings the next chart forward; the zoom takes over its plot.
        const QString devant = vx::bloc::grapheDevant();
        qobject_cast<QPushButton*>(b->widget(QStringLiteral("Command8")))->click();
        QVERIFY(vx::bloc::grapheDevant() != devant);
        QWidget* frame = b->widget(QStringLiteral("Frame3"));
        QWidget* enTete = b->widget(vx::bloc::grapheDevant());
        for (int i = 1; i <= 3; ++i)
            if (b->chart(i) != enTete) QVERIFY(frame->children().indexOf(b->chart(i)) < frame->children().indexOf(enTete));
        vx::bloc::GraphiqueBloc* actif = vx::bloc::graphiqueBloc(vx::g().Graphique_Courant);
        QVERIFY(actif);
        qobject_cast<QPushButton*>(b->widget(QStringLiteral("Loupe(0)")))->click();
        QVERIFY(!actif->layoutAuto());

        // The 3D view renders the scene on request; "&Elargir 3D" sends it the
        // zoom move; a double click on it runs the entry again.
        QVERIFY(vx::v3d::etatVue3d().Vue3D_Camera > 0);
        QTRY_VERIFY(b->vue3D()->tours() >= 1);
        b->action(QStringLiteral("IM_ENLARGE"))->trigger();
        QVERIFY(b->action(QStringLiteral("IM_ENLARGE"))->isChecked());
        QCOMPARE(vx::v3d::etatVue3d().Vue3D_Souris_X, 249);
        QCOMPARE(vx::v3d::etatVue3d().Vue3D_Souris_Y, 139);
        QTest::mouseDClick(b->picture3(), Qt::LeftButton);
        QVERIFY(!bloc("IM_ENLARGE").checked());
        qobject_cast<QPushButton*>(b->widget(QStringLiteral("PB_3d")))->click();
        QCOMPARE(bloc("PB_3d").caption(), QStringLiteral("3D Off"));
        qobject_cast<QPushButton*>(b->widget(QStringLiteral("PB_3d")))->click();
        QCOMPARE(bloc("PB_3d").caption(), QStringLiteral("3D On"));
    }

    // "Estimations" shows ESTIM modally; once it closes the form copies the
    // main window's values again.
    void estimationsOpensModallyAndReactivates() {
        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        vx::BlocWindow* b = vx::BlocWindow::instance();
        QVERIFY(b);
        const QString avant = mainC("Text1").text();
        QString vu;
        bool modal = false;
        QTimer::singleShot(50, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m) return;
            vu = m->objectName();
            modal = m->isModal();
            mainC("Text1").setText(QStringLiteral("27"));
            m->close();
        });
        auto* estimations = qobject_cast<QPushButton*>(b->widget(QStringLiteral("Command6")));
        QVERIFY(estimations && estimations->isEnabled());
        estimations->click();
        QCOMPARE(vu, QStringLiteral("ESTIM"));
        QVERIFY(modal);
        QCOMPARE(bloc("Text7").text(), QStringLiteral("27"));
        mainC("Text1").setText(avant);
    }

    // The live display runs while a run goes on and stops with it.
    void liveDisplayFollowsTheRun() {
        PiloteTenu pilote;
        vx::setPiloteBloc(&pilote);
        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        vx::BlocWindow* b = vx::BlocWindow::instance();
        QVERIFY(b && b->affichageDirect());
        QVERIFY(!b->affichageDirect()->actif());
        qobject_cast<QPushButton*>(b->widget(QStringLiteral("Command9")))->click();
        QVERIFY(pilote.fin);
        QVERIFY(b->affichageDirect()->actif());
        QTRY_VERIFY(b->affichageDirect()->rafraichissements() >= 2);
        // Before any run line (the positioning), the time runs already and
        // says it is a simulation's: the run started 30 s ago here.
        auto* temps = qobject_cast<QLabel*>(b->widget(QStringLiteral("Label32")));
        QVERIFY(temps);
        // No motion runs here, so the time stands at the end of the last
        // motion when one ended since the start (an earlier test's): the
        // start is put 30 s before whichever of the two the time shows.
        const QTime fin = vx::drive::finDernierMouvement();
        vx::g().Debut_Decoupe = (fin.isValid() ? fin : QTime::currentTime()).addSecs(-30);
        QTRY_VERIFY2(temps->text().startsWith(QStringLiteral("Simulation 00:00:3")), qPrintable(temps->text()));
        // The verdict on the machine's travel, looked at again meanwhile
        // (a value typed, the gauge moved), leaves the run's time as it was.
        vx::bloc::Maj_Verdict_Course();
        QTest::qWait(2 * vx::drive::AffichageDecoupe::kPeriodeMs);
        QVERIFY2(temps->text().startsWith(QStringLiteral("Simulation 00:00:3")), qPrintable(temps->text()));
        // The bar shows the phase the run gives it before its percentage,
        // and its percentage alone once the words are taken off.
        auto* barre = qobject_cast<QProgressBar*>(b->widget(QStringLiteral("ProgressBar1")));
        QVERIFY(barre);
        bloc("ProgressBar1").setCaption(QStringLiteral("Simulation : Positionnement Hauteur"));
        QVERIFY2(barre->text().startsWith(QStringLiteral("Simulation : Positionnement Hauteur")), qPrintable(barre->text()));
        QVERIFY(barre->text().endsWith(u'%'));
        bloc("ProgressBar1").setCaption(QString());
        QVERIFY2(!barre->text().contains(QStringLiteral("Simulation")), qPrintable(barre->text()));
        pilote.fin();
        QVERIFY(!b->affichageDirect()->actif());
        QCOMPARE(vx::g().Mode_Decoupe, 0);
        // The time left beside the estimate is still said to be a simulation's.
        QVERIFY2(temps->text().startsWith(QStringLiteral("Simulation 00:00:")), qPrintable(temps->text()));
        vx::setPiloteBloc(nullptr);
    }

    // A whole cut from the block form, as a user runs it: GO, "Découper",
    // the pre-cut box with no pre-heat, then "Découpe assistée" from the
    // origin and "Découpe Libre" from 20;20;20;20, each to its last step on
    // the recording port. Each sends the steps, axis by axis, that run-cut
    // sends for the same job; root and tip being the same section, both
    // sides move alike; the gauge ends where the wire is.
    void aWholeCutFromTheFormAssistedThenFree() {
        const QString dir = tmp.path();
        writeText(dir + QStringLiteral("/petit.cvb"),
                  QStringLiteral("[Aile]\r\nCorde Emplanture=40\r\nEpaisseur Emplanture=5\r\nCorde Saumon=40\r\n"
                                 "Epaisseur Saumon=5\r\nEmplanture=%1\r\nSaumon=%1\r\nVrillage=0\r\n"
                                 "Diedre=0\r\nEnvergure=200\r\nAlign_User=0\r\n")
                      .arg(dir + QStringLiteral("/root.dat")));
        dlg.files.push_back(dir + QStringLiteral("/petit.cvb"));
        vx::mainwin::MainController::instance()->MN_Open_Click();
        QCOMPARE(mainC("Text2").text(), QStringLiteral("40"));

        // The recording port in place of the machine; the motions inline on
        // a fake clock.
        vx::Globals& G = vx::g();
        G.Port_LPT = 888;
        G.Mode_USB = 0;
        PortEnregistreur port;
        port.horloge.tickNs = 1000;
        vx::io::RecordingMachine& machine = port.machine;
        vx::drive::mouvementsEnLigne(true);
        vx::setPiloteBloc(nullptr);
        // The drive's reports reach the windows, as in the program.
        vx::installeDriveEventsUi();
        // The gauge follows the steps, as in the program.
        const auto avantJauge = vx::drive::hooks().countStep;
        vx::drive::installeJauge();
        const auto maj = vx::drive::hooks().countStep;
        struct Retour {
            std::function<void(const QString&)> maj;
            ~Retour() {
                vx::drive::hooks().countStep = maj;
                vx::drive::mouvementsEnLigne(false);
            }
        } retour{avantJauge};
        // Y1 and Y2 of each step line as the gauge counts them.
        QStringList lignesY;
        vx::drive::hooks().countStep = [&](const QString& l) {
            if (maj) maj(l);
            if (l.contains(QLatin1String("Y1")) || l.contains(QLatin1String("Y2"))) lignesY << l;
        };

        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b.data()));

        for (const bool libre : {false, true}) {
            const char* depart = libre ? "20" : "0";
            for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, QString::fromLatin1(depart));
            mainC("PB_Chauffe").setValue(1);
            dlg.shown.clear();
            machine.writes.clear();
            lignesY.clear();
            bool vue = false;
            QTimer::singleShot(50, [&] {
                QWidget* m = QApplication::activeModalWidget();
                if (!m || m->objectName() != QLatin1String("WARN_DECOUPE")) return;
                vue = true;
                auto* prechauffe = m->findChild<QLineEdit*>();
                if (prechauffe) {
                    prechauffe->selectAll();
                    QTest::keyClicks(prechauffe, QStringLiteral("0"));
                }
                auto* go = m->findChild<QPushButton*>(libre ? QStringLiteral("Command4(1)") : QStringLiteral("Command4(0)"));
                if (go) go->click();
            });
            qobject_cast<QPushButton*>(b->widget(QStringLiteral("Command3")))->click();
            QVERIFY(vue);
            QTRY_VERIFY(bloc("Command9").enabled());
            QTest::qWait(50);
            QVERIFY2(dlg.messages().isEmpty(), qPrintable(dlg.messages().join(u'|')));

            // The heat buttons are off again, on the form and on the main window.
            QTRY_COMPARE(bloc("PB_Chauffe").value(), 0);
            QTRY_COMPARE(mainC("PB_Chauffe").value(), 0);
            std::vector<int> donnees;
            for (const auto& w : machine.writes)
                if (w.reg == vx::io::RecordingMachine::Reg::Data) donnees.push_back(w.value);
            const std::array<int, 4> fenetre = impulsions(donnees);
            QVERIFY(fenetre[0] > 1000);
            // Heat and motors off at the end.
            const int c = machine.reg(2);
            QVERIFY(!((c >> vx::io::bitEquiv(vx::config().Pin_Chauffe)) & 1));
            QVERIFY((c >> vx::io::bitEquiv(vx::config().Pin_Moteur)) & 1);

            // The same job through run-cut, from the same place.
            QStringList options{QStringLiteral("--heat"), QStringLiteral("50"), QStringLiteral("--preheat"), QStringLiteral("0")};
            if (libre) options << QStringLiteral("--free");
            const QString sortie = vxtest::runCutOfTheForm(dir, QLatin1String(depart), options);
            QVERIFY(!sortie.isEmpty());
            std::vector<int> donneesSonde;
            static const QRegularExpression ecriture(QStringLiteral("^t=[^;]*;reg=data;value=(\\d+)$"),
                                                     QRegularExpression::MultilineOption);
            for (auto it = ecriture.globalMatch(sortie); it.hasNext();) donneesSonde.push_back(it.next().captured(1).toInt());
            const std::array<int, 4> sondee = impulsions(donneesSonde);
            QVERIFY2(fenetre == sondee, qPrintable(QStringLiteral("window %1;%2;%3;%4, run-cut %5;%6;%7;%8")
                                                       .arg(fenetre[0]).arg(fenetre[1]).arg(fenetre[2]).arg(fenetre[3])
                                                       .arg(sondee[0]).arg(sondee[1]).arg(sondee[2]).arg(sondee[3])));
            QVERIFY2(sortie.contains(QStringLiteral("travel=ok")), qPrintable(sortie.right(400)));

            // Root and tip are one section: Y2 steps as Y1 does, line by line.
            int pareils = 0;
            for (const QString& l : lignesY) {
                const bool y1 = l.contains(QLatin1String("Y1")), y2 = l.contains(QLatin1String("Y2"));
                if (!y1 || !y2) continue;
                QCOMPARE(l.contains(QLatin1String("Y1M")), l.contains(QLatin1String("Y2M")));
                ++pareils;
            }
            QVERIFY(pareils > 100);
            // The gauge shows where the wire is: what run-cut ends with.
            const QRegularExpression jauge(QStringLiteral("^gauge=(.*)$"), QRegularExpression::MultilineOption);
            const QString attendu = jauge.match(sortie).captured(1);
            QStringList vu;
            for (int i = 0; i < 4; ++i) vu << vx::jauge().texte(i);
            QCOMPARE(vu.join(u';'), attendu);
            if (!libre) QCOMPARE(attendu, QStringLiteral("0,0000;0,0000;0,0000;0,0000"));
        }
        b->close();
    }

    // "Exporter G-code…" of the pre-cut box, as a user meets it: GO,
    // "Découper", the pre-cut box with no pre-heat, the export (assisted)
    // to a name without an extension, then "Retour": the file is written
    // with ".gcode", it is the file gcode-export writes for the same job
    // from the same place, and nothing moved. The menu's entry to a folder
    // that does not exist says which file failed and writes nothing.
    void gcodeFromThePreCutBoxAndTheMenu() {
        const QString dir = tmp.path();
        writeText(dir + QStringLiteral("/petitg.cvb"),
                  QStringLiteral("[Aile]\r\nCorde Emplanture=40\r\nEpaisseur Emplanture=5\r\nCorde Saumon=40\r\n"
                                 "Epaisseur Saumon=5\r\nEmplanture=%1\r\nSaumon=%1\r\nVrillage=0\r\n"
                                 "Diedre=0\r\nEnvergure=200\r\nAlign_User=0\r\n")
                      .arg(dir + QStringLiteral("/root.dat")));
        dlg.files.push_back(dir + QStringLiteral("/petitg.cvb"));
        vx::mainwin::MainController::instance()->MN_Open_Click();
        QCOMPARE(mainC("Text2").text(), QStringLiteral("40"));
        vx::setPiloteBloc(nullptr);
        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b.data()));
        for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, QStringLiteral("0"));
        mainC("PB_Chauffe").setValue(1);
        // The feed and heat that gcode-export has by default.
        vx::drive::reglage().HScroll1 = 5;
        vx::drive::reglage().Indice = 50;
        dlg.shown.clear();
        dlg.answers.clear();
        dlg.answers.push_back(vx::answer::Yes);  // the assisted cut
        dlg.files.push_back(dir + QStringLiteral("/sortie"));
        bool vue = false;
        QTimer::singleShot(50, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m->objectName() != QLatin1String("WARN_DECOUPE")) return;
            vue = true;
            if (auto* prechauffe = m->findChild<QLineEdit*>()) {
                prechauffe->selectAll();
                QTest::keyClicks(prechauffe, QStringLiteral("0"));
            }
            auto* exporte = m->findChild<QPushButton*>(QStringLiteral("Command8"));
            if (exporte && exporte->isVisible()) exporte->click();
            // The box stays open for the cut or the way back.
            if (auto* retour = m->findChild<QPushButton*>(QStringLiteral("Command7")); retour && m->isVisible())
                retour->click();
        });
        qobject_cast<QPushButton*>(b->widget(QStringLiteral("Command3")))->click();
        QVERIFY(vue);
        QTRY_VERIFY(bloc("Command9").enabled());
        const QString fichier = dir + QStringLiteral("/sortie.gcode");
        QVERIFY2(QFileInfo::exists(fichier), qPrintable(dlg.messages().join(u'|')));
        bool dialogue = false;
        for (const auto& s : dlg.shown)
            if (s.kind == QLatin1String("save")) {
                dialogue = true;
                QVERIFY2(s.filters.contains(QLatin1String("*.gcode *.nc *.ngc")), qPrintable(s.filters));
                QVERIFY2(s.folder.endsWith(QLatin1String("petitg.gcode")), qPrintable(s.folder));
            }
        QVERIFY(dialogue);
        QVERIFY2(dlg.messages().last().contains(QLatin1String("sortie.gcode")), qPrintable(dlg.messages().join(u'|')));
        // Nothing moved: the gauge is where it was.
        for (int i = 0; i < 4; ++i) QCOMPARE(vx::jauge().pas(i), std::int64_t(0));

        // The same job through gcode-export.
        vxtest::writeCutJob(vx::travailBloc(), dir);
        QProcess sonde;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("LD_PRELOAD"));
        sonde.setProcessEnvironment(env);
        const QString sondeFichier = dir + QStringLiteral("/sonde.gcode");
        sonde.start(programDir() + QStringLiteral("/vorlix-probe"),
                    {QStringLiteral("gcode-export"), dir, dir + QStringLiteral("/job.job"), sondeFichier,
                     QStringLiteral("--gauge"), QStringLiteral("0;0;0;0"), QStringLiteral("--preheat"), QStringLiteral("0")});
        QVERIFY(sonde.waitForFinished(120000));
        QVERIFY2(sonde.exitCode() == 0, sonde.readAllStandardOutput().constData());
        auto lignes = [](const QString& chemin) {
            QFile f(chemin);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n') : QStringList();
        };
        QStringList fenetre = lignes(fichier), probe = lignes(sondeFichier);
        QVERIFY(fenetre.size() > 20);
        QVERIFY(fenetre.contains(QStringLiteral("(cut)")));
        // Only the project's name differs.
        fenetre.removeFirst();
        probe.removeFirst();
        QCOMPARE(fenetre, probe);

        // The menu's entry, to a folder that does not exist.
        dlg.shown.clear();
        dlg.answers.push_back(vx::answer::Yes);
        const QString manque = dir + QStringLiteral("/absent/x.nc");
        dlg.files.push_back(manque);
        QAction* entree = b->action(QStringLiteral("IM_GCODE"));
        QVERIFY(entree);
        entree->trigger();
        QVERIFY(!QFileInfo::exists(manque));
        QVERIFY2(dlg.messages().last().contains(QLatin1String("x.nc")), qPrintable(dlg.messages().join(u'|')));
        b->close();
    }

    // A dihedral other than 0 reaches the block form as it stands; the
    // window's close box closes the form alone (the main window was hidden),
    // and the main window keeps the dihedral. Every way of closing runs the
    // same path.
    void closeBoxKeepsTheDihedralAndTheProgram() {
        dlg.files.push_back(tmp.path() + QStringLiteral("/wing3.cvb"));
        vx::mainwin::MainController::instance()->MN_Open_Click();
        QCOMPARE(mainC("Text27").text(), QStringLiteral("3"));
        QSignalSpy fin(qApp, &QGuiApplication::lastWindowClosed);
        for (const char* chemin : {"closeBox", "IM_QUIT", "Command7"}) {
            qobject_cast<QPushButton*>(main->widget(QStringLiteral("Command4")))->click();
            QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
            QVERIFY(b);
            QVERIFY(QTest::qWaitForWindowExposed(b.data()));
            QVERIFY(!main->isVisible());
            QCOMPARE(bloc("Text17").text(), QStringLiteral("3"));
            auto* diedre = b->findChild<kivra::UserControl1*>(QStringLiteral("Text17"));
            QVERIFY(diedre);
            QCOMPARE(diedre->Text(), QStringLiteral("3"));
            // The window's own close goes through the window system's close
            // event, as the close box and Alt+F4 do.
            if (QLatin1String(chemin) == QLatin1String("closeBox"))
                b->windowHandle()->close();
            else if (QLatin1String(chemin) == QLatin1String("IM_QUIT"))
                b->action(QStringLiteral("IM_QUIT"))->trigger();
            else
                qobject_cast<QPushButton*>(b->widget(QStringLiteral("Command7")))->click();
            QTRY_VERIFY2(!b, chemin);
            QVERIFY2(main->isVisible(), chemin);
            QCOMPARE(fin.count(), 0);
            QVERIFY(!vx::g().Bloc_Ouvert.load());
            QCOMPARE(mainC("Text27").text(), QStringLiteral("3"));
            QCOMPARE(vx::g().Diedre_Aile, 3.0);
        }
    }

    // The placement boxes typed key by key in the real window: while the
    // keys come each box shows them as typed and the form keeps its values;
    // the box's rule (its clamp, its fit check) runs once when the entry
    // ends, at Enter or when the focus leaves; closing the form while a box
    // is being typed takes the typed value into section "Bloc".
    void placementBoxesTypedKeyByKey() {
        // The settings as they were, for the tests that follow.
        const QString chemin = tmp.path() + QStringLiteral("/VORLIX.INI");
        QFile avantIni(chemin);
        QVERIFY(avantIni.open(QIODevice::ReadOnly));
        const QByteArray reglages = avantIni.readAll();
        avantIni.close();
        const vx::Bloc_Defauts defauts = vx::blocDefauts();
        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
        QVERIFY(b);
        b->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.data()));
        struct Cas {
            const char* box;
            const char* keys;
            bool enter;             // else the focus leaves for another control
            const char* settled;
        };
        // In this order on the machine of the shipped settings (800 x 300 x
        // 500): the block made 400 long first, so that the wing can move in it.
        const Cas cas[] = {
            {"Text11", "400", false, "400"},
            {"Text18", "60", false, "60"},
            {"Text18", "45", true, "45"},
            {"Text26", "30", false, "30"},   // the wing moves up with the block: 55
            {"Text8", "60", true, "60"},
            {"Text12", "40", false, "40"},   // the wing moves along with the block: 90
            {"Text1", "150", false, "150"},
            {"Text5", "150", false, "150"},
            {"zFleche", "30", true, "30"},
            {"Text17", "1,5", false, "1,5"},
        };
        QWidget* ailleurs = b->widget(QStringLiteral("Combo1"));
        QVERIFY(ailleurs);
        for (const Cas& c : cas) {
            const QString name = QString::fromLatin1(c.box);
            QWidget* w = b->widget(name);
            QVERIFY2(w, c.box);
            auto* e = qobject_cast<QLineEdit*>(w);
            if (!e) e = w->findChild<QLineEdit*>(QStringLiteral("Kivra_Text1"));
            QVERIFY2(e, c.box);
            const QString avant = bloc(c.box).text();
            const vx::Bloc_Defauts valeurs = vx::blocDefauts();
            e->setFocus(Qt::TabFocusReason);   // entered by Tab: the whole text selected
            QVERIFY2(e->hasFocus(), c.box);
            e->selectAll();
            QString tape;
            for (const QChar ch : QString::fromLatin1(c.keys)) {
                QTest::keyClicks(e, QString(ch));
                tape += ch;
                QCOMPARE(e->text(), tape);
                QCOMPARE(bloc(c.box).text(), avant);
                QCOMPARE(vx::blocDefauts().Marge_Haute, valeurs.Marge_Haute);
                QCOMPARE(vx::blocDefauts().Marge_a_Vide, valeurs.Marge_a_Vide);
                QCOMPARE(vx::blocDefauts().Bloc_Hauteur, valeurs.Bloc_Hauteur);
            }
            if (c.enter) QTest::keyClick(e, Qt::Key_Return);
            else ailleurs->setFocus(Qt::TabFocusReason);
            QCOMPARE(bloc(c.box).text(), QString::fromLatin1(c.settled));
            QCOMPARE(e->text(), QString::fromLatin1(c.settled));
        }
        QCOMPARE(bloc("Text18").text(), QStringLiteral("55"));
        QCOMPARE(vx::blocDefauts().Marge_Haute, 55.0);
        QCOMPARE(vx::blocDefauts().Bloc_Longueur, 400.0);
        QCOMPARE(vx::blocDefauts().Bloc_Hauteur, 150.0);
        QCOMPARE(vx::g().Fleche_Aile, 30.0);
        QCOMPARE(mainC("zFleche").text(), QStringLiteral("30"));
        QCOMPARE(mainC("Text27").text(), QStringLiteral("1,5"));

        // Typed, then the form closed by its menu without leaving the box:
        // the typed value is taken, checked, and written.
        QWidget* w = b->widget(QStringLiteral("Text18"));
        auto* e = w->findChild<QLineEdit*>(QStringLiteral("Kivra_Text1"));
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("70"));
        QCOMPARE(bloc("Text18").text(), QStringLiteral("55"));
        b->action(QStringLiteral("IM_QUIT"))->trigger();
        QTRY_VERIFY(!b);
        QCOMPARE(vx::blocDefauts().Marge_Haute, 70.0);
        QFile ini(tmp.path() + QStringLiteral("/VORLIX.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(ini.readAll());
        QVERIFY2(texte.contains(QStringLiteral("Marge Haute=70")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("Marge Basse=30")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("Marge Gauche=150")), qPrintable(texte));
        ini.close();
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(reglages);
        vx::blocDefauts() = defauts;
    }

    // The form says, from its opening and after each change of the
    // placement, whether the cut it would launch stays on the machine, the
    // same verdict the cut gives before its first step: with a dihedral of 3
    // the tip's bottom line leaves the machine when the wing sits low in the
    // block, and comes back on it when the wing is raised.
    void theFormSaysWhetherTheCutStaysOnTheMachine() {
        dlg.files.push_back(tmp.path() + QStringLiteral("/wing3.cvb"));
        vx::mainwin::MainController::instance()->MN_Open_Click();
        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b.data()));
        auto* ligne = qobject_cast<QLabel*>(b->widget(QStringLiteral("LabelCourse")));
        QVERIFY(ligne);
        auto verdict = [] { return vx::drive::texteLigneVerdict(vx::verdictBloc()); };
        // On the cut's tab, in the status line's place while no run shows there.
        QTRY_VERIFY(!ligne->isHidden());
        QCOMPARE(ligne->text(), verdict());
        QVERIFY(!ligne->text().isEmpty());

        b->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.data()));
        auto* e = b->widget(QStringLiteral("Text18"))->findChild<QLineEdit*>(QStringLiteral("Kivra_Text1"));
        QVERIFY(e);
        QSet<bool> refus;
        for (const char* offset : {"0", "80", "5"}) {
            e->setFocus(Qt::TabFocusReason);
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(offset));
            QTest::keyClick(e, Qt::Key_Return);
            const QString attendu = verdict();
            QTRY_COMPARE(ligne->text(), attendu);
            const bool r = bloc("LabelCourse").extra(QStringLiteral("Refus")).toBool();
            refus.insert(r);
            QCOMPARE(ligne->styleSheet().contains(QStringLiteral("200, 0, 0")), r);
        }
        QCOMPARE(refus.size(), 2);
        b->close();
    }

    // The pre-cut box shows exactly one of its two clearance texts, and Esc
    // is its "Retour": the box closes, nothing starts, the form stays.
    void preCutBoxShowsOneClearanceAndEscReturns() {
        QSignalSpy fin(qApp, &QGuiApplication::lastWindowClosed);
        QVERIFY(vx::mainwin::MainController::instance()->Command4_Click());
        QPointer<vx::BlocWindow> b = vx::BlocWindow::instance();
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b.data()));
        PiloteTenu pilote;
        vx::setPiloteBloc(&pilote);
        for (int degagement : {0, 1, 2}) {
            bloc("I_degagement").setListIndex(degagement);
            dlg.answers.push_back(vx::answer::Yes);  // go on without heat
            QStringList montres;
            bool vue = false;
            QTimer::singleShot(50, [&] {
                QWidget* m = QApplication::activeModalWidget();
                if (!m || m->objectName() != QLatin1String("WARN_DECOUPE")) return;
                vue = true;
                for (const char* n : {"Label1(4)", "Label1(5)"})
                    if (QWidget* l = m->findChild<QWidget*>(QString::fromLatin1(n)); l && l->isVisible())
                        montres << QString::fromLatin1(n);
                QTest::keyClick(m, Qt::Key_Escape);
                // The travel verdict, due since the clearance changed, is
                // looked at before the box's loop has ended.
                vx::bloc::Maj_Verdict_Course();
            });
            qobject_cast<QPushButton*>(b->widget(QStringLiteral("Command3")))->click();
            QVERIFY(vue);
            QCOMPARE(montres, QStringList{degagement == 1 ? QStringLiteral("Label1(4)") : QStringLiteral("Label1(5)")});
            QVERIFY(!pilote.fin);  // nothing started
            QCOMPARE(vx::g().Flag_Stop.load(), 1);
            QVERIFY(bloc("Command9").enabled());
            QVERIFY(b && b->isVisible());
            // "Estimations" keeps its place in the row.
            QVERIFY(!b->widget(QStringLiteral("Command6"))->isHidden());
        }
        // No to the question on a cold wire: nothing starts, the row whole.
        dlg.answers.push_back(vx::answer::No);
        qobject_cast<QPushButton*>(b->widget(QStringLiteral("Command3")))->click();
        QVERIFY(!pilote.fin);
        QVERIFY(!b->widget(QStringLiteral("Command6"))->isHidden());
        QCOMPARE(fin.count(), 0);
        vx::setPiloteBloc(nullptr);
    }


    // With the board "grbl (port série)", a key of the keyboard jog held on
    // the block form is one jog of the controller (its repeats are no new
    // presses), cancelled when the key is let go; the gauge stands where
    // the controller stopped, both sides together as the jog had them. (Last:
    // the run times of the tests before take the end of the last motion.)
    void grblHeldKeyIsOneJogUntilLetGo() {
        vx::BlocWindow* b = ouvreSurLaDecoupe();
        QVERIFY(b);

        const PortEnregistreur port;
        vx::drive::installeJauge();
        vx::Config_Machine& c = vx::config();
        const vx::Config_Machine avant = c;
        struct Retour {
            vx::Config_Machine avant;
            ~Retour() {
                vx::drive::motion().waitIdle(5000);
                vx::config() = avant;
            }
        } retour{avant};
        vxt::GrblStandIn s({.jogMmParS = 50});
        c.Carte = QStringLiteral("GRBL");
        c.Grbl_Port = s.port();
        c.Gcode_Axes = QStringLiteral("XYZA");
        for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, QStringLiteral("0"));

        b->action(QStringLiteral("IM_KEY"))->trigger();
        QTest::qWait(20);
        QWidget* manuel = b->widget(QStringLiteral("Manuel"));
        QVERIFY(manuel && manuel->hasFocus());
        QTest::keyPress(manuel, Qt::Key_Right);
        QVERIFY(QTest::qWaitFor([&] { return s.lignes().size() >= 2; }, 5000));
        QKeyEvent repete(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(manuel, &repete);
        QTest::qWait(300);
        QVERIFY(vx::drive::motion().running());
        QTest::keyRelease(manuel, Qt::Key_Right);
        QVERIFY(QTest::qWaitFor([] { return !vx::drive::motion().running(); }, 5000));
        QTest::qWait(20);
        QVERIFY(s.tempsReel().contains(char(0x85)));
        int jogs = 0;
        for (const QByteArray& l : s.lignes()) jogs += l.startsWith("$J=") ? 1 : 0;
        QCOMPARE(jogs, 1);
        const double x1 = vx::jauge().position(0).value_or(-1);
        QVERIFY2(x1 > 5 && x1 < 90, qPrintable(QString::number(x1)));
        QCOMPARE(vx::jauge().position(1).value_or(-1), x1);
        QVERIFY(!s.broche());
        b->action(QStringLiteral("IM_KEY"))->trigger();
        QTest::qWait(20);
    }

private:
    QStringList wing() {
        return {mainC("Text2").text(), mainC("Text1").text(), mainC("Text3").text(), mainC("Text4").text()};
    }

    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    vx::MainWindow* main = nullptr;
};

QTEST_MAIN(BlocWindowTest)
#include "window_test.moc"

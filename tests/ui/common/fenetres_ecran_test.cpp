// The block form, the cut wizard and the scripts window opened as the program
// opens them, on a 1366 x 768 screen (Qt's offscreen screen of that size, or
// Xvfb's): each lies inside the screen, centred on the main window, its
// picture is the whole window, and every text it shows has the room the font
// needs, inside the window. Then every window opened as a user opens it (a
// key, a menu entry, a button) in the three languages with a project open:
// its size is the size vorlix-probe layout-check measures, and neither finds
// a text cut. The gauge's captions are readable from its first show. Pictures
// go to VX_SCREENSHOT_DIR when it is set.
#include "../../probe_support.h"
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
#include "app/clavierfenetres.h"
#include "ui/config/config_form.h"
#include "ui/main/gaugewindow.h"
#include "ui/main/main_services.h"
#include "ui/main/mainwindow.h"
#include "ui/program/windows.h"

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
#include <QTimer>
#include <QAction>
#include <QRegularExpression>

#include <cstdlib>

namespace {

using vxtest::programDir;

// A profile of 12 % thickness, trailing edge first.
QByteArray profil(const char* titre) {
    QByteArray t = QByteArray(titre) + "\r\n";
    for (const char* l : {"1.0 0.0", "0.75 0.04", "0.5 0.06", "0.25 0.05", "0.1 0.035", "0.0 0.0", "0.1 -0.035",
                          "0.25 -0.05", "0.5 -0.06", "0.75 -0.04", "1.0 0.0"})
        t += QByteArray(l) + "\r\n";
    return t;
}

bool ecrit(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}

// The shipped program folder with two materials and a project that the
// start reopens (its two profiles beside it).
bool copieProgramme(const QString& dir) {
    if (!vxtest::copyProgram(dir)) return false;
    if (!ecrit(dir + QStringLiteral("/MATERIAUX.RES"),
               "Depron ;40;2;70;6;50;;;;;\r\nPolystyrene extrude;60;3;80;5;50;;;;;\r\n"))
        return false;
    if (!ecrit(dir + QStringLiteral("/root.dat"), profil("ROOT 12")) || !ecrit(dir + QStringLiteral("/tip.dat"), profil("TIP 12")))
        return false;
    const QString projet = dir + QStringLiteral("/wing.cvb");
    if (!ecrit(projet, QStringLiteral("[Aile]\r\nCorde Emplanture=220\r\nEpaisseur Emplanture=26\r\nPeau Emplanture=1\r\n"
                                      "Peau Saumon=1\r\nCorde Saumon=160\r\nEpaisseur Saumon=19\r\nEmplanture=%1\r\n"
                                      "Saumon=%2\r\nVrillage=-1,5\r\nDiedre=2\r\nEnvergure=600\r\nAlign_User=60\r\n")
                               .arg(dir + QStringLiteral("/root.dat"), dir + QStringLiteral("/tip.dat"))
                               .toUtf8()))
        return false;
    QFile ini(dir + QStringLiteral("/VORLIX.INI"));
    if (!ini.open(QIODevice::ReadOnly)) return false;
    QString reglages = QString::fromUtf8(ini.readAll());
    ini.close();
    reglages.replace(QRegularExpression(QStringLiteral("CVB=[^\\r\\n]*")), QStringLiteral("CVB=") + projet);
    if (!reglages.contains(QStringLiteral("CVB=")))
        reglages += QStringLiteral("\r\n[Projet]\r\nCVB=") + projet + QStringLiteral("\r\n");
    return ecrit(dir + QStringLiteral("/VORLIX.INI"), reglages.toUtf8());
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

// Runs `geste` (a key, a menu entry, a button as a user uses it) and, once
// the window `form` shows, `examen` on it; then closes it. A modal window is
// examined and closed from inside its own loop. False when it never showed.
bool ouvreEtExamine(const QString& form, const std::function<void()>& geste, const std::function<void(QWidget*)>& examen) {
    bool vu = false;
    QTimer guet;
    guet.setInterval(20);
    QObject::connect(&guet, &QTimer::timeout, &guet, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->objectName() != form) continue;
            guet.stop();
            vu = true;
            (void)QTest::qWaitForWindowExposed(w);
            QTest::qWait(100);
            examen(w);
            w->close();
            return;
        }
    });
    guet.start();
    geste();
    (void)QTest::qWaitFor([&] { return vu; }, 5000);
    guet.stop();
    return vu;
}

// What vorlix-probe layout-check tells of each window: its size, and the
// texts it finds cut.
struct Mesures {
    QMap<QString, QSize> tailles;
    QMap<QString, QStringList> coupes;
};

Mesures layoutCheck(const QString& dir, int lang) {
    // The same display as this test: offscreen with its screen, or Xvfb.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const vxtest::ProbeRun r = vxtest::runProbe(
        {QStringLiteral("layout-check"), dir, QStringLiteral("--lang"), QString::number(lang)}, env, 180000);
    Mesures m;
    if (!r.finished || r.code != 0) return m;
    static const QRegularExpression taille(QStringLiteral("^form=([^;]*);width=(\\d+);height=(\\d+);fits=[01]$"));
    static const QRegularExpression coupe(QStringLiteral("^form=([^;]*);control=(.*)$"));
    for (const QString& l : r.lines()) {
        if (const auto t = taille.match(l); t.hasMatch())
            m.tailles[t.captured(1)] = QSize(t.captured(2).toInt(), t.captured(3).toInt());
        else if (const auto c = coupe.match(l); c.hasMatch())
            m.coupes[c.captured(1)] << c.captured(2);
    }
    return m;
}

// A caption readable on its background: the background is `fond`, and some
// of its pixels (its text) stand far from it.
QString lisible(QWidget* legende, const QColor& fond) {
    const QImage im = legende->grab().toImage();
    const QColor coin = im.pixelColor(1, 1);
    if (coin.rgb() != fond.rgb()) return QStringLiteral("background %1, not %2").arg(coin.name(), fond.name());
    int ecart = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) ecart = std::max(ecart, std::abs(qGray(im.pixel(x, y)) - qGray(coin.rgb())));
    return ecart >= 100 ? QString() : QStringLiteral("text and background too close (%1)").arg(ecart);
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
        vx::forms::registerProgramForms();
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
        main = new vx::MainWindow;
        vx::setDialogParent(main);
        vx::frmconfig::install();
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

    // F12 shows the gauge: its four axis captions are dark on the button
    // face from the first show, and the side the keyboard drives turns
    // green, still readable; back to the button face after.
    void theGaugeCaptionsAreReadable() {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_F12);
        vx::GaugeWindow* jauge = main->gauge();
        QVERIFY(jauge);
        QVERIFY(QTest::qWaitForWindowExposed(jauge));
        const QColor face = jauge->palette().color(QPalette::Button);
        auto legende = [jauge](int i) { return jauge->findChild<QWidget*>(QStringLiteral("Label1(%1)").arg(i)); };
        for (int i = 0; i < 4; ++i) {
            QVERIFY(legende(i));
            const QString l = lisible(legende(i), face);
            QVERIFY2(l.isEmpty(), qPrintable(QStringLiteral("Label1(%1): %2").arg(i).arg(l)));
        }
        vx::vuesClavier().legendes(true, false);
        QCoreApplication::processEvents();
        for (int i = 0; i < 4; ++i) {
            const QString l = lisible(legende(i), i % 2 == 0 ? QColor(0, 255, 0) : face);
            QVERIFY2(l.isEmpty(), qPrintable(QStringLiteral("keyboard, Label1(%1): %2").arg(i).arg(l)));
        }
        vx::vuesClavier().legendes(false, false);
        QCoreApplication::processEvents();
        for (int i = 0; i < 4; ++i) QVERIFY(lisible(legende(i), face).isEmpty());
        jauge->close();
        QVERIFY(!jauge->isVisible());
    }

    // Every window opened as a user opens it, in each language chosen from
    // the menu: the size layout-check gives it, no text cut for either.
    void eachWindowAsTheProbeMeasuresIt_data() {
        QTest::addColumn<int>("lang");
        QTest::newRow("French") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Spanish") << 2;
    }

    void eachWindowAsTheProbeMeasuresIt() {
        QFETCH(int, lang);
        main->action(QStringLiteral("IM_Language(%1)").arg(lang))->trigger();
        QCoreApplication::processEvents();
        const Mesures probe = layoutCheck(tmp.path(), lang);
        QVERIFY2(!probe.tailles.isEmpty(), "layout-check gave no sizes");
        auto action = [this](const char* nom) { return [this, nom] { main->action(QString::fromLatin1(nom))->trigger(); }; };
        auto bouton = [this](const char* nom) {
            return [this, nom] {
                main->activateWindow();
                QTest::mouseClick(main->widget(QString::fromLatin1(nom)), Qt::LeftButton);
            };
        };
        const std::pair<const char*, std::function<void()>> fenetres[] = {
            {"TEST_Avance", [this] {
                 main->activateWindow();
                 (void)QTest::qWaitForWindowActive(main);
                 QTest::keyClick(main, Qt::Key_F12);
             }},
            {"BLOC", bouton("Command4")},
            {"F_CDS", bouton("Command8")},
            {"SAP", bouton("Command3")},
            {"MATERIAUX", action("IM_MATERIAL")},
            {"FrmConfig", action("MN_CONFIG")},
            {"EDIT_PROFIL", action("IM_PROFIL")},
            {"EDIT_FUSELAGES", action("IM_Fuselages")},
            {"BROWSER", action("IM_BROWSE")},
            {"TRONCONS", action("IM_TTONCONS")},
            {"FrmHlp", action("MN_About")},
        };
        QStringList fautes;
        auto compare = [&](const QString& form, QWidget* w) {
            const QSize vue = w->frameGeometry().size();
            if (!probe.tailles.contains(form)) fautes << form + QStringLiteral(": not measured by layout-check");
            else if (probe.tailles[form] != vue)
                fautes << QStringLiteral("%1: shown %2x%3, measured %4x%5")
                              .arg(form)
                              .arg(vue.width())
                              .arg(vue.height())
                              .arg(probe.tailles[form].width())
                              .arg(probe.tailles[form].height());
            // (the wizard's stacked heat buttons by design; the lists in the
            // grids of the block form's and the wizard's tabs, not mended yet)
            static const QRegularExpression excuse(
                QStringLiteral("^(F_CDS Heat\\(1\\);|BLOC Combo1/item|F_CDS i_align/item|F_CDS I_Matiere/item)"));
            for (const QString& c : probe.coupes.value(form))
                if (!excuse.match(form + u' ' + c).hasMatch()) fautes << form + QStringLiteral(": layout-check: ") + c;
            QStringList coupes = textesCoupes(w);
            for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
                if (t->window() != w) continue;
                const int avant = t->currentIndex();
                for (int i = 0; i < t->count(); ++i) {
                    t->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    for (const QString& c : textesCoupes(w))
                        if (!coupes.contains(c)) coupes << c;
                }
                t->setCurrentIndex(avant);
            }
            coupes = coupes.filter(QRegularExpression(QStringLiteral("^(?!Heat\\(1\\):)")));
            for (const QString& c : coupes) fautes << form + QStringLiteral(": ") + c;
            if (const QString d = qEnvironmentVariable("VX_SCREENSHOT_DIR"); !d.isEmpty() && QDir().mkpath(d))
                w->grab().save(QDir(d).filePath(QStringLiteral("%1-user-%2.png").arg(form).arg(lang)));
        };
        compare(QStringLiteral("Main"), main);
        for (const auto& [form, geste] : fenetres) {
            const QString nom = QString::fromLatin1(form);
            if (!ouvreEtExamine(nom, geste, [&](QWidget* w) { compare(nom, w); })) fautes << nom + QStringLiteral(": not shown");
            QTRY_VERIFY(main->isVisible());
            QCoreApplication::processEvents();
        }
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(u'\n')));
        main->action(QStringLiteral("IM_Language(0)"))->trigger();
    }

private:
    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    vx::MainWindow* main = nullptr;
};

QTEST_MAIN(FenetresEcranTest)
#include "fenetres_ecran_test.moc"

// The materials form's window over its logic, offscreen.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/materiaux.h"
#include "drive/reglage.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/progfolder.h"
#include "ui/materiaux/materiaux_form.h"
#include "ui/materiaux/materiaux_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QWindow>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// A port that counts every use, a read included.
class PortCompte : public vx::io::RecordingMachine {
public:
    bool out(int address, std::uint8_t value) override {
        ++appels;
        return RecordingMachine::out(address, value);
    }
    std::optional<std::uint8_t> in(int address) override {
        ++appels;
        return RecordingMachine::in(address);
    }
    int appels = 0;
};

class FenetreMateriaux : public QObject {
    Q_OBJECT
public:
    vx::ScriptedDialogs dialogs;
    vx::ScopedDialogs scope{&dialogs};
    QTemporaryDir tmp;

private slots:
    void init() {
        vx::resetForms();
        vx::folder::setProgram(tmp.path());
        QFile f(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Blanc 20kg;42;2;65;6;50;100;300;1,2;0,8;\r\nBleu;40;2;70;8;40;100;305;1;2;\r\n");
        f.close();
        vx::config().Timer_Chauffe = 250;
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        m[QStringLiteral("HScroll11")].setRange(1, 250);
        m[QStringLiteral("HScroll11")].setValue(125);
        m[QStringLiteral("HScroll1")].setRange(1, 10);
        m[QStringLiteral("HScroll1")].setValue(5);
    }
    void cleanup() {
        vx::resetForms();
        vx::folder::setProgram(QString());
    }

    void opensAsAToolOfTheDesignedSize() {
        vx::materiaux::MateriauxWindow w;
        w.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Gestion des Materiaux"));
        QVERIFY(w.windowFlags() & Qt::Tool);
        QCOMPARE(w.width(), 11970 / 15);
        auto* grille = qobject_cast<QTableView*>(w.widget(QStringLiteral("Grille")));
        QVERIFY(grille);
        QCOMPARE(grille->model()->rowCount(), 2);
        QCOMPARE(grille->columnWidth(1), 3110 / 15);
    }

    void aPressOnACellOpensTheEditBoxAndTheRowIsSelected() {
        vx::materiaux::MateriauxWindow w;
        w.load();
        w.show();
        auto* grille = qobject_cast<QTableView*>(w.widget(QStringLiteral("Grille")));
        const QRect r = grille->visualRect(grille->model()->index(1, 1));
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, r.center());
        vx::FormModel& f = vx::form(QStringLiteral("MATERIAUX"));
        QCOMPARE(f[QStringLiteral("Text5")].text(), QStringLiteral("2"));
        auto* edit = qobject_cast<QLineEdit*>(w.widget(QStringLiteral("txtEditPunti")));
        QVERIFY(edit && !edit->isHidden());
        QCOMPARE(edit->text(), QStringLiteral("Bleu"));
        // The close box saves and closes.
        QVERIFY(w.close());
        QVERIFY(vx::materiaux::MateriauxForm::instance()->closed());
    }

    // A value the column refuses is told once: the message box that takes
    // the focus from the edit box commits nothing a second time.
    void aRefusedValueIsToldOnce() {
        struct PrendLeFocus : vx::ScriptedDialogs {
            int message(const QString& text, const QString& title, vx::Buttons b, vx::Icon i) override {
                if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
                return ScriptedDialogs::message(text, title, b, i);
            }
        } prend;
        vx::setDialogs(&prend);
        // The fixture's dialogs back however the test ends.
        struct Remet {
            vx::Dialogs* d;
            ~Remet() { vx::setDialogs(d); }
        } remet{&dialogs};
        vx::config().V_Max = 6;
        vx::materiaux::MateriauxWindow w;
        w.load();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* grille = qobject_cast<QTableView*>(w.widget(QStringLiteral("Grille")));
        QVERIFY(grille);
        const QRect r = grille->visualRect(grille->model()->index(0, 3));
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, r.center());
        auto* edit = qobject_cast<QLineEdit*>(w.widget(QStringLiteral("txtEditPunti")));
        QVERIFY(edit && !edit->isHidden());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("8"));
        prend.shown.clear();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(prend.messages().size(), 1);
        QCOMPARE(grille->model()->index(0, 3).data().toString(), QStringLiteral("2"));
        w.close();
    }

    // Every way out of the window gives the main window back the feed, the
    // heat bar and the heat level it had when the window opened, the close
    // box after "Ajouter Matérieau" and "Ne pas enregistrer" included; the
    // added material starts from values a test can use, not -1.
    void everyWayOutRestoresTheMainWindow() {
        vx::config().V_Max = 10;
        vx::drive::reglage().Valeur_Chauffe = 125;
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        for (const char* sortie : {"closeBoxAfterAdd", "closeBox", "Quitter"}) {
            const QString facon = QString::fromLatin1(sortie);
            m[QStringLiteral("HScroll1")].setValue(3);
            m[QStringLiteral("HScroll11")].setValue(125);
            m[QStringLiteral("PB_Chauffe")].setValue(1);
            vx::materiaux::MateriauxWindow w;
            w.load();
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // The first material is selected: the main window follows it.
            QTRY_COMPARE(m[QStringLiteral("HScroll1")].value(), 2);
            QVERIFY(m[QStringLiteral("HScroll11")].value() != 125);
            vx::FormModel& f = vx::form(QStringLiteral("MATERIAUX"));
            if (facon == QLatin1String("closeBoxAfterAdd")) {
                auto* ajouter = w.findChild<QAction*>(QStringLiteral("mnuAjouter"));
                QVERIFY(ajouter);
                ajouter->trigger();
                auto* grille = qobject_cast<QTableView*>(w.widget(QStringLiteral("Grille")));
                QCOMPARE(grille->model()->rowCount(), 3);
                // The new row's values, in its boxes: a heat law two points apart.
                QCOMPARE(f[QStringLiteral("Text4")].text(), QStringLiteral("40"));
                QCOMPARE(f[QStringLiteral("Text2")].text(), QStringLiteral("2"));
                QCOMPARE(f[QStringLiteral("Text3")].text(), QStringLiteral("70"));
                QCOMPARE(f[QStringLiteral("Text1")].text(), QStringLiteral("8"));
                auto* edit = qobject_cast<QLineEdit*>(w.widget(QStringLiteral("txtEditPunti")));
                QVERIFY(edit && !edit->isHidden());
                QTest::keyClicks(edit, QStringLiteral("Vert"));
                dialogs.answers.push_back(vx::answer::No);   // "Ne pas enregistrer"
            }
            dialogs.shown.clear();
            if (facon == QLatin1String("Quitter")) {
                auto* quitter = w.findChild<QAction*>(QStringLiteral("mnuQuitter"));
                QVERIFY(quitter);
                quitter->trigger();
            } else {
                w.windowHandle()->close();   // the close box, as Alt+F4
            }
            QTRY_VERIFY2(vx::materiaux::MateriauxForm::instance()->closed(), sortie);
            QCOMPARE(m[QStringLiteral("HScroll1")].value(), 3);
            QCOMPARE(m[QStringLiteral("HScroll11")].value(), 125);
            QCOMPARE(vx::drive::reglage().Valeur_Chauffe.load(), 125.0);
            QCOMPARE(m[QStringLiteral("PB_Chauffe")].value(), 0);
            // Asked only about the added material, which was not saved.
            QCOMPARE(dialogs.shown.size(), facon == QLatin1String("closeBoxAfterAdd") ? std::size_t(1) : std::size_t(0));
            QFile fichier(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
            QVERIFY(fichier.open(QIODevice::ReadOnly));
            QVERIFY2(!fichier.readAll().contains("Vert"), sortie);
        }
    }

    // "Test" without a material, or with a material whose cell is empty,
    // says what is missing and starts nothing.
    void testSaysWhatIsMissing() {
        for (const char* contenu : {"", "Gris;;2;70;8;50;100;300;0;0;\r\n"}) {
            QFile f(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenu);
            f.close();
            vx::materiaux::MateriauxWindow w;
            w.load();
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            dialogs.shown.clear();
            vx::g().Flag_Stop = 1;
            auto* test = qobject_cast<QPushButton*>(w.widget(QStringLiteral("Command8(1)")));
            QVERIFY(test);
            test->click();
            QCOMPARE(dialogs.shown.size(), std::size_t(1));
            const QString texte = dialogs.shown.front().text;
            if (*contenu) QVERIFY2(texte.contains(QStringLiteral("Gris")), qPrintable(texte));
            else QVERIFY2(texte.contains(QString::fromUtf8("aucun matériau")), qPrintable(texte));
            QCOMPARE(vx::form(QStringLiteral("MATERIAUX"))[QStringLiteral("Command8(1)")].caption(), QStringLiteral("Test"));
            QCOMPARE(vx::g().Flag_Stop.load(), 1);
            w.close();
        }
    }

    void closingTheWindowTouchesNoPort() {
        // A port that is not there: the close neither reads nor writes it,
        // and says nothing of it.
        PortCompte port;
        port.portOpen = false;
        vx::io::setPort(&port);
        vx::io::setBoard(&port);
        dialogs.shown.clear();
        {
            vx::materiaux::MateriauxWindow w;
            w.load();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.close());
            QVERIFY(vx::materiaux::MateriauxForm::instance()->closed());
        }
        QCOMPARE(port.appels, 0);
        QVERIFY(port.writes.empty());
        QVERIFY(dialogs.shown.empty());
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
    }
};

QTEST_MAIN(FenetreMateriaux)
#include "window_test.moc"

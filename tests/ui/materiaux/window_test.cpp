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
#include <cmath>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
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

    // The window loaded, shown and active, as the user finds it.
    static bool montre(vx::materiaux::MateriauxWindow& w) {
        w.load();
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }

    // The program folder's materials file, holding these lines.
    bool ecritMateriaux(const char* lignes) {
        QFile fichier(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
        if (!fichier.open(QIODevice::WriteOnly)) return false;
        fichier.write(lignes);
        return true;
    }

private slots:
    void init() {
        vx::resetForms();
        vx::folder::setProgram(tmp.path());
        QVERIFY(ecritMateriaux("Blanc 20kg;42;2;65;6;50;100;300;1,2;0,8;\r\nBleu;40;2;70;8;40;100;305;1;2;\r\n"));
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
        QVERIFY(montre(w));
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
            QVERIFY(montre(w));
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
            QVERIFY(montre(w));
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

    // The boxes of the frame "Calage de la Chauffe asservie" and the heat
    // chart show the selected material's row, however the row changes: a
    // value typed into its cell, another row chosen, the file loaded again.
    void theBoxesFollowTheSelectedRow() {
        vx::config().V_Max = 10;
        dialogs.shown.clear();
        vx::FormModel& f = vx::form(QStringLiteral("MATERIAUX"));
        auto boites = [&f] {
            QStringList l;
            for (const char* n : {"Text4", "Text2", "Text3", "Text1"}) l << f[QString::fromLatin1(n)].text();
            return l.join(u'|');
        };
        {
            vx::materiaux::MateriauxWindow w;
            QVERIFY(montre(w));
            QTRY_COMPARE(boites(), QStringLiteral("42|2|65|6"));
            auto* grille = qobject_cast<QTableView*>(w.widget(QStringLiteral("Grille")));
            auto* edit = qobject_cast<QLineEdit*>(w.widget(QStringLiteral("txtEditPunti")));
            auto* chart = qobject_cast<QChartView*>(w.widget(QStringLiteral("MSChart1")));
            QVERIFY(grille && edit && chart);
            auto* serie = static_cast<QLineSeries*>(chart->chart()->series().at(0));
            // Another row: a click on it.
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                              grille->visualRect(grille->model()->index(1, 0)).center());
            QCOMPARE(boites(), QStringLiteral("40|2|70|8"));
            // A value typed into a cell of the selected row, key by key, then Enter.
            const struct {
                int col;
                const char* typed;
                const char* boxes;
                double at2;   // the heat chart at 2 mm/s
            } saisies[] = {
                {2, "35", "35|2|70|8", 35},
                {3, "3", "35|3|70|8", 35 - 35.0 / 5},
                {4, "100", "35|3|100|8", 35 - 65.0 / 5},
                {5, "9", "35|3|100|9", 35 - 65.0 / 6},
            };
            for (const auto& s : saisies) {
                QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                                  grille->visualRect(grille->model()->index(1, s.col)).center());
                QVERIFY(!edit->isHidden());
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(s.typed));
                QTest::keyClick(edit, Qt::Key_Return);
                QCOMPARE(grille->model()->index(1, s.col).data().toString(), QString::fromLatin1(s.typed));
                QCOMPARE(boites(), QString::fromLatin1(s.boxes));
                QCOMPARE(serie->count(), 11);
                QCOMPARE(serie->at(1).y(), std::round(s.at2 * 100) / 100);
            }
            QVERIFY(dialogs.shown.empty());
            // Back to the first row and to the second again: its new values.
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                              grille->visualRect(grille->model()->index(0, 0)).center());
            QCOMPARE(boites(), QStringLiteral("42|2|65|6"));
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                              grille->visualRect(grille->model()->index(1, 0)).center());
            QCOMPARE(boites(), QStringLiteral("35|3|100|9"));
            dialogs.answers.push_back(vx::answer::Yes);   // "Enregistrer"
            QVERIFY(w.close());
        }
        {
            QFile lu(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
            QVERIFY(lu.open(QIODevice::ReadOnly));
            QVERIFY(lu.readAll().contains("Bleu;35;3;100;9;40;"));
        }
        // The file changed on disk is loaded again at the next opening: the
        // boxes show its first row, not what they held before.
        QVERIFY(ecritMateriaux("Vert;30;3;60;7;40;100;300;1;2;\r\n"));
        vx::materiaux::MateriauxWindow w;
        QVERIFY(montre(w));
        QTRY_COMPARE(boites(), QStringLiteral("30|3|60|7"));
        w.close();
    }

    // The heat axis runs over whole graduations, six labels at most: 0 to
    // 100 % while the law stays inside, the next graduation beyond when its
    // line leaves it (35 % at 2 mm/s and 70 % at 6 mm/s reach 113,75 % at
    // 11 mm/s: 0 to 125 by 25).
    void theHeatAxisEndsOnAGraduation() {
        QVERIFY(ecritMateriaux("Bleu;40;2;70;8;40;100;305;1;2;\r\nVert;35;2;70;6;40;100;300;1;2;\r\nRaide;10;5;90;6;40;100;300;1;2;\r\n"));
        vx::materiaux::MateriauxWindow w;
        QVERIFY(montre(w));
        auto* grille = qobject_cast<QTableView*>(w.widget(QStringLiteral("Grille")));
        auto* chart = qobject_cast<QChartView*>(w.widget(QStringLiteral("MSChart1")));
        QVERIFY(grille && chart);
        auto* axe = static_cast<QValueAxis*>(chart->chart()->axes(Qt::Vertical).at(0));
        auto* serie = static_cast<QLineSeries*>(chart->chart()->series().at(0));
        const struct {
            int row;
            double min, max, last;
            int labels;
        } cas[] = {{0, 0, 100, 85, 6}, {1, 0, 125, 113.75, 6}, {2, -400, 600, 490, 6}};
        for (const auto& c : cas) {
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                              grille->visualRect(grille->model()->index(c.row, 0)).center());
            QCOMPARE(serie->at(10).y(), c.last);
            QCOMPARE(axe->min(), c.min);
            QCOMPARE(axe->max(), c.max);
            QCOMPARE(axe->tickCount(), c.labels);
        }
        w.close();
    }

    // The radiation chart's axes run over round graduations that hold its
    // line (chords 100 to 305, radiation 1 to 2): no label such as 1,97561.
    void theRadiationAxesAreRound() {
        vx::materiaux::MateriauxWindow w;
        QVERIFY(montre(w));
        auto* grille = qobject_cast<QTableView*>(w.widget(QStringLiteral("Grille")));
        auto* chart = qobject_cast<QChartView*>(w.widget(QStringLiteral("MSChart2")));
        QVERIFY(grille && chart);
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(grille->model()->index(1, 0)).center());
        auto* serie = static_cast<QLineSeries*>(chart->chart()->series().at(0));
        QVERIFY(serie->count() > 1);
        for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
            auto* axe = static_cast<QValueAxis*>(chart->chart()->axes(o).at(0));
            QVERIFY(axe->tickCount() >= 2 && axe->tickCount() <= 6);
            const double pas = (axe->max() - axe->min()) / (axe->tickCount() - 1);
            const double decade = std::pow(10.0, std::floor(std::log10(pas)));
            const double m = pas / decade;
            QVERIFY2(std::abs(m - 1) < 1e-9 || std::abs(m - 2) < 1e-9 || std::abs(m - 2.5) < 1e-9 || std::abs(m - 5) < 1e-9,
                     qPrintable(QString::number(pas)));
            QVERIFY(std::abs(axe->min() / pas - std::round(axe->min() / pas)) < 1e-9);
            for (int i = 0; i < serie->count(); ++i) {
                const double v = o == Qt::Horizontal ? serie->at(i).x() : serie->at(i).y();
                QVERIFY(v >= axe->min() - 1e-9 && v <= axe->max() + 1e-9);
            }
        }
        w.close();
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

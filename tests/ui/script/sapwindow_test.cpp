// The script window "SAP": its first activation, the row operations and the
// in-place editors, and a run on the recording fake: GO, the running state
// that refuses the close box, "&Quitter" and GO, and heat and motors off at
// the end and on every close.
#include "../program_folder.h"
#include "ui/script/sapwindow.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/pintables.h"
#include "drive/drivestate.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/stepoutput.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "tools/scriptrunner.h"
#include "ui/common/driveevents_ui.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace vx;

class SapWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstActivationFillsBothListsAndAddsActionOne();
    void rowsMoveDeleteAndToggle();
    void valueEditorTakesDecimalsAndEscLeavesTheCell();
    void runRefusesCloseAndEndsSafe();
    void closeLeavesHeatAndMotorsOff();
    void changesAreAskedAboutBeforeTheScriptIsDropped();
    void heatCellsAreSavedAndTheirChangesMarkTheScript();
    void refusedKeysOfTheValueEditorAreSignalled();
    void actionNamesShowWholeInEachLanguage();
    void speaksTheChosenLanguage();

private:
    bool chaud() const { return (m.reg(2) >> io::bitEquiv(16)) & 1; }
    bool moteurs() const { return !((m.reg(2) >> io::bitEquiv(17)) & 1); }
    QPointer<SapWindow> ouvre();

    io::FakeClock clock;
    io::RecordingMachine m{&clock};
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QWidget main;
};

void SapWindowTest::init() {
    resetForms();
    auto& c = config();
    c = Config_Machine{};
    const double step[4] = {3, 5, 7, 9};
    const double sens[4] = {2, 4, 6, 8};
    for (int n = 1; n <= 4; ++n) {
        c.axe(n)->Avance = step[n - 1];
        c.axe(n)->Sens = sens[n - 1];
        c.axe(n)->mm = 0.01;
    }
    c.Pin_Chauffe = 16;
    c.Pin_Moteur = 17;
    c.Machine_Longueur = 500;
    c.Machine_Hauteur = 300;
    drive::Init_Table_Pins();
    g().Port_LPT = 888;
    g().Mode_USB = 0;
    g().Mode_Decoupe = 0;
    g().Flag_Stop = 1;
    folder::setProgram(dir.path());
    form(QStringLiteral("Main"))[QStringLiteral("HScroll1")].setRange(1, 6);
    form(QStringLiteral("Main"))[QStringLiteral("HScroll1")].setValue(5);
    form(QStringLiteral("Main"))[QStringLiteral("HScroll11")].setRange(1, 250);
    form(QStringLiteral("Main"))[QStringLiteral("HScroll11")].setValue(125);
    io::setPort(&m);
    io::setBoard(&m);
    io::setClock(&clock);
    setDialogs(&dialogs);
    drive::installeEtatSur();
    vx::installeDriveEventsUi();
    drive::mouvementsEnLigne(true);
    main.show();
}

void SapWindowTest::cleanup() {
    drive::mouvementsEnLigne(false);
    drive::hooks().countStep = nullptr;
    safety::setSafeStateRoutine(nullptr);
    setDialogs(nullptr);
    io::setPort(nullptr);
    io::setBoard(nullptr);
    io::setClock(nullptr);
    folder::setProgram(QString());
}

QPointer<SapWindow> SapWindowTest::ouvre() {
    QPointer<SapWindow> w = ouvreScript(&main);
    w->activation();
    return w;
}

void SapWindowTest::firstActivationFillsBothListsAndAddsActionOne() {
    QPointer<SapWindow> w = ouvre();
    QVERIFY(!main.isVisible());
    const QStringList items = form(QStringLiteral("SAP"))[QStringLiteral("List1")].items();
    QCOMPARE(items.size(), 12);
    QVERIFY(items[0].startsWith(QStringLiteral("[1] ")));
    QCOMPARE(form(QStringLiteral("SAP"))[QStringLiteral("Combo1")].items(), items);
    QCOMPARE(form(QStringLiteral("SAP"))[QStringLiteral("Indice1")].caption(), QStringLiteral("5"));
    QCOMPARE(form(QStringLiteral("SAP"))[QStringLiteral("Indice")].caption(), QStringLiteral("50"));

    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QCOMPARE(w->table().rows(), 1);
    QCOMPARE(w->table().cell(1, 1), items[0]);
    QCOMPARE(w->table().cell(1, 5), QStringLiteral("x"));
    // A double click on another action adds that one.
    auto* list = w->findChild<QListWidget*>(QStringLiteral("List1"));
    list->setCurrentRow(8);
    emit list->itemDoubleClicked(list->item(8));
    QCOMPARE(w->table().cell(2, 1), items[8]);
    dialogs.answers = {answer::No};   // the rows written here are dropped
    w->close();
}

void SapWindowTest::rowsMoveDeleteAndToggle() {
    QPointer<SapWindow> w = ouvre();
    auto* add = w->findChild<QPushButton*>(QStringLiteral("Command1"));
    for (int i = 0; i < 3; ++i) add->click();
    w->table().setCell(3, 4, QStringLiteral("30"));
    w->table().setCell(1, 5, QString());
    // Row 3 is current (the last added); up twice puts it first.
    w->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    w->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    QCOMPARE(w->table().cell(1, 4), QStringLiteral("30"));
    QCOMPARE(w->table().cell(1, 5), QString());   // the heat cell stayed with its row
    QCOMPARE(w->table().cell(1, 0), QStringLiteral(">>"));

    // A click on a synchro cell toggles it.
    QTableView* grid = w->grid();
    const QRect r = grid->visualRect(w->table().index(1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(w->table().cell(2, 2), QStringLiteral("x"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(w->table().cell(2, 2), QString());
    QCOMPARE(w->table().cell(2, 0), QStringLiteral(">>"));

    auto* del = w->findChild<QPushButton*>(QStringLiteral("Command2"));
    del->click();
    del->click();
    del->click();
    QCOMPARE(w->table().rows(), 1);   // never the last row
    // "RAZ" asks before it clears every row: No keeps them, Yes clears.
    dialogs.shown.clear();
    dialogs.answers = {answer::No};
    w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
    QCOMPARE(dialogs.shown.size(), std::size_t(1));
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Effacer toutes les lignes du script ?"));
    QCOMPARE(w->table().rows(), 1);
    dialogs.answers = {answer::Yes};
    w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
    QCOMPARE(w->table().rows(), 0);
    // An empty script is cleared without a question.
    dialogs.shown.clear();
    w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
    QVERIFY(dialogs.shown.empty());
    dialogs.answers = {answer::No};   // the rows written here are dropped
    w->close();
}

void SapWindowTest::valueEditorTakesDecimalsAndEscLeavesTheCell() {
    QPointer<SapWindow> w = ouvre();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QTableView* grid = w->grid();
    const QRect r = grid->visualRect(w->table().index(0, 4));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    auto* edit = grid->findChild<QLineEdit*>(QStringLiteral("txtEditPunti"));
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("1a2.7"));   // digits and one separator pass
    QCOMPARE(edit->text(), QStringLiteral("12,7"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(w->table().cell(1, 4), QStringLiteral("12,7"));
    QTRY_VERIFY(!grid->findChild<QLineEdit*>(QStringLiteral("txtEditPunti")) ||
                !grid->findChild<QLineEdit*>(QStringLiteral("txtEditPunti"))->isVisible());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    edit = grid->findChild<QLineEdit*>(QStringLiteral("txtEditPunti"));
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("-5"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::qWait(20);
    QCOMPARE(w->table().cell(1, 4), QStringLiteral("12,7"));

    QCOMPARE(tools::valeurEditee(QStringLiteral("-7")), std::optional<QString>(QStringLiteral("-7")));
    QCOMPARE(tools::valeurEditee(QString()), std::optional<QString>());
    dialogs.answers = {answer::No};   // the rows written here are dropped
    w->close();
}

void SapWindowTest::runRefusesCloseAndEndsSafe() {
    QPointer<SapWindow> w = ouvre();
    auto* add = w->findChild<QPushButton*>(QStringLiteral("Command1"));
    add->click();
    w->table().setCell(1, 4, QStringLiteral("10"));   // [1] forward 10 mm, heat on
    add->click();
    w->table().setCell(2, 4, QStringLiteral("10"));

    bool pendant = false;
    int etapes = 0;
    drive::hooks().countStep = [&](const QString&) {
        if (++etapes != 10) return;
        pendant = true;
        QVERIFY(w->running());
        QVERIFY(!w->quitte());
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(drive::reglage().PB_Chauffe.load(), 1);
        QCOMPARE(form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].value(), 1);
        w->go();   // refused: nothing starts inside the run
        w->stop();
    };
    w->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
    QVERIFY(pendant);
    QCOMPARE(etapes, 10);   // STOP ended the run: the second row never moved
    QVERIFY(!w->running());
    QVERIFY(!chaud());
    QVERIFY(!moteurs());
    QCOMPARE(g().Flag_Stop.load(), 1);
    QCOMPARE(form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].value(), 0);
    dialogs.answers.push_back(answer::No);   // the script written here is dropped
    QVERIFY(w->close());
}

void SapWindowTest::closeLeavesHeatAndMotorsOff() {
    QPointer<SapWindow> w = ouvre();
    // Heat asked for on the form's button and motors on, then the close box.
    w->findChild<QPushButton*>(QStringLiteral("PB_Chauffe"))->click();
    QCOMPARE(form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].value(), 1);
    drive::Chauffe_OnOff(1);
    drive::Moteurs_On();
    QVERIFY(chaud());
    QVERIFY(moteurs());
    dialogs.answers = {answer::No};
    QVERIFY(w->close());
    QVERIFY(!chaud());
    QVERIFY(!moteurs());
    QCOMPARE(form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].value(), 0);
    QVERIFY(main.isVisible());
    QTRY_VERIFY(w.isNull());

    // "&Quitter" too.
    w = ouvre();
    drive::Chauffe_OnOff(1);
    drive::Moteurs_On();
    QVERIFY(w->quitte());
    QVERIFY(!chaud());
    QVERIFY(!moteurs());
    QCOMPARE(g().Flag_Stop.load(), 1);
}

// A script that differs from its file shows "*" in the title; "Quitter",
// the close box and "Ouvrir" ask Save / Discard / Cancel first: Cancel keeps
// the window and its rows, Save writes the file, Discard drops the rows.
// Nothing is asked for a script as its file holds it.
void SapWindowTest::changesAreAskedAboutBeforeTheScriptIsDropped() {
    QPointer<SapWindow> w = ouvre();
    QVERIFY(!w->windowTitle().startsWith(u'*'));
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    w->table().setCell(1, 4, QStringLiteral("12"));
    QVERIFY(w->table().modifie());
    QVERIFY(w->windowTitle().startsWith(u'*'));

    auto questions = [&] {
        int n = 0;
        for (const auto& s : dialogs.shown) n += s.buttons == int(Buttons::YesNoCancel);
        return n;
    };
    // Cancel, from the menu and from the close box: all stays.
    dialogs.shown.clear();
    dialogs.answers = {answer::Cancel};
    QVERIFY(!w->quitte());
    dialogs.answers = {answer::Cancel};
    QVERIFY(!w->close());
    dialogs.answers = {answer::Cancel};
    w->ouvre();
    QCOMPARE(questions(), 3);
    QVERIFY(w->isVisible());
    QCOMPARE(w->table().rows(), 1);
    QCOMPARE(w->table().cell(1, 4), QStringLiteral("12"));

    // Save: the file dialog, the file written, the title without "*"; then
    // nothing more is asked when the window closes.
    const QString file = dir.filePath(QStringLiteral("s1"));
    dialogs.answers = {answer::Yes};
    dialogs.files = {file};
    dialogs.shown.clear();
    QVERIFY(w->quitte());
    QCOMPARE(questions(), 1);
    QVERIFY(QFileInfo::exists(file + QStringLiteral(".SAP")));
    QCOMPARE(tools::chargeScript(file + QStringLiteral(".SAP"))->size(), std::size_t(1));
    QTRY_VERIFY(w.isNull());

    // Opened from its file: unchanged, nothing asked; a change then Discard.
    w = ouvre();
    dialogs.files = {file + QStringLiteral(".SAP")};
    w->ouvre();
    QCOMPARE(w->table().rows(), 1);
    QVERIFY(!w->table().modifie());
    dialogs.shown.clear();
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    dialogs.answers = {answer::No};
    QVERIFY(w->close());
    QCOMPARE(questions(), 1);
    QCOMPARE(tools::chargeScript(file + QStringLiteral(".SAP"))->size(), std::size_t(1));
}

// The heat cells ("Chauffe") go to the file and come back: a row with heat
// gets a fifth field "x;", a row without keeps its four fields. A click on a
// heat cell marks the script changed, a second click on the same cell puts
// it back as its file holds it.
void SapWindowTest::heatCellsAreSavedAndTheirChangesMarkTheScript() {
    QPointer<SapWindow> w = ouvre();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* add = w->findChild<QPushButton*>(QStringLiteral("Command1"));
    add->click();
    add->click();
    w->table().setCell(1, 4, QStringLiteral("10"));
    w->table().setCell(2, 4, QStringLiteral("20"));
    QTableView* grid = w->grid();
    auto clicChauffe = [&](int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(w->table().index(row - 1, 5)).center());
    };
    clicChauffe(2);   // the second row cold
    QCOMPARE(w->table().cell(2, 5), QString());

    const QString file = dir.filePath(QStringLiteral("chauffe.SAP"));
    dialogs.files = {file};
    w->findChild<QAction*>(QStringLiteral("IM_SAVE"))->trigger();
    QVERIFY(!w->windowTitle().startsWith(u'*'));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString action = w->table().cell(1, 1);
    QCOMPARE(QString::fromUtf8(f.readAll()), action + QStringLiteral(";;;10;x;\r\n") + action + QStringLiteral(";;;20;\r\n"));
    f.close();

    clicChauffe(1);
    QVERIFY(w->windowTitle().startsWith(u'*'));
    QVERIFY(w->table().modifie());
    clicChauffe(1);
    QVERIFY(!w->windowTitle().startsWith(u'*'));

    // Opened again: the first row hot, the second cold.
    dialogs.answers = {answer::Yes};
    w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();   // RAZ, asked
    dialogs.answers = {answer::No};
    dialogs.files = {file};
    w->findChild<QAction*>(QStringLiteral("IM_LOAD"))->trigger();
    QCOMPARE(w->table().rows(), 2);
    QCOMPARE(w->table().cell(1, 5), QStringLiteral("x"));
    QCOMPARE(w->table().cell(2, 5), QString());
    QVERIFY(w->table().lignes()[0].chauffe());
    QVERIFY(!w->table().lignes()[1].chauffe());
    QVERIFY(!w->windowTitle().startsWith(u'*'));
    w->close();
}

// The value editor takes millimetres with decimals: "2,5" typed there is 2,5.
// A letter is refused where it is typed: a beep and a short note beside the
// cell in the chosen language.
void SapWindowTest::refusedKeysOfTheValueEditorAreSignalled() {
    QTemporaryDir programme;
    QVERIFY(vxtest::copyLanguages(programme.path()));
    folder::setProgram(programme.path());
    g().Langue = QStringLiteral("2");
    g().Fichier_Langue = lang::filePath(folder::program(), g().Langue);
    QPointer<SapWindow> w = ouvre();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QTableView* grid = w->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(w->table().index(0, 4)).center());
    auto* edit = grid->findChild<QLineEdit*>(QStringLiteral("txtEditPunti"));
    QVERIFY(edit);
    QToolTip::hideText();
    QTest::keyClicks(edit, QStringLiteral("2,"));
    QVERIFY(!QToolTip::isVisible());   // a digit and the separator pass without a word
    QTest::keyClicks(edit, QStringLiteral("a"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("solo números"));
    QTest::keyClicks(edit, QStringLiteral("5"));
    QCOMPARE(edit->text(), QStringLiteral("2,5"));
    dialogs.answers = {answer::No};
    w->close();
    g().Langue = QStringLiteral("0");
    g().Fichier_Langue.clear();
}

// The action names of the language files show whole in the list and in the
// grid's action column, in each of the three languages, and the window
// still fits a 1366×768 screen.
void SapWindowTest::actionNamesShowWholeInEachLanguage() {
    QTemporaryDir programme;
    QVERIFY(vxtest::copyLanguages(programme.path()));
    folder::setProgram(programme.path());
    QPointer<SapWindow> w = ouvre();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* list = w->findChild<QListWidget*>(QStringLiteral("List1"));
    dialogs.defaultAnswerYesNo = answer::Yes;   // "RAZ" clears
    for (const char* langue : {"0", "1", "2"}) {
        g().Langue = QLatin1String(langue);
        g().Fichier_Langue = lang::filePath(folder::program(), g().Langue);
        w->activation();
        w->findChild<QPushButton*>(QStringLiteral("Command6"))->click();   // RAZ
        for (int i = 0; i < list->count(); ++i) {
            const QString nom = list->item(i)->text();
            QVERIFY2(list->viewport()->width() >= list->fontMetrics().horizontalAdvance(nom) + 4, qPrintable(nom));
            list->setCurrentRow(i);
            w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            const QModelIndex cell = w->table().index(i, 1);
            QVERIFY2(w->grid()->visualRect(cell).width() >= w->grid()->fontMetrics().horizontalAdvance(nom) + 4,
                     qPrintable(nom));
        }
        QVERIFY(w->frameGeometry().width() <= 1366);
        QVERIFY(w->grid()->geometry().left() >= list->parentWidget()->geometry().right());
    }
    dialogs.defaultAnswerYesNo = answer::No;
    dialogs.answers = {answer::No};
    w->close();
    g().Langue = QStringLiteral("0");
    g().Fichier_Langue.clear();
}

// The window in the language chosen when it opens, and in another one chosen
// while it is open from its next activation: captions, menus, the action
// list, the grid's header and the file dialog's title and filters.
void SapWindowTest::speaksTheChosenLanguage() {
    QVERIFY(vxtest::copyLanguages(dir.path()));
    auto langue = [](const char* index) {
        g().Langue = QLatin1String(index);
        g().Fichier_Langue = lang::filePath(folder::program(), g().Langue);
    };
    langue("1");
    QPointer<SapWindow> w = ouvre();
    auto textes = [&] {
        return QStringList{w->windowTitle(),
                           w->findChild<QMenu*>(QStringLiteral("IM_FICH"))->title(),
                           w->findChild<QAction*>(QStringLiteral("IM_QUIT"))->text(),
                           w->findChild<QPushButton*>(QStringLiteral("Command6"))->text(),
                           w->findChild<QGroupBox*>(QStringLiteral("Frame2"))->title(),
                           w->findChild<QLabel*>(QStringLiteral("Label13"))->text(),
                           w->findChild<QListWidget*>(QStringLiteral("List1"))->item(0)->text(),
                           w->grid()->model()->headerData(5, Qt::Horizontal).toString()};
    };
    QCOMPARE(textes(), (QStringList{"Programmed action script", "&File", "&Quit", "Clear", "Heat", "Feed speed",
                                    "[1] Left forward", " Heat "}));
    w->findChild<QAction*>(QStringLiteral("IM_LOAD"))->trigger();
    QCOMPARE(dialogs.shown.back().title, QStringLiteral("Cutting scripts"));
    QVERIFY(dialogs.shown.back().filters.contains(QStringLiteral("(*.SAP)")));
    QVERIFY(!dialogs.shown.back().filters.contains(QStringLiteral("Fichiers")));

    langue("2");
    w->activation();   // what the window runs each time it becomes active
    QCOMPARE(textes(), (QStringList{"Script de acciones programadas", "&Archivo", "&Salir", "Borrar", "Calor",
                                    "Vel. avance", "[1] Avance izquierdo", " Calef. "}));
    w->close();
    langue("0");
    g().Fichier_Langue.clear();
}

QTEST_MAIN(SapWindowTest)
#include "sapwindow_test.moc"

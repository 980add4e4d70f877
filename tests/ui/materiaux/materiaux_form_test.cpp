// The materials form: the grid and its edit box, adding and deleting, the
// charts' data, and the calibration cut on the recording fake, whose every
// way out leaves heat and motors off.
#include "../../drive/jogfixture.h"

#include "core/jauge.h"
#include "core/materiaux.h"
#include "drive/calibration.h"
#include "drive/panneau.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "ui/materiaux/materiaux_form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using vx::materiaux::MateriauxForm;

// Notes whether the heat was on when each box was shown.
class Boites : public vx::ScriptedDialogs {
public:
    int message(const QString& text, const QString& title, vx::Buttons b, vx::Icon i) override {
        chaudAuMessage.push_back(vx::drive::reglage().PB_Chauffe.load() != 0);
        return vx::ScriptedDialogs::message(text, title, b, i);
    }
    std::vector<bool> chaudAuMessage;
};

const QByteArray kFichier = "Blanc 20kg;42;2;65;6;50;100;300;1,2;0,8;\r\nBleu;40;2;70;8;40;100;305;1;2;\r\n";

class Materiaux : public vxt::JogTest {
protected:
    void SetUp() override {
        JogTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        vx::folder::setProgram(tmp.path());
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        write(QStringLiteral("Lang/FRANCAIS.LNG"), "[AskFor]\r\n1=Supprimer ?\r\n");
        vx::g().Langue = QStringLiteral("0");
        vx::g().Lib_Bits = nullptr;
        vx::setDialogs(&boites);
        vx::config().Timer_Chauffe = 250;
        vx::config().V_Max = 10;
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        m[QStringLiteral("HScroll11")].setRange(1, 250);
        m[QStringLiteral("HScroll11")].setValue(125);
        m[QStringLiteral("HScroll1")].setRange(1, 10);
        m[QStringLiteral("HScroll1")].setValue(5);
        write(QStringLiteral("MATERIAUX.RES"), kFichier);
    }
    void TearDown() override {
        vx::drive::calibrationHooks().apresTrait = nullptr;
        vx::folder::setProgram(QString());
        JogTest::TearDown();
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray file() {
        QFile f(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Load and activation, as the main window's menu opens the form.
    MateriauxForm& open() {
        MateriauxForm& f = vx::materiaux::install();
        f.Form_Load();
        f.Form_Activate();
        return f;
    }
    vx::Control& c(const char* name) { return vx::form(QStringLiteral("MATERIAUX"))[QString::fromLatin1(name)]; }
    int main(const char* name) { return vx::form(QStringLiteral("Main"))[QString::fromLatin1(name)].value(); }
    QString row(int r) {
        const vx::Materiau m = vx::tableMateriaux().materiau(r);
        return QStringList(m.begin(), m.end()).join(u'|');
    }
    // Opens the edit box over a cell, as a press and release on it do.
    void openCell(MateriauxForm& f, int r, int col) {
        f.Grille_MouseDown(r, col);
        f.Grille_MouseUp();
        f.Grille_Click(r);
    }
    void edit(MateriauxForm& f, int r, int col, const QString& text) {
        openCell(f, r, col);
        c("txtEditPunti").setText(text);
        f.txtEditPunti_KeyPress(13);
    }
    double y1() { return vx::num::leading(vx::jauge().texte(2)); }
    double x1() { return vx::num::leading(vx::jauge().texte(0)); }

    QTemporaryDir tmp;
    Boites boites;
};

TEST_F(Materiaux, OpeningSelectsTheFirstRowAndTheMainWindowFollows) {
    open();
    EXPECT_EQ(vx::tableMateriaux().Nb_Materiaux(), 2);
    EXPECT_EQ(vx::tableMateriaux().cellule(1, 0), QStringLiteral(">>"));
    EXPECT_EQ(c("Text5").text(), QStringLiteral("1"));
    EXPECT_EQ(c("Text4").text(), QStringLiteral("42"));
    EXPECT_EQ(c("Text2").text(), QStringLiteral("2"));
    EXPECT_EQ(c("Text3").text(), QStringLiteral("65"));
    EXPECT_EQ(c("Text1").text(), QStringLiteral("6"));
    EXPECT_EQ(c("Rayonnement(2)").text(), QStringLiteral("1,2"));
    EXPECT_EQ(c("HScroll11").value(), 105);   // 42 % of 250
    EXPECT_EQ(main("HScroll11"), 105);
    EXPECT_EQ(c("Indice").text(), QStringLiteral("42"));
    EXPECT_EQ(vx::drive::reglage().Valeur_Chauffe.load(), 105);
    EXPECT_EQ(main("HScroll1"), 2);
    EXPECT_EQ(c("Check1").value(), 1);
    // The grid round trip: quitting saves what the grid holds.
    MateriauxForm& f = *MateriauxForm::instance();
    f.mnuQuitter_Click();
    EXPECT_TRUE(f.closed());
    EXPECT_EQ(file(), kFichier);
    EXPECT_EQ(main("HScroll1"), 5);   // the feed speed the main window had
}

TEST_F(Materiaux, CommitRules) {
    vx::config().V_Max = 8;
    MateriauxForm& f = open();
    // A value outside the column's range is refused with a message naming
    // the column, the cell kept (speeds: 1 to V_Max; percentages: 1 to 100).
    struct Case {
        int col;
        const char* typed;
        const char* cell;
        bool refused;
    } cases[] = {{2, "150", "40", true}, {4, "0", "70", true}, {3, "12", "2", true}, {3, "8", "8", false},
                 {6, "250", "250", false}, {5, "7", "7", false}};
    for (const Case& k : cases) {
        boites.shown.clear();
        edit(f, 2, k.col, QString::fromLatin1(k.typed));
        EXPECT_EQ(vx::tableMateriaux().cellule(2, k.col), QString::fromLatin1(k.cell)) << k.col;
        EXPECT_FALSE(c("txtEditPunti").visible());
        EXPECT_EQ(boites.shown.size(), k.refused ? 1u : 0u) << k.col << " " << k.typed;
    }
    EXPECT_EQ(c("HScroll1").value(), 7);      // the bar ends on column 5
    EXPECT_EQ(c("HScroll11").value(), 100);   // 40 % of column 2
    // Text over the radiation columns is dropped.
    edit(f, 2, 7, QStringLiteral("999"));
    EXPECT_EQ(vx::tableMateriaux().cellule(2, 7), QStringLiteral("100"));
    // Esc writes nothing, yet columns 2 to 6 are made whole.
    vx::tableMateriaux().setCellule(2, 6, QStringLiteral("40,7"));
    vx::tableMateriaux().setCellule(2, 4, QStringLiteral("abc"));
    openCell(f, 2, 1);
    EXPECT_EQ(c("txtEditPunti").text(), QStringLiteral("Bleu"));
    c("txtEditPunti").setText(QStringLiteral("Autre"));
    EXPECT_EQ(f.txtEditPunti_KeyPress(27), 0);
    EXPECT_EQ(row(2), QStringLiteral("Bleu|40|8|1|7|40|100|305|1|2"));
    // Numbers only in the number columns.
    openCell(f, 2, 3);
    EXPECT_EQ(f.txtEditPunti_KeyPress('a'), 0);
    EXPECT_EQ(f.txtEditPunti_KeyPress('5'), '5');
}

// A stored speed above the machine's maximum is not rewritten by an edit of
// another cell of its row.
TEST_F(Materiaux, StoredSpeedAboveTheMachineMaximumIsKept) {
    vx::config().V_Max = 6;
    MateriauxForm& f = open();
    edit(f, 2, 2, QStringLiteral("50"));
    EXPECT_EQ(vx::tableMateriaux().cellule(2, 2), QStringLiteral("50"));
    EXPECT_EQ(vx::tableMateriaux().cellule(2, 5), QStringLiteral("8"));
}

TEST_F(Materiaux, NamesTheFileCannotHoldAreRefused) {
    MateriauxForm& f = open();
    for (const char* name : {"A;B", "***"}) {
        boites.shown.clear();
        edit(f, 1, 1, QString::fromLatin1(name));
        EXPECT_EQ(vx::tableMateriaux().cellule(1, 1), QStringLiteral("Blanc 20kg")) << name;
        EXPECT_EQ(boites.shown.size(), 1u) << name;
    }
}

TEST_F(Materiaux, AddThenDelete) {
    MateriauxForm& f = open();
    f.mnuAjouter_Click();
    EXPECT_EQ(vx::tableMateriaux().Nb_Materiaux(), 3);
    EXPECT_EQ(f.Ligne_Courante(), 3);
    EXPECT_TRUE(c("txtEditPunti").visible());
    c("txtEditPunti").setText(QStringLiteral("Neuf"));
    f.txtEditPunti_LostFocus();
    // A new material starts from a heat law a test can use (V_Max 10 here).
    EXPECT_EQ(row(3), QStringLiteral("Neuf|40|2|70|8|50|100|300|0|0"));
    // "No" keeps it; "Yes" deletes the selected row, file and grid alike.
    boites.answers = {vx::answer::No};
    f.mnuSupprimer_Click();
    EXPECT_EQ(vx::tableMateriaux().Nb_Materiaux(), 3);
    f.Grille_Click(1);
    boites.answers = {vx::answer::Yes};
    f.mnuSupprimer_Click();
    EXPECT_EQ(vx::tableMateriaux().Nb_Materiaux(), 2);
    EXPECT_EQ(vx::tableMateriaux().cellule(1, 1), QStringLiteral("Bleu"));
    EXPECT_EQ(f.Ligne_Courante(), 2);   // the last row is selected
    EXPECT_EQ(file(), QByteArray("Bleu;40;2;70;8;40;100;305;1;2;\r\nNeuf;40;2;70;8;50;100;300;0;0;\r\n"));
}

TEST_F(Materiaux, DeletingTheOnlyMaterialLeavesNothingSelected) {
    write(QStringLiteral("MATERIAUX.RES"), "\r\nSeul;1;1;1;1;1;;;;;\r\n\r\n");
    MateriauxForm& f = open();
    ASSERT_EQ(vx::tableMateriaux().Nb_Materiaux(), 1);   // blank lines give no row
    boites.answers = {vx::answer::Yes};
    f.mnuSupprimer_Click();
    EXPECT_EQ(vx::tableMateriaux().Nb_Materiaux(), 0);
    EXPECT_EQ(f.Ligne_Courante(), 0);
    EXPECT_EQ(file(), QByteArray());
    // Activation does nothing; "Test" starts nothing and says why.
    f.Form_Activate();
    boites.shown.clear();
    f.Command8_Click(1);
    EXPECT_EQ(c("Command8(1)").caption(), QStringLiteral("Test"));
    EXPECT_TRUE(m.writes.empty());
    ASSERT_EQ(boites.shown.size(), 1u);
    EXPECT_TRUE(boites.shown.front().text.contains(QString::fromUtf8("aucun matériau"))) << boites.shown.front().text.toStdString();
}

TEST_F(Materiaux, ChartsAndRadiationPanel) {
    MateriauxForm& f = open();
    f.Grille_Click(2);   // 40 % at 2 mm/s, 70 % at 8 mm/s; chords 100 to 305
    const auto& h = f.graphiqueChauffe();
    ASSERT_EQ(h.size(), 11u);
    EXPECT_EQ(vx::num::fixed(h[0].valeur, 2), QStringLiteral("35,00"));
    EXPECT_EQ(vx::num::fixed(h[1].valeur, 2), QStringLiteral("40,00"));
    EXPECT_EQ(vx::num::fixed(h[7].valeur, 2), QStringLiteral("70,00"));
    EXPECT_EQ(vx::num::fixed(h[10].valeur, 2), QStringLiteral("85,00"));
    EXPECT_EQ(f.graphiqueRayonnement().size(), 21u);
    const QStringList list = c("List1").items();
    ASSERT_EQ(list.size(), 23);
    EXPECT_EQ(list[0], QStringLiteral("Corde      Rayonnement"));
    EXPECT_EQ(list[1], QString(32, u'-'));
    EXPECT_EQ(list[2], QStringLiteral(" 100      1,00"));
    EXPECT_EQ(list[22], QStringLiteral(" 300      1,98"));
    EXPECT_TRUE(c("MSChart2").visible());
    // "-" on a Corde_Max of 5: the box shows -5, the grid stores 5, and the
    // chart hides (Corde_Min above Corde_Max).
    c("Rayonnement(1)").setText(QStringLiteral("5"));
    f.PB_Plus_Click(1);
    EXPECT_EQ(c("Rayonnement(1)").text(), QStringLiteral("-5"));
    EXPECT_EQ(vx::tableMateriaux().cellule(2, 8), QStringLiteral("5"));
    EXPECT_FALSE(c("MSChart2").visible());
    EXPECT_EQ(c("List1").items().size(), 2);
    // A box without a number counts as 0 and draws nothing new.
    c("Rayonnement(1)").setText(QStringLiteral("300"));
    c("Rayonnement(3)").setText(QStringLiteral(","));
    EXPECT_EQ(vx::tableMateriaux().cellule(2, 10), QStringLiteral("0"));
    EXPECT_EQ(c("List1").items()[2], QStringLiteral(" 100      1,00"));
    // A new material: all zero, the equal-point rule gives heat(v) = v.
    f.mnuAjouter_Click();
    f.txtEditPunti_LostFocus();
    f.Grille_Click(3);
    vx::tableMateriaux().setCellule(3, 2, QString());
    vx::tableMateriaux().setCellule(3, 3, QString());
    vx::tableMateriaux().setCellule(3, 4, QString());
    vx::tableMateriaux().setCellule(3, 5, QString());
    f.Grille_Click(3);
    EXPECT_EQ(c("Text4").text(), QStringLiteral("-1"));
    EXPECT_EQ(c("Text2").text(), QStringLiteral("-1"));
    EXPECT_EQ(f.graphiqueChauffe()[4].valeur, 5);
}

TEST(MateriauxGraphiques, TheRadiationTableStopsAtAThousandChords) {
    const auto g = vx::materiaux::calculeGraphiques(40, 2, 70, 8, 0, 1e6, 1, 2);
    EXPECT_EQ(g.table.size(), 1002);
    EXPECT_EQ(g.rayonnement.size(), 1000u);
    const auto egal = vx::materiaux::calculeGraphiques(40, 2, 70, 8, 100, 100, 1, 2);
    EXPECT_EQ(egal.table.size(), 2);
    EXPECT_FALSE(egal.rayonnementVisible);
}

// ---- The calibration cut --------------------------------------------------------

TEST_F(Materiaux, ZigzagAndTheStoredPoint) {
    MateriauxForm& f = open();
    f.Grille_Click(2);
    c("Text6").setText(QString());          // back to 30
    c("Text7").setText(QStringLiteral("-5"));   // back to 10
    std::vector<double> hauteurs, xs;
    vx::drive::calibrationHooks().apresTrait = [&](int n) {
        if (n == 0) {
            EXPECT_EQ(c("Command8(0)").caption(), QStringLiteral("Valid"));
            EXPECT_FALSE(c("Command8(1)").enabled());
            EXPECT_FALSE(c("Grille").enabled());
            EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 1);
            // Moves of the speed bar and a typed heat show in the point's boxes.
            c("HScroll1").setValue(6);
            EXPECT_EQ(c("Text1").text(), QStringLiteral("6"));
        }
        if (n > 0 && n % 4 == 0) {
            hauteurs.push_back(y1());
            xs.push_back(x1());
        }
        if (n == 16) {
            c("Text3").setText(QStringLiteral("55"));
            f.Command8_Click(0);   // "Valid"
        }
    };
    f.Command8_Click(0);
    EXPECT_EQ(c("Text6").text(), QStringLiteral("30"));
    EXPECT_EQ(c("Text7").text(), QStringLiteral("10"));
    EXPECT_EQ(hauteurs, (std::vector<double>{20, 40, 20, 0}));
    EXPECT_EQ(xs, (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(row(2), QStringLiteral("Bleu|40|2|55|6|40|100|305|1|2"));
    EXPECT_EQ(file(), QByteArray("Blanc 20kg;42;2;65;6;50;100;300;1,2;0,8;\r\nBleu;40;2;55;6;40;100;305;1;2;\r\n"));
    EXPECT_EQ(c("Command8(0)").caption(), QStringLiteral("Test"));
    EXPECT_TRUE(c("Command8(1)").enabled());
    EXPECT_TRUE(c("Grille").enabled());
    EXPECT_EQ(main("PB_Chauffe"), 0);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    expectSafe();
    // "Valid" redrew the heat chart with the new point.
    EXPECT_EQ(vx::num::fixed(f.graphiqueChauffe()[5].valeur, 2), QStringLiteral("55,00"));
}

TEST_F(Materiaux, AZeroBecomesOneAndIsSaved) {
    write(QStringLiteral("MATERIAUX.RES"), "Zero;0;0;50;5;40;;;;;\r\n");
    MateriauxForm& f = open();
    vx::drive::calibrationHooks().apresTrait = [&](int n) {
        if (n == 2) f.Form_Escape();
    };
    f.Command8_Click(1);
    EXPECT_EQ(file(), QByteArray("Zero;1;1;50;5;40;;;;;\r\n"));
    expectSafe();
}

// Every way out of a cut but "Valid" stores nothing and leaves the machine safe.
TEST_F(Materiaux, EveryOtherWayOutStoresNothingAndLeavesTheWireCold) {
    struct Way {
        const char* name;
        std::function<void(MateriauxForm&)> act;
    } ways[] = {
        {"Esc", [](MateriauxForm& f) { f.Form_Escape(); }},
        {"gauge STOP", [](MateriauxForm&) { vx::drive::Stop_Mouvement(); }},
        {"add refused", [](MateriauxForm& f) { f.mnuAjouter_Click(); }},
        {"delete refused", [](MateriauxForm& f) { f.mnuSupprimer_Click(); }},
        {"quit refused", [](MateriauxForm& f) { f.mnuQuitter_Click(); }},
        {"close box", [](MateriauxForm& f) { EXPECT_FALSE(f.Form_QueryUnload()); }},
        {"error", [](MateriauxForm&) { throw std::runtime_error("panne"); }},
        {"program end", [](MateriauxForm& f) { f.finProgramme(); }},
    };
    for (const Way& w : ways) {
        write(QStringLiteral("MATERIAUX.RES"), kFichier);
        MateriauxForm& f = open();
        boites.shown.clear();
        boites.chaudAuMessage.clear();
        int traits = 0;
        vx::drive::calibrationHooks().apresTrait = [&](int n) {
            traits = n;
            if (n == 3) {
                c("Text4").setText(QStringLiteral("77"));
                f.Form_Activate();   // the cut keeps its row
                EXPECT_EQ(f.Ligne_Courante(), 2) << w.name;
                w.act(f);
            }
        };
        f.Grille_Click(2);
        f.Command8_Click(1);
        EXPECT_LT(traits, 8) << w.name;
        EXPECT_EQ(row(2), QStringLiteral("Bleu|40|2|70|8|40|100|305|1|2")) << w.name;
        EXPECT_EQ(file(), kFichier) << w.name;
        for (bool chaud : boites.chaudAuMessage) EXPECT_FALSE(chaud) << w.name;
        if (std::string(w.name).find("refused") != std::string::npos || std::string(w.name) == "close box") {
            EXPECT_EQ(boites.messages(), QStringList({QStringLiteral("Test en cours")})) << w.name;
        }
        EXPECT_EQ(c("Command8(1)").caption(), QStringLiteral("Test")) << w.name;
        EXPECT_TRUE(c("Grille").enabled()) << w.name;
        expectSafe();
        vx::resetForms();
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        m[QStringLiteral("HScroll11")].setRange(1, 250);
        m[QStringLiteral("HScroll1")].setRange(1, 10);
        m[QStringLiteral("HScroll1")].setValue(5);
    }
}

TEST_F(Materiaux, AFailedSaveSaysSo) {
    MateriauxForm& f = open();
    edit(f, 1, 1, QStringLiteral("Autre"));
    // The file's place is taken by a folder: nothing can be written there.
    QFile::remove(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("MATERIAUX.RES/garde")));
    boites.shown.clear();
    boites.answers = {vx::answer::Yes};
    f.mnuQuitter_Click();
    // The question, then the failure; the form stays open with its changes.
    ASSERT_EQ(boites.shown.size(), 2u);
    EXPECT_EQ(boites.shown[0].buttons, int(vx::Buttons::YesNoCancel));
    EXPECT_TRUE(boites.shown[1].text.contains(QStringLiteral("MATERIAUX.RES"))) << boites.shown[1].text.toStdString();
    EXPECT_TRUE(QDir(tmp.filePath(QStringLiteral("MATERIAUX.RES/garde"))).exists());
    EXPECT_FALSE(f.closed());
    EXPECT_TRUE(f.modifie());
}

// A list that differs from its file is asked about when the form closes
// (menu or close box): Cancel keeps the form open, Discard closes it with
// the file as it was, Save writes it. An unchanged list asks nothing.
TEST_F(Materiaux, ChangesAreAskedAboutBeforeTheFormCloses) {
    struct Case {
        bool change;
        int answer;
        bool closeBox;
        bool asked, closes, saved;
    } cases[] = {
        {false, vx::answer::Cancel, false, false, true, false},
        {false, vx::answer::Cancel, true, false, true, false},
        {true, vx::answer::Cancel, false, true, false, false},
        {true, vx::answer::Cancel, true, true, false, false},
        {true, vx::answer::No, false, true, true, false},
        {true, vx::answer::No, true, true, true, false},
        {true, vx::answer::Yes, false, true, true, true},
        {true, vx::answer::Yes, true, true, true, true},
    };
    for (const Case& k : cases) {
        const int n = int(&k - cases);
        write(QStringLiteral("MATERIAUX.RES"), kFichier);
        MateriauxForm& f = open();
        if (k.change) edit(f, 2, 1, QStringLiteral("Rose"));
        EXPECT_EQ(f.modifie(), k.change) << n;
        boites.shown.clear();
        boites.answers = {k.answer};
        if (k.closeBox) {
            if (f.Form_QueryUnload()) f.Form_Unload();
        } else {
            f.mnuQuitter_Click();
        }
        int questions = 0;
        for (const auto& s : boites.shown) questions += s.buttons == int(vx::Buttons::YesNoCancel);
        EXPECT_EQ(questions, k.asked ? 1 : 0) << n;
        EXPECT_EQ(f.closed(), k.closes) << n;
        EXPECT_EQ(file().contains("Rose;"), k.saved) << n;
        if (!k.closes) {
            EXPECT_EQ(row(2).section(u'|', 0, 0), QStringLiteral("Rose")) << n;
        }
        // No cut was run from the window: opening and closing it touched
        // no output of the machine.
        EXPECT_TRUE(m.writes.empty()) << n;
        EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0) << n;
        vx::resetForms();
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        m[QStringLiteral("HScroll11")].setRange(1, 250);
        m[QStringLiteral("HScroll1")].setRange(1, 10);
        m[QStringLiteral("HScroll1")].setValue(5);
    }
}

TEST_F(Materiaux, ARowThatCannotSetTheBarsStartsNoCut) {
    write(QStringLiteral("MATERIAUX.RES"), "Vite;40;12;50;5;40;;;;;\r\nChaud;150;2;50;5;40;;;;;\r\nRien;abc;2;50;5;40;;;;;\r\n");
    MateriauxForm& f = open();
    for (int r = 1; r <= 3; ++r) {
        boites.shown.clear();
        f.Grille_Click(r);
        f.Command8_Click(1);
        EXPECT_EQ(c("Command8(1)").caption(), QStringLiteral("Test")) << r;
        EXPECT_EQ(boites.shown.size(), 1u) << r;
        EXPECT_TRUE(m.writes.empty()) << r;
    }
}

} // namespace

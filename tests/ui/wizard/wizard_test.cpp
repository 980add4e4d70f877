// The cut wizard over its model, without a window: the filling from a known
// main window, the wing writes and their guard, the chord checks, the
// cut-features rule, the toolbar steps, the material, heat and speed, the
// needles, the previews and the mends.
#include "core/config.h"
#include "app/wingfields.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/messages.h"
#include "drive/reglage.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textbox.h"
#include "ui/block/bloc_model.h"
#include "ui/main/main_controller.h"
#include "ui/wizard/cds_form.h"
#include "ui/wizard/cds_model.h"
#include "ui/wizard/cds_placement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <ostream>

// The overload has to live in QString's own namespace, because googletest finds PrintTo by
// argument-dependent lookup. The two macros keep that true when Qt is built inside a namespace.
// Without it a failed comparison would not print the text readably.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using vx::cds::CdsForm;

// The rows stand in the file in another order than in the wizard: sorted, with "libre" added, they
// become Blanc 20kg, Egales, libre, Rose. Rose puts the heat at 40 for speed 2 and at 80 for speed
// 6. Egales has speed 3 at both ends, so no line can be drawn through its points.
const QByteArray kMateriaux = "Rose;40;2;80;6;50;100;300;1;2;\r\n"
                              "Blanc 20kg;30;1;70;5;40;100;300;1;2;\r\n"
                              "Egales;40;3;80;3;50;100;300;1;2;\r\n";

// Stands in for the edit box that a key handler looks at: a fixed text, the caret after its last
// character and nothing selected, so a typed character counts as appended.
class Box : public vx::TextBoxRef {
public:
    explicit Box(QString t) : t_(std::move(t)) {}
    QString text() const override { return t_; }
    int selStart() const override { return int(t_.size()); }
    int selLength() const override { return 0; }

private:
    QString t_;
};

// Each test gets freshly reset forms and charts, a temporary program folder and scripted dialogs.
// The tests type into a control of one model and read the effect from the other models or from the
// shared globals, so no window is needed.
class Wizard : public ::testing::Test {
public:
    // The main window is installed and filled before any test calls open(), since the opening
    // copies from it. What is set here is process-wide, so each value a test relies on is given
    // again and not left to what an earlier test wrote.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        vx::resetForms();
        vx::resetCharts();
        vx::drive::reglage().Valeur_Chauffe = 125;
        vx::drive::reglage().PB_Chauffe = 0;
        // Both copies are taken before the lines below overwrite the shared values; TearDown puts
        // them back from here.
        savedConfig = vx::config();
        savedBloc = vx::blocDefauts();
        vx::folder::setProgram(tmp.path());
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        // Messages 15 and 16 are the two that the chord checks raise, and C1 and C2 are the
        // captions that the heat tests expect on the labels.
        write(QStringLiteral("Lang/FRANCAIS.LNG"),
              "[Messages]\r\n15=Corde emplanture trop petite\r\n16=Corde saumon trop grande\r\n"
              "[BLOC]\r\nC1=Chauffe Fixe\r\nC2=Chauffe Asservie\r\n");
        write(QStringLiteral("MATERIAUX.RES"), kMateriaux);
        vx::Globals& G = vx::g();
        G.Langue = QStringLiteral("0");
        G.Index_Materiau = 0;
        G.CDS_Actif = true;
        vx::config().Timer_Chauffe = 250;
        vx::config().V_Max = 10;
        vx::config().Table_Courante = QStringLiteral("Default");
        vx::Bloc_Defauts& b = vx::blocDefauts();
        b.Bloc_Largeur = 600;
        b.Bloc_Longueur = 400;
        b.Bloc_Hauteur = 200;
        b.Marge_Gauche = 100;
        b.Marge_Inferieure = 10;
        b.Marge_a_Vide = 50;
        b.Marge_Basse = 20;
        b.Marge_Haute = 30;
        // The screen size is given at 15 units to the pixel, the same scale as the form's Width
        // and Height. The centring test depends on it: (28800 - 9240) / 2 gives a Left of 9780.
        vx::cds::crochets().ecran = [] { return std::pair<int, int>(1920 * 15, 1080 * 15); };
        // The numbers are collected in order, so a test can compare the whole list and also notice
        // a message too many. The lambda holds this fixture's address and must be taken out before
        // the fixture goes.
        vx::setMessageObserver([this](int n) { messages << n; });

        vx::mainwin::install();
        main("Text17", "400");
        main("Text2", "200");
        main("Text3", "150");
        main("Text1", "30");
        main("Text4", "20");
        main("Text22", "0");
        main("Text28", "0");
        main("Text15", "0");
        main("Text27", "0");
        // The range comes before the value, so that 125 already lies inside it. With a maximum of
        // 250 it stands for 50 %, the figure the wizard's heat slider is expected to open with.
        vx::Control& heat = m()[QStringLiteral("HScroll11")];
        heat.setRange(1, 250);
        heat.setValue(125);
        vx::Control& feed = m()[QStringLiteral("HScroll1")];
        feed.setRange(1, 10);
        feed.setValue(5);
        cds = &vx::cds::install();
    }
    // The observer and the hooks go first: they hold references to the fixture or to local
    // variables of a test body that has already ended. The saved settings follow, so later tests
    // in the same process find them unchanged.
    void TearDown() override {
        vx::setMessageObserver({});
        vx::cds::crochets() = {};
        vx::resetForms();
        vx::resetCharts();
        vx::config() = savedConfig;
        vx::blocDefauts() = savedBloc;
        vx::folder::setProgram(QString());
        vx::g().CDS_Actif = false;
        vx::g().Index_Materiau = 0;
    }
    // A failed ASSERT_TRUE leaves only this method; the test is marked as failed but its body runs
    // on.
    void write(const QString& name, const QByteArray& content) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The form is looked up by name at each call and not kept, so no reference outlives a
    // resetForms().
    static vx::FormModel& m() { return vx::form(QStringLiteral("Main")); }
    static void main(const char* name, const char* text) { m()[QString::fromLatin1(name)].setText(QString::fromUtf8(text)); }
    static QString mt(const char* name) { return m()[QString::fromLatin1(name)].text(); }
    static int mv(const char* name) { return m()[QString::fromLatin1(name)].value(); }
    vx::FormModel& f() { return cds->model(); }
    vx::Control& c(const char* name) { return f()[QString::fromUtf8(name)]; }
    // Loading and activating are separate steps, in this order. Tests that need other starting
    // values set them in the main window or the shared settings before calling this.
    void open() {
        cds->Form_Load();
        cds->Form_Activate();
    }
    // Two profiles loaded into the main window's charts, as a project leaves them.
    void profils() {
        // The second point of each file is the one checked later, in row 2, column 2 of the
        // charts: 0.05 for the root and 0.08 for the tip.
        write(QStringLiteral("A.dat"), "A\r\n1.0 0.0\r\n0.5 0.05\r\n0.0 0.0\r\n0.5 -0.03\r\n1.0 0.0\r\n");
        write(QStringLiteral("B.dat"), "B\r\n1.0 0.0\r\n0.5 0.08\r\n0.0 0.0\r\n0.5 -0.02\r\n1.0 0.0\r\n");
        vx::g().Fichier_Emplanture = tmp.filePath(QStringLiteral("A.dat"));
        vx::g().Fichier_Saumon = tmp.filePath(QStringLiteral("B.dat"));
        vx::Charge_Profil(1, vx::rootChart(), 1);
        vx::Charge_Profil(2, vx::tipChart(), 1);
    }
    // Sends key 13 with a snapshot of the field's text taken before the call. The result is the
    // key the handler lets through, 0 when it swallows it. Corrections are read from the control,
    // since the box itself never changes.
    int enter(const char* name) {
        Box b(c(name).text());
        return cds->KeyPress(QString::fromLatin1(name), 13, &b);
    }

    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    // Declared after dlg, whose address it holds, so it is destroyed first and never points to a
    // dead object.
    vx::ScopedDialogs scope{&dlg};
    CdsForm* cds = nullptr;
    QList<int> messages;
    vx::Config_Machine savedConfig;
    vx::Bloc_Defauts savedBloc;
};

// ---- Init_CDS ------------------------------------------------------------------

TEST_F(Wizard, OpensFilledFromTheMainWindowCentredOnItsFirstTab) {
    // Leaves the wizard on its last tab beforehand, so the later check for tab 0 proves that
    // opening moves it back.
    c("sstab1").setValue(3);
    vx::g().Index_Materiau = 2;
    m()[QStringLiteral("Combo1")].setListIndex(1);
    main("zFleche", "25");
    open();
    EXPECT_EQ(c("env").text(), QStringLiteral("400"));
    EXPECT_EQ(c("corde_empl").text(), QStringLiteral("200"));
    EXPECT_EQ(c("corde_saum").text(), QStringLiteral("150"));
    EXPECT_EQ(c("ep_empl").text(), QStringLiteral("30"));
    EXPECT_EQ(c("ep_saum").text(), QStringLiteral("20"));
    EXPECT_EQ(c("peau_empl").text(), QStringLiteral("0"));
    EXPECT_EQ(c("sstab1").value(), 0);
    EXPECT_TRUE(c("Command6").enabled());
    const vx::Control& forme = c("Form");
    EXPECT_EQ(forme.extra(QStringLiteral("Width")).toInt(), 9240);
    EXPECT_EQ(forme.extra(QStringLiteral("Height")).toInt(), 7995);
    EXPECT_EQ(forme.extra(QStringLiteral("Left")).toInt(), (1920 * 15 - 9240) / 2);
    EXPECT_EQ(forme.extra(QStringLiteral("Top")).toInt(), (1080 * 15 - 7995) / 2);
    // The sliders from the main window's bars, the block fields from the shared values.
    EXPECT_EQ(c("i_chauffe").maximum(), 100);
    // The main bar stands at 125 of 250 and the wizard's slider counts in percent, hence 50. The
    // speed slider takes the main bar's 5 and its maximum of 10 as they are.
    EXPECT_EQ(c("i_chauffe").value(), 50);
    EXPECT_EQ(c("Indice(1)").text(), QStringLiteral("50"));
    EXPECT_EQ(c("I_Vitesse").maximum(), 10);
    EXPECT_EQ(c("I_Vitesse").value(), 5);
    EXPECT_EQ(c("Indice(0)").text(), QStringLiteral("5"));
    EXPECT_EQ(c("I_Table").text(), QStringLiteral("Default"));
    EXPECT_EQ(c("I_Longueur_Bloc").text(), QStringLiteral("400"));
    EXPECT_EQ(c("I_MARGE_H").text(), QStringLiteral("30"));
    EXPECT_EQ(c("Text1").text(), QStringLiteral("30"));
    EXPECT_EQ(c("UserControl11").text(), QStringLiteral("50"));
    EXPECT_EQ(c("i_align").listIndex(), 1);
    // Compared with what the main window holds now and not with the 25 typed above, because the
    // block form's rules may refuse a sweep that does not fit the block.
    EXPECT_EQ(c("i_Fleche").text(), mt("zFleche"));
    // The sorted list: Blanc 20kg, Egales, libre, Rose; the saved material chosen.
    const QStringList items = c("I_Matiere").items();
    // Three rows from the file plus "libre". Index_Materiau counts positions in this sorted list
    // and not rows of the file, so 2 means "libre" here.
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[0].startsWith(QLatin1String("Blanc 20kg")));
    EXPECT_EQ(items[2], QStringLiteral("libre"));
    EXPECT_EQ(c("I_Matiere").listIndex(), 2);
    EXPECT_FALSE(f().filling);
    // Filling wrote nothing back into the main window.
    EXPECT_EQ(mt("Text17"), QStringLiteral("400"));
    EXPECT_EQ(mv("HScroll11"), 125);
    EXPECT_EQ(mv("HScroll1"), 5);
}

// Togglebutton3, the cut-features switch, is set to 0 while Check1 and Option1 are 1. The wizard's
// boxes must copy those controls themselves and not be cleared because the switch is off.
TEST_F(Wizard, TheSparBoxesFollowTheMainWindowEvenWithTheCutFeaturesOff) {
    m()[QStringLiteral("Check1")].setValue(1);
    m()[QStringLiteral("Check2")].setValue(0);
    m()[QStringLiteral("Option1")].setValue(1);
    m()[QStringLiteral("Togglebutton3")].setValue(0);
    open();
    EXPECT_EQ(c("i_Longeron_Intrados").value(), 1);
    EXPECT_EQ(c("i_Longeron_extrados").value(), 0);
    EXPECT_EQ(c("I_Saignee").value(), 1);
}

TEST_F(Wizard, AMaterialIndexBeyondTheListLeavesTheListsOwnChoice) {
    // The list has four entries, so 9 fits none. The choice stays on entry 0, Blanc 20kg, whose
    // first figure, 30, then shows in Text40(0).
    vx::g().Index_Materiau = 9;
    open();
    EXPECT_EQ(c("I_Matiere").listIndex(), 0);
    EXPECT_EQ(c("Text40(0)").text(), QStringLiteral("30"));
    // The rows after it are still copied.
    EXPECT_EQ(c("I_Hauteur_Bloc").text(), QStringLiteral("200"));
    EXPECT_TRUE(dlg.messages().isEmpty());
}

TEST_F(Wizard, ACopyThatFailsIsShownAndTheWizardStaysUsable) {
    // "abc" cannot be turned into a heat percentage, so the copy into i_chauffe fails. The checks
    // below want one message naming that control and the later copies still made.
    main("Indice", "abc");
    m()[QStringLiteral("HScroll1")].setValue(5);
    open();
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_TRUE(dlg.messages()[0].contains(QLatin1String("i_chauffe")));
    EXPECT_EQ(c("I_Vitesse").value(), 5);
    EXPECT_EQ(c("I_Marge").text(), QStringLiteral("100"));
    // If the failed copy left the filling flag up, the wing fields would stop writing to the main
    // window for good. Typing 450 just below proves that they still do.
    EXPECT_FALSE(f().filling);
    c("env").setText(QStringLiteral("450"));
    EXPECT_EQ(mt("Text17"), QStringLiteral("450"));
}

TEST_F(Wizard, WithoutAMaterialsFileTheListHoldsLibreAlone) {
    // Removed after SetUp has written it and before the wizard opens, so the list is built without
    // a file.
    QFile::remove(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
    open();
    EXPECT_EQ(c("I_Matiere").items(), QStringList{QStringLiteral("libre")});
    EXPECT_EQ(c("I_Matiere").listIndex(), 0);
    c("I_Vitesse").setValue(7);
    EXPECT_EQ(mv("HScroll1"), 7);
}

// ---- Wing data ---------------------------------------------------------------------

TEST_F(Wizard, WingFieldsAreWrittenIntoTheMainWindowExceptWhileFilling) {
    open();
    c("env").setText(QStringLiteral("520"));
    c("ep_empl").setText(QStringLiteral("32"));
    // An emptied thickness becomes "0" in the wizard as well as in the main window, unlike an
    // emptied chord, which takes the old value back. Decimals keep their comma on the way across.
    c("ep_saum").setText(QString());
    c("peau_empl").setText(QStringLiteral("0,5"));
    c("I_Vrillage").setText(QStringLiteral("-2"));
    EXPECT_EQ(mt("Text17"), QStringLiteral("520"));
    EXPECT_EQ(mt("Text1"), QStringLiteral("32"));
    EXPECT_EQ(c("ep_saum").text(), QStringLiteral("0"));
    EXPECT_EQ(mt("Text4"), QStringLiteral("0"));
    EXPECT_EQ(mt("Text22"), QStringLiteral("0,5"));
    EXPECT_EQ(mt("Text15"), QStringLiteral("-2"));
    // Raises by hand the flag that is up during the opening. Without this guard, a wizard being
    // filled would write half-copied values back into the window it is reading from.
    f().filling = true;
    for (const char* n : {"env", "corde_empl", "corde_saum", "ep_empl", "ep_saum"}) c(n).setText(QStringLiteral("77"));
    c("I_Vrillage").setText(QStringLiteral("3"));
    f().filling = false;
    EXPECT_EQ(mt("Text17"), QStringLiteral("520"));
    EXPECT_EQ(mt("Text2"), QStringLiteral("200"));
    EXPECT_EQ(mt("Text3"), QStringLiteral("150"));
    EXPECT_EQ(mt("Text1"), QStringLiteral("32"));
    EXPECT_EQ(mt("Text15"), QStringLiteral("-2"));
}

TEST_F(Wizard, AnEmptiedOrUnreadableChordFallsBackOnTheMainWindows) {
    open();
    c("corde_empl").setText(QString());
    EXPECT_EQ(c("corde_empl").text(), QStringLiteral("200"));
    EXPECT_EQ(mt("Text2"), QStringLiteral("200"));
    // An unreadable text is treated like an empty one: the main window still holds 150, and that
    // comes back into the field. A readable number then passes through as usual.
    c("corde_saum").setText(QStringLiteral("x"));
    EXPECT_EQ(c("corde_saum").text(), QStringLiteral("150"));
    c("corde_saum").setText(QStringLiteral("120"));
    EXPECT_EQ(mt("Text3"), QStringLiteral("120"));
}

TEST_F(Wizard, EnterInAChordChecksRootAgainstTip) {
    open();
    // A root of 150 against a tip of 200 breaks the rule that the root chord is not smaller than
    // the tip. Typing the values raises no message; the check waits for Enter.
    c("corde_empl").setText(QStringLiteral("150"));
    c("corde_saum").setText(QStringLiteral("200"));
    enter("corde_empl");
    EXPECT_EQ(messages, QList<int>{15});
    // The corrected field takes the other chord's value. Entered at the root, 150 becomes the
    // tip's 200 with message 15. Entered at the tip, 200 becomes the root's 150 with message 16,
    // the key is swallowed and the focus is sent back to the tip.
    EXPECT_EQ(c("corde_empl").text(), QStringLiteral("200"));
    messages.clear();
    c("corde_empl").setText(QStringLiteral("150"));
    QString focus;
    vx::cds::crochets().focus = [&](const QString& n) { focus = n; };
    EXPECT_EQ(enter("corde_saum"), 0);
    EXPECT_EQ(messages, QList<int>{16});
    EXPECT_EQ(c("corde_saum").text(), QStringLiteral("150"));
    EXPECT_EQ(focus, QStringLiteral("corde_saum"));
    messages.clear();
    // Equal chords pass; the fields keep whole numbers only.
    enter("corde_empl");
    EXPECT_TRUE(messages.isEmpty());
    Box b(QStringLiteral("12"));
    // The handler returns the key itself to accept it and 0 to drop it, so a digit passes while a
    // comma or a minus sign is refused.
    EXPECT_EQ(cds->KeyPress(QStringLiteral("env"), '7', &b), '7');
    EXPECT_EQ(cds->KeyPress(QStringLiteral("env"), ',', &b), 0);
    EXPECT_EQ(cds->KeyPress(QStringLiteral("Text2"), '-', &b), 0);
}

TEST_F(Wizard, TheCutFeaturesFollowTheSkinsAndTheThreeBoxes) {
    profils();
    open();
    // One row is one combination of two skins and three boxes, with the cut-features state
    // expected in the last column. After the row with nothing set, each row sets a single input,
    // so any one of them alone must switch the features on.
    struct Cas {
        const char* peauEmpl;
        const char* peauSaum;
        int saignee, intrados, extrados;
        int decoupes;
    };
    const Cas cas[] = {
        {"0", "0", 0, 0, 0, 0}, {"0,1", "0", 0, 0, 0, 1}, {"0", "2", 0, 0, 0, 1},
        {"0", "0", 1, 0, 0, 1}, {"0", "0", 0, 1, 0, 1}, {"0", "0", 0, 0, 1, 1},
    };
    for (const Cas& k : cas) {
        // All five inputs are written in each round, so nothing set by the previous row is left to
        // influence the result.
        c("I_Saignee").setValue(k.saignee);
        c("i_Longeron_Intrados").setValue(k.intrados);
        c("i_Longeron_extrados").setValue(k.extrados);
        c("peau_empl").setText(QString::fromLatin1(k.peauEmpl));
        c("peau_saum").setText(QString::fromLatin1(k.peauSaum));
        EXPECT_EQ(mv("Togglebutton3"), k.decoupes) << k.peauEmpl << ' ' << k.peauSaum << ' ' << k.saignee;
        EXPECT_EQ(mv("Option1"), k.saignee);
        EXPECT_EQ(mv("Check1"), k.intrados);
        EXPECT_EQ(mv("Check2"), k.extrados);
    }
}

TEST_F(Wizard, TheSweepAndTheDihedralTakeTheMainWindowsRanges) {
    // Writing the sweep and the dihedral runs the block form's own rules,
    // which keep a value only when the wing fits the block and the machine:
    // room for both.
    vx::config().Machine_Longueur = 5000;
    vx::config().Machine_Hauteur = 1000;
    vx::Bloc_Defauts& b = vx::blocDefauts();
    // The shared block values are enlarged before open(), since the opening copies them into the
    // wizard's fields.
    b.Bloc_Longueur = 3000;
    b.Marge_a_Vide = 1500;
    b.Bloc_Hauteur = 600;
    b.Marge_Haute = 200;
    open();
    c("i_align").setListIndex(3);
    // Values out of range are brought to the nearest limit and not refused. The sweep runs from
    // -500 to 500, so 600 becomes 500; the dihedral's range is uneven, from -5 to 8, so 9 becomes
    // 8 and -6 becomes -5.
    c("i_Fleche").setText(QStringLiteral("600"));
    EXPECT_EQ(c("i_Fleche").text(), QStringLiteral("500"));
    EXPECT_EQ(mt("zFleche"), QStringLiteral("500"));
    c("i_Fleche").setText(QStringLiteral("-700"));
    EXPECT_EQ(c("i_Fleche").text(), QStringLiteral("-500"));
    c("I_Diedre").setText(QStringLiteral("9"));
    EXPECT_EQ(c("I_Diedre").text(), QStringLiteral("8"));
    c("I_Diedre").setText(QStringLiteral("-6"));
    EXPECT_EQ(c("I_Diedre").text(), QStringLiteral("-5"));
}

TEST_F(Wizard, TheAlignmentGoesToBothFormsAndBringsTheMainSweepBack) {
    open();
    // One choice in the wizard must reach the main window and the block form alike. The sweep is
    // then read back, so the wizard shows what the main window holds after the change.
    c("i_align").setListIndex(0);
    EXPECT_EQ(mv("Combo1"), 0);
    EXPECT_EQ(vx::bloc::blocForm()[QStringLiteral("Combo1")].listIndex(), 0);
    EXPECT_EQ(c("i_Fleche").text(), mt("zFleche"));
}

TEST_F(Wizard, ToolbarStepsStopAtTheFirstAndTheLastTab) {
    open();
    // Button 4 steps back and button 5 steps forward. At tab 0 the back step does nothing, and
    // five forward steps end at tab 3, not at 5.
    cds->Toolbar_Click(4);
    EXPECT_EQ(c("sstab1").value(), 0);
    for (int i = 0; i < 5; ++i) cds->Toolbar_Click(5);
    EXPECT_EQ(c("sstab1").value(), 3);
    cds->Toolbar_Click(4);
    EXPECT_EQ(c("sstab1").value(), 2);
}

TEST_F(Wizard, TheWingViewTabWritesTheInfoBoxes) {
    // Set before open(), because the info boxes show the height that the wizard copied when it
    // opened.
    vx::blocDefauts().Bloc_Hauteur = 300;
    open();
    c("UserControl11").setText(QStringLiteral("5"));
    // Switching to tab 1 triggers the writing of the four info boxes. It also brings UserControl11
    // and I_MARGE_L into agreement, although a 5 was typed into just one of them.
    c("sstab1").setValue(1);
    EXPECT_EQ(c("Text2").text(), QStringLiteral("Hauteur : 300 m/m"));
    EXPECT_EQ(c("Text3").text(), QStringLiteral("Longueur : 400 m/m"));
    EXPECT_EQ(c("Text4").text(), QStringLiteral("Emplanture : 200 m/m"));
    EXPECT_EQ(c("Text5").text(), QStringLiteral("Saumon : 150 m/m"));
    EXPECT_EQ(c("UserControl11").text(), c("I_MARGE_L").text());
}

TEST_F(Wizard, TheWizardIsNoLongerInUseOnEveryWayOut) {
    open();
    EXPECT_TRUE(vx::g().CDS_Actif);
    bool ferme = false;
    vx::cds::crochets().fermeFenetre = [&] { ferme = true; };
    cds->Toolbar_Click(1);
    EXPECT_FALSE(vx::g().CDS_Actif);
    EXPECT_TRUE(ferme);
    // The flag is raised again before each way out; otherwise the second and third checks would
    // pass on what the first one had cleared.
    vx::g().CDS_Actif = true;
    cds->Form_QueryUnload();
    EXPECT_FALSE(vx::g().CDS_Actif);
    vx::g().CDS_Actif = true;
    cds->Form_Unload();
    EXPECT_FALSE(vx::g().CDS_Actif);
}

TEST_F(Wizard, TheActivationTakesTheClearanceAndCentresTheScrollBar) {
    vx::bloc::blocForm()[QStringLiteral("I_degagement")].setListIndex(2);
    open();
    EXPECT_EQ(c("I_degagement").listIndex(), 2);
    EXPECT_EQ(c("VScroll1").maximum(), vx::cds::kPicture4Hauteur / 15);
    // The middle of an odd range falls on a half, which goes to the even neighbour: 59 gives 29.5
    // and then 30, while 61 gives 30.5 and then 30.
    EXPECT_EQ(c("VScroll1").value(), static_cast<int>(vx::num::roundHalfEvenInt(vx::cds::kPicture4Hauteur / 15 / 2.0)));
    // With nothing chosen in the block form, a second activation falls back on the first entry and
    // does not copy the -1.
    vx::bloc::blocForm()[QStringLiteral("I_degagement")].setListIndex(-1);
    cds->Form_Activate();
    EXPECT_EQ(c("I_degagement").listIndex(), 0);
}

// ---- Material, heat and speed ------------------------------------------------------

// The automatic heat on the line through (2, 40) and (6, 80).
TEST(ChauffeAuto, TheMaterialsLineWholePartAndCaps) {
    // For chauffeMax "80" the line is 20 + 10 x vitesse, so speed 4 gives 60 and speed 10 gives
    // 120, cut to 100. With "82" the slope is 10.5 and speed 3 gives 50.5, of which 50 is kept.
    // The bounds act before the share: with a maximum of 90, 120 is cut to 90, and 90 % of 90 is
    // 81.
    struct Cas {
        int vitesse;
        const char* chauffeMax;
        int minimum, maximum;
        int attendu;
    };
    const Cas cas[] = {
        {2, "80", 0, 100, 40}, {6, "80", 0, 100, 80}, {4, "80", 0, 100, 60}, {10, "80", 0, 100, 100},
        {0, "80", 0, 100, 20}, {3, "80", 0, 100, 50}, {3, "82", 0, 100, 50},
        // The slider's own bounds and the share of its maximum, halves to even.
        {10, "80", 0, 90, 81}, {0, "80", 30, 100, 30}, {3, "80", 0, 5, 0}, {3, "80", 0, 250, 125},
    };
    for (const Cas& k : cas) {
        const std::optional<int> h = vx::cds::chauffeAuto(QStringLiteral("40"), QStringLiteral("2"),
                                                          QString::fromLatin1(k.chauffeMax), QStringLiteral("6"),
                                                          k.vitesse, k.minimum, k.maximum);
        ASSERT_TRUE(h);
        EXPECT_EQ(*h, k.attendu) << k.vitesse << ' ' << k.chauffeMax << ' ' << k.maximum;
    }
    // Leading numbers with a decimal point: "2,5" reads 2.
    EXPECT_EQ(vx::cds::chauffeAuto(QStringLiteral("40"), QStringLiteral("2,5"), QStringLiteral("80"),
                                   QStringLiteral("6.0"), 4, 0, 100),
              60);
    // Two equal speeds leave no slope to calculate with, and four empty fields give no line
    // either. Both return an empty optional and not a heat of 0, so a caller can leave its slider
    // alone.
    EXPECT_FALSE(vx::cds::chauffeAuto(QStringLiteral("40"), QStringLiteral("3"), QStringLiteral("80"),
                                      QStringLiteral("3"), 4, 0, 100));
    EXPECT_FALSE(vx::cds::chauffeAuto(QString(), QString(), QString(), QString(), 4, 0, 100));
}

TEST(Aiguille, TheNeedlesCourseAndItsTwoSteps) {
    const double x1 = 870, y1 = 885;
    // Undoes the drawing formula: the first argument recovers the sine and the second the cosine
    // of the needle's angle, so the checks below can be written in degrees.
    auto angle = [&](double v, double m) {
        const vx::cds::Aiguille a = vx::cds::aiguille(v, m, x1, y1);
        // Back from the end to the angle: X2 = X1 - sin(a) X1/2, Y2 = Y1 cos(a)/2 + Y1.
        return std::atan2((x1 - a.x2) / (x1 / 2), (a.y2 - y1) / (y1 / 2)) * 180 / M_PI;
    };
    const vx::cds::Aiguille zero = vx::cds::aiguille(0, 100, x1, y1);
    EXPECT_NEAR(zero.x2, 435, 1e-9);
    EXPECT_NEAR(zero.y2, 885, 1e-9);
    // The needle turns 2 degrees per percent from an offset that drops in two steps: 90 at 24 %,
    // 80 at 25 % and 60 at 35 %. So 24 % gives 138 degrees, while 25 % and 35 % both give 130.
    EXPECT_NEAR(angle(50, 100), 160, 1e-9);
    // atan2 answers between -180 and 180, so 260 degrees comes back as -100. Adding 360 and taking
    // the remainder restores it.
    EXPECT_NEAR(std::fmod(angle(100, 100) + 360, 360), 260, 1e-9);
    EXPECT_NEAR(angle(24, 100), 48 + 90, 1e-9);
    EXPECT_NEAR(angle(25, 100), 50 + 80, 1e-9);
    EXPECT_NEAR(angle(35, 100), 70 + 60, 1e-9);
    // A maximum of 0 leaves no share to calculate, and the function throws instead of returning a
    // needle.
    EXPECT_THROW(vx::cds::aiguille(1, 0, x1, y1), std::exception);
}

TEST_F(Wizard, AutomaticHeatFollowsTheSpeedIntoTheMainWindow) {
    open();
    ASSERT_TRUE(c("I_Matiere").items()[3].startsWith(QLatin1String("Rose")));
    c("I_Matiere").setListIndex(3);
    EXPECT_EQ(vx::g().Index_Materiau, 3);
    EXPECT_EQ(c("Text40(0)").text(), QStringLiteral("40"));
    // Button 0 turns the automatic heat on and button 1 returns to fixed heat. The wizard and the
    // block form must both hide Heat(0) and change their caption.
    cds->Heat_Click(0);
    EXPECT_FALSE(c("Heat(0)").visible());
    EXPECT_FALSE(vx::bloc::blocForm()[QStringLiteral("Heat(0)")].visible());
    EXPECT_EQ(c("Label47").caption(), QStringLiteral("Chauffe Asservie"));
    EXPECT_EQ(vx::bloc::blocForm()[QStringLiteral("Label13")].caption(), QStringLiteral("Chauffe Asservie"));
    // Speed 5: heat 70 %, the main heat bar at 175 of 250, the feed at 5.
    EXPECT_EQ(c("i_chauffe").value(), 70);
    EXPECT_EQ(c("Indice(1)").text(), QStringLiteral("70"));
    EXPECT_EQ(mv("HScroll11"), 175);
    EXPECT_EQ(mt("Indice"), QStringLiteral("70"));
    c("I_Vitesse").setValue(3);
    EXPECT_EQ(c("i_chauffe").value(), 50);
    // The main feed bar runs from 1 to 10, so it follows the slider to 3 but has no place for the
    // 0 set next.
    EXPECT_EQ(mv("HScroll1"), 3);
    EXPECT_EQ(c("Indice(0)").text(), QStringLiteral("3"));
    // Speed 0: the heat follows (20 %), the main feed keeps 3 and the speed is shown.
    c("I_Vitesse").setValue(0);
    EXPECT_EQ(c("i_chauffe").value(), 20);
    EXPECT_EQ(mv("HScroll1"), 3);
    EXPECT_EQ(c("Indice(0)").text(), QStringLiteral("0"));
    EXPECT_TRUE(dlg.messages().isEmpty());
    // Back to fixed heat: the speed no longer moves the heat.
    cds->Heat_Click(1);
    EXPECT_TRUE(c("Heat(0)").visible());
    EXPECT_EQ(c("Label47").caption(), QStringLiteral("Chauffe Fixe"));
    c("I_Vitesse").setValue(6);
    // The material's line would give 80 at speed 6, so a heat still at 20 shows that the automatic
    // link is cut. The speed itself goes on to the main window.
    EXPECT_EQ(c("i_chauffe").value(), 20);
    EXPECT_EQ(mv("HScroll1"), 6);
}

TEST_F(Wizard, LibreKeepsThePreviousFieldsAndEqualSpeedsKeepTheHeat) {
    open();
    c("I_Matiere").setListIndex(3);   // Rose: 40 at 2, 80 at 6
    cds->Heat_Click(0);
    c("I_Vitesse").setValue(4);
    ASSERT_EQ(c("i_chauffe").value(), 60);
    c("I_Matiere").setListIndex(2);   // libre
    // "libre" brings no figures of its own, so Rose's stay in the fields and the automatic heat
    // goes on using them.
    EXPECT_EQ(c("Text40(0)").text(), QStringLiteral("40"));
    EXPECT_EQ(c("i_chauffe").value(), 60);
    c("I_Matiere").setListIndex(1);   // Egales: both speeds 3
    // With both speeds at 3, chauffeAuto has no value to give. The heat stays at 60 and the main
    // feed at 4, while the wizard's own label already shows 7.
    c("I_Vitesse").setValue(7);
    EXPECT_EQ(c("i_chauffe").value(), 60);
    EXPECT_EQ(mv("HScroll1"), 4);
    EXPECT_EQ(c("Indice(0)").text(), QStringLiteral("7"));
    EXPECT_TRUE(dlg.messages().isEmpty());
}

TEST_F(Wizard, TheHeatSliderSetsTheMainBarHalfEvenAndNeverBelowItsMinimum) {
    open();
    // The bar, its percentage and the heating level are three results and need not agree. For 3 %
    // the bar is 8, which is 3.2 % of 250 and shows as "3", yet the level is 7. For 1 % the bar is
    // 2, shown as "0", and the level is 1.
    struct Cas {
        int chauffe;
        int barre;
        const char* indice;
        double niveau;
    };
    // 250 levels: 1 % is 2.5 (2), 3 % is 7.5 (8); 0 % takes the bar's minimum 1.
    const Cas cas[] = {{1, 2, "0", 1}, {3, 8, "3", 7}, {0, 1, "0", 1}, {50, 125, "50", 125}, {100, 250, "100", 250}};
    for (const Cas& k : cas) {
        c("i_chauffe").setValue(k.chauffe);
        EXPECT_EQ(c("Indice(1)").text(), QString::number(k.chauffe));
        EXPECT_EQ(mv("HScroll11"), k.barre) << k.chauffe;
        EXPECT_EQ(mt("Indice"), QString::fromLatin1(k.indice)) << k.chauffe;
        EXPECT_EQ(vx::drive::reglage().Valeur_Chauffe.load(), k.niveau) << k.chauffe;
    }
    EXPECT_TRUE(dlg.messages().isEmpty());
}

TEST_F(Wizard, TheNeedlesAreDrawnFromTheSliders) {
    open();
    c("i_chauffe").setValue(0);
    EXPECT_NEAR(c("Line1").extra(QStringLiteral("X2")).toDouble(), 435, 1e-9);
    EXPECT_NEAR(c("Line1").extra(QStringLiteral("Y2")).toDouble(), 885, 1e-9);
    c("I_Vitesse").setValue(5);
    // The slider already stood at 5 after the opening, so setting it again need not count as a
    // change. Drawing the needle explicitly makes the check independent of that.
    cds->Trace_Jauge(2);
    const vx::cds::Aiguille a = vx::cds::aiguille(5, 10, 870, 885);
    EXPECT_DOUBLE_EQ(c("Line2").extra(QStringLiteral("X2")).toDouble(), a.x2);
    EXPECT_DOUBLE_EQ(c("Line2").extra(QStringLiteral("Y2")).toDouble(), a.y2);
}

TEST_F(Wizard, TheHeatButtonGoesToTheMainWindowAndTheBlockForm) {
    open();
    // The click sets the main window, the block form and the value used by the drive together.
    // Changing the control's value, as done below, must take the same path.
    cds->PB_Chauffe_Click(true);
    EXPECT_EQ(mv("PB_Chauffe"), 1);
    EXPECT_EQ(vx::bloc::blocForm()[QStringLiteral("PB_Chauffe")].value(), 1);
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 1);
    c("PB_Chauffe").setValue(0);
    EXPECT_EQ(mv("PB_Chauffe"), 0);
    EXPECT_EQ(vx::bloc::blocForm()[QStringLiteral("PB_Chauffe")].value(), 0);
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);
}

// ---- Previews and block fields ------------------------------------------------------

TEST(CopieApercu, TheThicknessIsDrawnLargerAndBadCellsStayEmpty) {
    vx::PointTable t(4, 4);
    const char* cells[4][4] = {{"1", "0,05", "1", "0,05"}, {"0,5", "-0,02", "x", "y"}, {"0", "", "", ""}, {"0,2", "abc", "", ""}};
    // The table counts rows and columns from 1, the array from 0.
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) t.set(r + 1, col + 1, QString::fromLatin1(cells[r][col]));
    const vx::PointTable p = vx::cds::copieApercu(t);
    // Only column 2 is enlarged, by 1.8: 0,05 becomes 0,09, while the same text in column 4 stays
    // as it is. The enlarged cells are compared as shown, since the binary product need not be
    // exactly 0.09.
    EXPECT_EQ(p.shown(1, 2), QStringLiteral("0,09"));
    EXPECT_EQ(p.at(1, 1), QStringLiteral("1"));
    EXPECT_EQ(p.at(1, 4), QStringLiteral("0,05"));
    EXPECT_EQ(p.shown(2, 2), QStringLiteral("-0,036"));
    // A text that is no number is copied as it stands in column 3, but in column 2 there is
    // nothing to multiply, so "abc" ends up empty.
    EXPECT_EQ(p.at(2, 3), QStringLiteral("x"));
    EXPECT_EQ(p.at(3, 2), QString());
    EXPECT_EQ(p.at(4, 2), QString());
    EXPECT_EQ(p.at(4, 1), QStringLiteral("0,2"));
}

TEST_F(Wizard, ThePreviewsAreCopiesOfTheMainCharts) {
    profils();
    open();
    ASSERT_EQ(vx::cds::apercuEmplanture().rowCount(), vx::rootChart().rowCount());
    // The enlarging must touch the copy alone. The main chart still holds the true 0.05, while the
    // previews show 0,09 for the root and 0,144, from 0.08, for the tip.
    EXPECT_EQ(vx::num::system(vx::rootChart().chartData().at(2, 2)), 0.05);
    EXPECT_EQ(vx::cds::apercuEmplanture().chartData().shown(2, 2), QStringLiteral("0,09"));
    EXPECT_EQ(vx::cds::apercuEmplanture().chartData().at(2, 1), vx::rootChart().chartData().at(2, 1));
    EXPECT_EQ(vx::cds::apercuSaumon().chartData().shown(2, 2), QStringLiteral("0,144"));
    // A skin typed in the wizard refreshes them.
    vx::rootChart().setCell(2, 2, QStringLiteral("0,1"));
    c("peau_empl").setText(QStringLiteral("0,2"));
    EXPECT_EQ(vx::cds::apercuEmplanture().chartData().shown(2, 2), vx::num::general(vx::rootChart().number(2, 2) * 1.8));
}

TEST_F(Wizard, MajBlocRewritesTheBlockFieldsAndClearsBothTags) {
    open();
    vx::Bloc_Defauts& b = vx::blocDefauts();
    // The shared values are changed behind the wizard's back, so its fields are out of date until
    // Maj_Bloc_CDS copies them again. The filling flag must be down once that is done.
    b.Marge_Gauche = 250;
    b.Bloc_Largeur = 500.5;
    vx::bloc::Bloc(vx::bloc::blocForm()).setEtat(QStringLiteral("0"));
    vx::cds::Maj_Bloc_CDS();
    EXPECT_EQ(c("I_Marge").text(), QStringLiteral("250"));
    EXPECT_EQ(c("I_Largeur_Bloc").text(), QStringLiteral("500,5"));
    EXPECT_FALSE(f().filling);
    EXPECT_EQ(vx::bloc::Bloc(vx::bloc::blocForm()).etat(), QString());
}

// ---- Profiles ----------------------------------------------------------------------

TEST_F(Wizard, ProfilesChosenAndIdenticalSides) {
    profils();
    // profils() is used here for its two files on disk; the charts and file names it also sets are
    // emptied again, so the wizard opens with no profile loaded.
    vx::resetCharts();
    vx::g().Fichier_Emplanture.clear();
    vx::g().Fichier_Saumon.clear();
    open();
    // A cancelled dialog changes nothing.
    cds->Command1_Click();
    EXPECT_TRUE(vx::g().Fichier_Emplanture.isEmpty());
    EXPECT_FALSE(vx::rootChart().isVisible());
    // The root alone: GO stays off.
    dlg.files.push_back(tmp.filePath(QStringLiteral("A.dat")));
    cds->Command1_Click();
    EXPECT_EQ(c("profil_empl").text(), QStringLiteral("A.DAT"));
    EXPECT_TRUE(vx::rootChart().isVisible());
    EXPECT_FALSE(m()[QStringLiteral("Command4")].enabled());
    EXPECT_EQ(vx::cds::apercuEmplanture().rowCount(), vx::rootChart().rowCount());
    // Then the tip: GO on.
    dlg.files.push_back(tmp.filePath(QStringLiteral("B.dat")));
    cds->Command2_Click();
    EXPECT_EQ(c("profil_saum").text(), QStringLiteral("B.DAT"));
    EXPECT_TRUE(m()[QStringLiteral("Command4")].enabled());
    // "Identique Saumon": the root takes the tip's file.
    c("Check1").setValue(1);
    // The wizard shows the file name in capitals, while the main window's Text5 keeps "B.dat" as
    // it is on disk.
    EXPECT_EQ(c("profil_empl").text(), QStringLiteral("B.DAT"));
    EXPECT_FALSE(c("profil_empl").enabled());
    EXPECT_FALSE(c("Command1").enabled());
    EXPECT_EQ(vx::g().Fichier_Emplanture, vx::g().Fichier_Saumon);
    EXPECT_EQ(m().control(QStringLiteral("Text5"), 0).text(), QStringLiteral("B.dat"));
    // A new tip is followed by the root.
    dlg.files.push_back(tmp.filePath(QStringLiteral("A.dat")));
    // Check1 is still set, so a choice made for the tip must change the root's file too. Clearing
    // the box afterwards gives the root's field and button back.
    cds->Command2_Click();
    EXPECT_EQ(vx::g().Fichier_Emplanture, tmp.filePath(QStringLiteral("A.dat")));
    EXPECT_EQ(c("profil_empl").text(), QStringLiteral("A.DAT"));
    c("Check1").setValue(0);
    EXPECT_TRUE(c("profil_empl").enabled());
    EXPECT_TRUE(c("Command1").enabled());
}

} // namespace

// The block form's material, heat and speed panel: the lists kept in step,
// the material's fields, the automatic heat law and its limits, the bars
// mirrored on the main window, the presets and the activation's copies.
#include "../bloc_fixture.h"

#include "core/materiaux.h"
#include "drive/reglage.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/block/bloc_materiau.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test runs the installed panel against real form controls, with a temporary program folder
// holding the language file and the material list. SetUp gives the main window's heat and feed
// bars known ranges before the panel is installed, and activate() then plays the activation in
// state "1" and leaves the form in state "0". From there the tests move a list or a bar, or call a
// click handler, and read the result on the block form, on the main window and in the shared drive
// settings. Material index, configuration and program folder are globals, so a test that needs
// another saved material sets it before activate().
class Materiau : public BlocFixture {
public:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        withController = true;
        BlocFixture::SetUp();
        vx::folder::setProgram(tmp.path());
        QDir(tmp.path()).mkdir(QStringLiteral("Lang"));
        // C1 and C2 are the captions Label13 must show for fixed and automatic heat, so the tests
        // compare against these exact words.
        writeFile(QStringLiteral("Lang/FRANCAIS.LNG"), "[BLOC]\r\nC1=Chauffe Fixe\r\nC2=Chauffe Asservie\r\n");
        vx::g().Langue = QStringLiteral("0");
        vx::g().Index_Materiau = 0;
        vx::config().Timer_Chauffe = 250;
        vx::config().V_Max = 10;
        vx::Control& heat = main()[QStringLiteral("HScroll11")];
        heat.setRange(1, 250);
        heat.setValue(125);
        vx::Control& feed = main()[QStringLiteral("HScroll1")];
        feed.setRange(1, 10);
        feed.setValue(5);
        panneau = &vx::bloc::installPanneauMateriau();
        // The form's visibility decides which list is filled: Combo2 and Combo3 when it is shown,
        // the wizard's I_Matiere when it is hidden.
        bloc().form()[QStringLiteral("Visible")].setValue(1);
    }
    void TearDown() override {
        // The folder is global while the temporary directory dies with the fixture, so the path is
        // cleared before it goes stale.
        vx::folder::setProgram(QString());
        vx::g().Index_Materiau = 0;
        BlocFixture::TearDown();
    }
    void writeFile(const QString& name, const QByteArray& content) {
        QFile f(tmp.filePath(name));
        // WriteOnly truncates, so a second call with the same name replaces the previous content.
        // A failed ASSERT leaves only this helper, not its caller.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The activation's part of the panel, then the state "0".
    void activate(const QByteArray& materials) {
        writeFile(QStringLiteral("MATERIAUX.RES"), materials);
        open();
        // 200 is the block height of no material in kFichier, so finding it afterwards proves that
        // filling the lists left the height alone.
        box("Text5", "200");
        vx::bloc::Bloc b = bloc();
        // State "1" covers the whole filling: the choice of the saved material then loads its
        // fields but not its block height, and the copied bars do not start the heat law.
        b.setEtat(QStringLiteral("1"));
        vx::bloc::Charge_Combo_Materiaux();
        vx::bloc::Active_Materiau();
        vx::bloc::Active_Label13();
        vx::bloc::Active_Reglage();
        b.setEtat(QStringLiteral("0"));
    }
    vx::Control& c(const char* name) { return bloc().box(QString::fromLatin1(name)); }
    int mainValue(const char* name) { return main()[QString::fromLatin1(name)].value(); }
    // Joins the nine Text40 boxes in index order, so one comparison covers the whole material, as
    // in "42|2|65|6|120|100|300|1|1".
    QString fields() {
        QStringList l;
        for (int k = 0; k < 9; ++k) l << bloc().form().control(QStringLiteral("Text40"), k).text();
        return l.join(u'|');
    }

    QTemporaryDir tmp;
    vx::ScriptedDialogs dlg;
    // Declared after dlg because it takes its address; members are destroyed in reverse order, so
    // the scope ends while dlg still exists.
    vx::ScopedDialogs scope{&dlg};
    vx::bloc::PanneauMateriau* panneau = nullptr;
};

// After the name come heat in percent and its speed, a second heat and its speed, then the block
// height. Mousse reads 40 % at 2 mm/s, 80 % at 8 mm/s, height 150. The other materials are edge
// cases: equal speeds, heat above 100 %, heat below zero, and more fields than boxes.
const QByteArray kFichier = "Mousse;40;2;80;8;150;100;300;1,2;0,8;\r\n"
                            "Blanc 20kg;42;2;65;6;120;100;300;1;1;\r\n"
                            "Dure;50;3;90;3;60;0;0;0;0;\r\n"
                            "Chaude;100;1;200;2;70;0;0;0;0;\r\n"
                            "Froide;-50;1;-60;2;80;0;0;0;0;\r\n"
                            "Longue;1;2;3;4;90;5;6;7;8;9;10;\r\n";
// Sorted: Blanc 20kg, Chaude, Dure, Froide, libre, Longue, Mousse.
enum { kBlanc, kChaude, kDure, kFroide, kLibre, kLongue, kMousse };

TEST_F(Materiau, ListsSortedWithANameBeforeLibreAndTheFirstItemChosen) {
    activate(kFichier);
    const QStringList items = c("Combo2").items();
    // Six materials plus "libre". The order ignores case: a plain character comparison would put
    // the lower-case "libre" after Mousse.
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items, c("Combo3").items());
    // The material's fields travel in the item's own text, behind the name and a run of blanks.
    EXPECT_TRUE(items[kBlanc].startsWith(QStringLiteral("Blanc 20kg") + QString(50, u' ') + QStringLiteral(";42;")));
    EXPECT_EQ(items[kLibre], QStringLiteral("libre"));
    // The saved material (index 0) is chosen in both lists; its fields are
    // loaded, while filling the block height keeps its value.
    EXPECT_EQ(c("Combo2").listIndex(), kBlanc);
    EXPECT_EQ(c("Combo3").listIndex(), kBlanc);
    EXPECT_EQ(fields(), QStringLiteral("42|2|65|6|120|100|300|1|1"));
    EXPECT_EQ(box("Text5"), QStringLiteral("200"));
    EXPECT_EQ(c("Label13").caption(), QStringLiteral("Chauffe Fixe"));
}

TEST_F(Materiau, ChoosingInEitherListSetsTheBlockHeightAndKeepsBothInStep) {
    activate(kFichier);
    c("Combo2").setListIndex(kMousse);
    // One choice must reach the other list, the global index and the block height, here the fifth
    // field, 150.
    EXPECT_EQ(c("Combo3").listIndex(), kMousse);
    EXPECT_EQ(vx::g().Index_Materiau, kMousse);
    EXPECT_EQ(box("Text5"), QStringLiteral("150"));
    c("Combo3").setListIndex(kBlanc);
    EXPECT_EQ(c("Combo2").listIndex(), kBlanc);
    EXPECT_EQ(vx::g().Index_Materiau, kBlanc);
    EXPECT_EQ(box("Text5"), QStringLiteral("120"));
    // "libre" keeps the previous material's fields and the block height.
    c("Combo3").setListIndex(kLibre);
    EXPECT_EQ(c("Combo2").listIndex(), kLibre);
    EXPECT_EQ(fields(), QStringLiteral("42|2|65|6|120|100|300|1|1"));
    EXPECT_EQ(box("Text5"), QStringLiteral("120"));
    // An item with more than nine fields after the name fills the nine boxes.
    c("Combo2").setListIndex(kLongue);
    // Longue has eleven values after its name; the last two, 9 and 10, have no box and are
    // dropped.
    EXPECT_EQ(fields(), QStringLiteral("1|2|3|4|90|5|6|7|8"));
}

TEST_F(Materiau, TheSavedMaterialIsRestoredWhileFillingWithoutTouchingTheBlockHeight) {
    // Must come before activate(), since the filling reads the saved index, which SetUp put at 0.
    vx::g().Index_Materiau = kMousse;
    activate(kFichier);
    EXPECT_EQ(c("Combo3").listIndex(), kMousse);
    EXPECT_EQ(c("Combo2").listIndex(), kMousse);
    EXPECT_EQ(fields(), QStringLiteral("40|2|80|8|150|100|300|1,2|0,8"));
    EXPECT_EQ(box("Text5"), QStringLiteral("200"));
    EXPECT_EQ(vx::g().Index_Materiau, kMousse);
}

TEST_F(Materiau, AutomaticHeatFollowsTheSpeed) {
    activate(kFichier);
    c("Combo2").setListIndex(kMousse);   // 40 % at 2 mm/s, 80 % at 8 mm/s
    panneau->Heat_Click(0);
    EXPECT_FALSE(c("Heat(0)").visible());
    EXPECT_EQ(c("Label13").caption(), QStringLiteral("Chauffe Asservie"));
    // At 4 mm/s the law gives 40 + 2 x 40 / 6 = 53.33 %. The expected bar, 132, fits 53 % of 250 =
    // 132.5 with halves going to the even number. The label is worked back from the bar, 132 / 250
    // = 52.8 cut to 52, and Valeur_Chauffe from the label, 52 % of 250 = 130. This is why the
    // three columns differ except at 5 mm/s, where 60 % falls exactly on 150.
    struct Row {
        int speed, scroll;
        const char* label;
        double valeur;
    } rows[] = {{5, 150, "60", 150}, {4, 132, "52", 130}, {10, 232, "92", 230}, {1, 82, "32", 80}};
    for (const Row& r : rows) {
        c("HScroll8").setValue(r.speed);
        EXPECT_EQ(c("INdice2").text(), QString::number(r.speed));
        EXPECT_EQ(c("HScroll9").value(), r.scroll) << r.speed;
        EXPECT_EQ(c("Indice").text(), QString::fromLatin1(r.label)) << r.speed;
        EXPECT_EQ(vx::drive::reglage().Valeur_Chauffe.load(), r.valeur) << r.speed;
        EXPECT_EQ(mainValue("HScroll11"), r.scroll) << r.speed;
        EXPECT_EQ(mainValue("HScroll1"), r.speed) << r.speed;
    }
}

TEST_F(Materiau, HeatLimits) {
    activate(kFichier);
    panneau->Heat_Click(0);
    c("Combo2").setListIndex(kChaude);   // more than 100 %
    // 100 + 2 x 100 / 1 = 300 %, held at the bar's top, 250.
    c("HScroll8").setValue(3);
    EXPECT_EQ(c("HScroll9").value(), 250);
    EXPECT_EQ(c("Indice").text(), QStringLiteral("100"));
    c("Combo2").setListIndex(kFroide);   // 0 % or less: the bar's minimum
    // -50 - 3 x 10 = -80 %. The bar stops at 2, which is 0.8 % of 250, so label and Valeur_Chauffe
    // both come out as 0.
    c("HScroll8").setValue(4);
    EXPECT_EQ(c("HScroll9").value(), 2);
    EXPECT_EQ(c("Indice").text(), QStringLiteral("0"));
    EXPECT_EQ(vx::drive::reglage().Valeur_Chauffe.load(), 0);
}

TEST_F(Materiau, EqualSpeedsOrFixedHeatLeaveTheHeat) {
    activate(kFichier);
    c("HScroll9").setValue(100);
    // Fixed heat: only the speed label and the main window's feed move.
    c("HScroll8").setValue(7);
    EXPECT_EQ(c("HScroll9").value(), 100);
    EXPECT_EQ(mainValue("HScroll1"), 7);
    EXPECT_EQ(c("INdice2").text(), QStringLiteral("7"));
    // Automatic heat on a material whose two speeds are equal: heat and the
    // main window's feed stay, silently.
    c("Combo2").setListIndex(kDure);
    panneau->Heat_Click(0);
    // Both speeds of Dure are 3, so the slope would divide by zero. Only the speed label follows
    // to 9; the main feed keeps the 7 set under fixed heat.
    c("HScroll8").setValue(9);
    EXPECT_EQ(c("HScroll9").value(), 100);
    EXPECT_EQ(mainValue("HScroll1"), 7);
    EXPECT_EQ(c("INdice2").text(), QStringLiteral("9"));
    EXPECT_TRUE(dlg.shown.empty());
    // Back to fixed heat: the heat stays until the user moves it.
    c("Combo2").setListIndex(kMousse);
    // Read after Mousse is chosen, so the check holds whatever heat that choice left on the bar.
    const int avant = c("HScroll9").value();
    panneau->Heat_Click(1);
    EXPECT_TRUE(c("Heat(0)").visible());
    EXPECT_EQ(c("Label13").caption(), QStringLiteral("Chauffe Fixe"));
    c("HScroll8").setValue(2);
    EXPECT_EQ(c("HScroll9").value(), avant);
}

TEST_F(Materiau, AfterARunTheHeatFollowsTheLawOrStaysNeverTheFullScale) {
    activate(kFichier);
    c("HScroll9").setValue(100);
    c("HScroll8").setValue(5);
    // The empty state is distinct from "0" and "1". In it a choice in either list must apply the
    // law under automatic heat and leave the bar alone under fixed heat.
    bloc().setEtat(QString());   // after a run
    c("Combo3").setListIndex(kMousse);
    EXPECT_EQ(c("HScroll9").value(), 100);   // fixed heat: left as it is
    c("Combo2").setListIndex(kBlanc);
    EXPECT_EQ(c("HScroll9").value(), 100);
    panneau->Heat_Click(0);              // automatic heat: 42 + 3 x 23 / 4 = 59,25 % at 5 mm/s
    // 59.25 % of 250 is 148.125. The switch to automatic alone recomputes the heat, without a
    // speed change.
    EXPECT_EQ(c("HScroll9").value(), 148);
    c("Combo3").setListIndex(kMousse);   // 60 %
    EXPECT_EQ(c("HScroll9").value(), 150);
    c("Combo2").setListIndex(kBlanc);
    EXPECT_EQ(c("HScroll9").value(), 148);
}

TEST_F(Materiau, SpeedPresets) {
    activate(kFichier);
    struct Row {
        int max, index, value;
    } rows[] = {{10, 0, 1}, {10, 1, 5}, {10, 2, 10}, {25, 1, 12}, {15, 1, 8}};
    // Index 0 gives 1, index 1 half the maximum, index 2 the maximum. Halves go to the even
    // number: 25 / 2 = 12.5 gives 12, and 15 / 2 = 7.5 gives 8.
    for (const Row& r : rows) {
        c("HScroll8").setRange(1, r.max);
        panneau->Command11_Click(r.index);
        EXPECT_EQ(c("HScroll8").value(), r.value) << r.max << " " << r.index;
        // The main feed bar still ends at 10, so a preset of 12 on the wider block bar arrives
        // there as 10.
        EXPECT_EQ(mainValue("HScroll1"), std::min(r.value, 10)) << r.max << " " << r.index;
    }
    c("Label32").setText(QStringLiteral("01:02:03"));
    panneau->Command10_Click();
    EXPECT_EQ(c("Label32").text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(vx::bloc::PanneauMateriau::Text14_KeyPress('7'), '7');
    // Returning 0 swallows the key; a digit comes back unchanged.
    EXPECT_EQ(vx::bloc::PanneauMateriau::Text14_KeyPress('a'), 0);
}

TEST_F(Materiau, ActivationCopiesTheMainBarsWithoutRecomputingTheHeat) {
    activate(kFichier);
    c("Combo2").setListIndex(kMousse);
    panneau->Heat_Click(0);
    main()[QStringLiteral("HScroll1")].setRange(1, 8);
    main()[QStringLiteral("HScroll1")].setValue(3);
    // 77 is deliberately off the law, which at 3 mm/s would ask for 46.67 %, about 117 on the bar.
    // Finding 77 after the activation shows that the copy won.
    main()[QStringLiteral("HScroll11")].setValue(77);
    bloc().setEtat(QStringLiteral("1"));
    vx::bloc::Active_Label13();
    vx::bloc::Active_Reglage();
    bloc().setEtat(QStringLiteral("0"));
    // The range is copied along with the value, so the block bar now ends at 8 like the main one.
    EXPECT_EQ(c("HScroll8").maximum(), 8);
    EXPECT_EQ(c("HScroll8").value(), 3);
    EXPECT_EQ(c("INdice2").text(), QStringLiteral("3"));
    EXPECT_EQ(c("HScroll9").value(), 77);
    // 77 / 250 = 30.8 %, cut to 30.
    EXPECT_EQ(c("Indice").text(), QStringLiteral("30"));
    EXPECT_EQ(c("Label13").caption(), QStringLiteral("Chauffe Asservie"));
}

TEST_F(Materiau, BlankLinesGiveNoItemAndAMissingFileOnlyLibre) {
    activate("\r\n   \r\nMousse;40;2;80;8;150;100;300;1,2;0,8;\r\n\r\n");
    // Mousse and "libre"; empty lines and the line of blanks add nothing.
    EXPECT_EQ(c("Combo2").items().size(), 2);
    EXPECT_EQ(c("Combo2").items()[0], QStringLiteral("libre"));
    QFile::remove(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
    vx::bloc::Charge_Combo_Materiaux();
    EXPECT_EQ(c("Combo2").items(), QStringList({QStringLiteral("libre")}));
    EXPECT_EQ(c("Combo2").listIndex(), 0);
    EXPECT_EQ(c("Combo3").listIndex(), 0);   // kept in step by Combo2's click
    // With the block form hidden the wizard's list is filled.
    bloc().form()[QStringLiteral("Visible")].setValue(0);
    // Writes the file again after its removal, then runs the same activation; the two items now
    // land in the wizard's list, with the first one chosen.
    activate("Mousse;40;2;80;8;150;100;300;1,2;0,8;\r\n");
    EXPECT_EQ(vx::form(QStringLiteral("F_CDS"))[QStringLiteral("I_Matiere")].items().size(), 2);
    EXPECT_EQ(vx::form(QStringLiteral("F_CDS"))[QStringLiteral("I_Matiere")].listIndex(), 0);
}

} // namespace

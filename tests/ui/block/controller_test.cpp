// The rules of the placement inputs, through the model's change signals:
// quiet conditions, empty texts, clamps and stores, nested runs, the block
// sizes, the alignment list, the wing side and the two buttons.
#include "bloc_fixture.h"
#include "ui/block/bloc_forme.h"

#include "platform/dialogs.h"
#include "ui/block/bloc_checks.h"

using vx::bloc::Champ;

namespace {

class Rules : public BlocFixture {
public:
    Rules() { withController = true; }
    void SetUp() override {
        BlocFixture::SetUp();
        vx::setDialogs(&dialogs);
        open(1);
        vx::bloc::Calcul_Dessus();
        vx::bloc::Calcul_Face();
    }
    void TearDown() override {
        vx::setDialogs(nullptr);
        BlocFixture::TearDown();
    }
    vx::bloc::BlocController& ctl() { return *vx::bloc::BlocController::instance(); }

    vx::ScriptedDialogs dialogs;
};

struct BoxCase {
    const char* name;
    const char* box;
    const char* etat;
    bool garde;
    const char* typed;
    const char* shown;
    std::function<double()> module;  // the module value the box feeds
    double stored;
};

} // namespace

TEST_F(Rules, QuietEmptyAndClampCasesOfTheSimpleBoxes) {
    auto& d = vx::blocDefauts();
    const BoxCase cases[] = {
        {"margin clamped to the machine", "Text1", "0", false, "500", "400", [&] { return d.Marge_Gauche; }, 400},
        {"margin emptied gives its minimum", "Text1", "0", false, "", "0", [&] { return d.Marge_Gauche; }, 0},
        {"margin while filling", "Text1", "1", false, "300", "300", [&] { return d.Marge_Gauche; }, 100},
        {"margin guarded", "Text1", "0", true, "300", "300", [&] { return d.Marge_Gauche; }, 100},
        {"block start clamped", "Text12", "0", false, "700", "600", [&] { return d.Marge_Inferieure; }, 600},
        {"block start emptied while filling", "Text12", "1", false, "", "0", [&] { return d.Marge_Inferieure; }, 10},
        {"wing offset", "Text8", "0", false, "60", "60", [&] { return d.Marge_a_Vide; }, 60},
        {"wing offset guarded", "Text8", "0", true, "60", "60", [&] { return d.Marge_a_Vide; }, 50},
        {"block bottom clamped", "Text26", "0", false, "150", "100", [&] { return d.Marge_Basse; }, 100},
        {"block bottom emptied while filling", "Text26", "1", false, "", "0", [&] { return d.Marge_Basse; }, 20},
        // The check writes the stored height back.
        {"wing height", "Text18", "0", false, "70,8", "70", [&] { return d.Marge_Haute; }, 70},
        {"sweep loses its decimals", "zFleche", "0", false, "25,7", "25", [] { return vx::g().Fleche_Aile; }, 25},
        {"sweep: a lone minus", "zFleche", "0", false, "-", "0", [] { return vx::g().Fleche_Aile; }, 0},
        {"sweep while filling", "zFleche", "1", false, "25,7", "25,7", [] { return vx::g().Fleche_Aile; }, 20},
        {"washout emptied", "Text6", "0", false, "", "-10", [] { return 0.0; }, 0},
        {"dihedral: a lone minus", "Text17", "0", false, "-", "0", [] { return vx::g().Diedre_Aile; }, 0},
        {"dihedral runs while filling", "Text17", "1", false, "2,5", "2,5", [] { return vx::g().Diedre_Aile; }, 0},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        vx::bloc::Bloc b = bloc();
        b.setEtat(QString::fromLatin1(c.etat));
        b.setGarde(QString::fromLatin1(c.box), c.garde);
        box(c.box, c.typed);
        EXPECT_EQ(box(c.box), QString::fromUtf8(c.shown));
        EXPECT_EQ(c.module(), c.stored);
        EXPECT_TRUE(dialogs.shown.empty());
        TearDown();
    }
}

TEST_F(Rules, ABoxThatRewritesItselfRunsItsRuleAgainNested) {
    int redraws = 0;
    vx::bloc::setTraceVueActive([&] { ++redraws; });
    // Unclamped: the two checks run once each.
    box("Text1", "150");
    EXPECT_EQ(redraws, 2);
    // Clamped: the nested run for "400" does both checks, then the outer run
    // goes on with "400" and does them again.
    redraws = 0;
    box("Text1", "500");
    EXPECT_EQ(box("Text1"), QStringLiteral("400"));
    EXPECT_EQ(redraws, 4);
}

TEST_F(Rules, TheBlockStartCarriesTheWingAndSetsItsBound) {
    // The block typed 60 mm further: the wing, 40 mm into the block, follows.
    box("Text12", "70");
    EXPECT_EQ(box("Text8"), QStringLiteral("110"));
    EXPECT_EQ(text(Champ::X_BdF_Panneau0), QStringLiteral("110"));
    EXPECT_EQ(bloc().box(QStringLiteral("Text12")).maximum(), 600);
    vx::blocDefauts().Bloc_Longueur = 300;
    box("Text12", "80");
    EXPECT_EQ(bloc().box(QStringLiteral("Text12")).maximum(), 700);
}

TEST_F(Rules, TheBlockBottomCarriesTheWing) {
    // The block raised 20 mm: the wing, 30 mm over its bottom, follows.
    box("Text26", "40");
    EXPECT_EQ(box("Text26"), QStringLiteral("40"));
    EXPECT_EQ(box("Text18"), QStringLiteral("70"));
    EXPECT_EQ(vx::blocDefauts().Marge_Haute, 70);
    EXPECT_EQ(text(Champ::Y_Bas_Debut), QStringLiteral("70"));
}

TEST_F(Rules, TheDihedralReachesTheMainWindowOnlyForAHighEnoughBlock) {
    box("Text17", "2,5");
    EXPECT_EQ(main()[QStringLiteral("Text27")].text(), QStringLiteral("2,5"));
    EXPECT_EQ(text(Champ::Diedre_Precedent), QStringLiteral("2,5"));
    vx::blocDefauts().Bloc_Hauteur = 30;   // not higher than the root thickness
    box("Text17", "3");
    EXPECT_EQ(box("Text17"), QStringLiteral("0"));
}

TEST_F(Rules, BlockWidthRules) {
    // "0650" is rewritten as 650; the margin's bound follows.
    box("Text4", "0650");
    EXPECT_EQ(box("Text4"), QStringLiteral("650"));
    EXPECT_EQ(vx::blocDefauts().Bloc_Largeur, 650);
    EXPECT_EQ(bloc().box(QStringLiteral("Text1")).maximum(), 350);
    // Never narrower than the panel.
    box("Text4", "300");
    EXPECT_EQ(box("Text4"), QStringLiteral("400"));
    // Never wider than the machine; the margin then passes the far side: centred.
    box("Text4", "1200");
    EXPECT_EQ(box("Text4"), QStringLiteral("1000"));
    EXPECT_EQ(box("Text1"), QStringLiteral("0"));
    EXPECT_EQ(vx::blocDefauts().Marge_Gauche, 0);
    // A text that is not a number is refused.
    for (const char* typed : {"abc", "-"}) {
        box("Text4", typed);
        EXPECT_EQ(box("Text4"), QStringLiteral("1000")) << typed;
        EXPECT_EQ(vx::blocDefauts().Bloc_Largeur, 1000);
    }
}

TEST(BlocKeys, TheBlockSizesTakeDigitsOnly) {
    using C = vx::bloc::BlocController;
    for (int key : {int('0'), int('7'), 8}) EXPECT_EQ(C::Text4_KeyPress(key), key);
    for (int key : {',', '.', '-', 'a'}) {
        EXPECT_EQ(C::Text4_KeyPress(key), 0);
        EXPECT_EQ(C::Text11_KeyPress(key), 0);
        EXPECT_EQ(C::Text5_KeyPress(key), 0);
    }
}

TEST_F(Rules, BlockLengthRules) {
    // Below the root chord: the root chord. The wing's far end along x at
    // 250 lies past 10 + 200: the block start moves out to 50.
    box("Text11", "150");
    EXPECT_EQ(box("Text11"), QStringLiteral("200"));
    EXPECT_EQ(vx::blocDefauts().Bloc_Longueur, 200);
    EXPECT_EQ(box("Text12"), QStringLiteral("50"));
    EXPECT_EQ(vx::blocDefauts().Marge_Inferieure, 50);
    // Long enough and inside the machine: the start stays.
    box("Text11", "900");
    EXPECT_EQ(box("Text12"), QStringLiteral("50"));
    // Past the machine's end: the block is pulled back inside.
    box("Text11", "980");
    EXPECT_EQ(box("Text12"), QStringLiteral("20"));
    box("Text11", "xyz");
    EXPECT_EQ(box("Text11"), QStringLiteral("980"));
}

TEST_F(Rules, BlockHeightRules) {
    // Above the machine height: the machine height, and later edits still answer.
    box("Text5", "350");
    EXPECT_EQ(box("Text5"), QStringLiteral("300"));
    EXPECT_EQ(vx::blocDefauts().Bloc_Hauteur, 300);
    EXPECT_FALSE(bloc().garde(QStringLiteral("Text5")));
    box("Text5", "150");
    EXPECT_EQ(box("Text5"), QStringLiteral("150"));
    EXPECT_EQ(vx::blocDefauts().Bloc_Hauteur, 150);
    // The block 300 high was pulled down to 0; below the wing's top (80) it rises to it.
    EXPECT_EQ(box("Text26"), QStringLiteral("0"));
    box("Text5", "40");
    EXPECT_EQ(box("Text5"), QStringLiteral("80"));
    // Leaving the box below the root thickness: message 25, thickness + 5,
    // which the rule raises to the wing's need.
    vx::bloc::Bloc b = bloc();
    b.setGarde(QStringLiteral("Text5"), true);
    box("Text5", "20");
    b.setGarde(QStringLiteral("Text5"), false);
    ctl().Text5_LostFocus();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(box("Text5"), QStringLiteral("80"));
    // A text that is not a number is refused.
    box("Text5", "1O0");
    EXPECT_EQ(box("Text5"), QStringLiteral("80"));
    EXPECT_EQ(vx::blocDefauts().Bloc_Hauteur, 80);
}

TEST_F(Rules, AlignmentList) {
    main("Text2", "250,5");
    main("Text3", "100");
    // The wing 100 mm along x, so that every sweep below keeps the wire ends inside.
    box("Text8", "100");
    auto pick = [&](int i) { bloc().box(QStringLiteral("Combo1")).setListIndex(i); };
    pick(0);
    EXPECT_EQ(box("zFleche"), QStringLiteral("150"));
    EXPECT_EQ(main()[QStringLiteral("Combo1")].listIndex(), 0);
    EXPECT_EQ(main()[QStringLiteral("zFleche")].text(), QStringLiteral("150"));
    pick(1);
    EXPECT_EQ(box("zFleche"), QStringLiteral("75"));
    pick(3);
    EXPECT_EQ(box("zFleche"), QStringLiteral("75"));
    pick(2);
    EXPECT_EQ(box("zFleche"), QStringLiteral("0"));
}

TEST_F(Rules, WingSideAndCentring) {
    bloc().box(QStringLiteral("Option1(0)")).setValue(1);
    EXPECT_EQ(vx::g().Cote_Aile, 0);
    EXPECT_EQ(bloc().box(QStringLiteral("Option1(1)")).value(), 0);
    // The left wing's trailing edge would end at -30 at side W: the wing moves 30 mm.
    EXPECT_EQ(text(Champ::X_BdF_PanneauW), QStringLiteral("80"));
    EXPECT_EQ(text(Champ::X_BdF_CoteW), QStringLiteral("0"));
    EXPECT_EQ(text(Champ::Y_Bas_Fin), QStringLiteral("50"));

    vx::blocDefauts().Bloc_Largeur = 350;
    ctl().Command5_Click(1);
    EXPECT_EQ(box("Text1"), QStringLiteral("325"));
    EXPECT_EQ(vx::blocDefauts().Marge_Gauche, 325);
    const QString x = text(Champ::X_BA_Cote0);
    ctl().Command5_Click(1);
    EXPECT_EQ(text(Champ::X_BA_Cote0), x);
}

TEST_F(Rules, AutomaticAdjustment) {
    // The wing 3 mm over a block at 0 comes to 5 mm over it; the wire-end
    // bottom heights (5) leave the block where it is.
    vx::blocDefauts().Marge_Basse = 0;
    box("Text26", "0");
    box("Text18", "3");
    box("Text8", "150");
    int scenes = 0;
    vx::bloc::crochets().choixObjet3D = [&scenes] { ++scenes; };
    ctl().PB_Adjust_Click();
    vx::bloc::crochets().choixObjet3D = nullptr;
    EXPECT_EQ(scenes, 1);  // the 3D scene rebuilt once, after the adjustment
    EXPECT_EQ(bloc().etat(), QStringLiteral("0"));
    EXPECT_EQ(box("Text18"), QStringLiteral("5"));
    EXPECT_EQ(box("Text26"), QStringLiteral("0"));
    EXPECT_FALSE(bloc().garde(QStringLiteral("Text11")));
    // The trailing-edge wire end nearer x = 0 at the block's start.
    EXPECT_EQ(std::min(number(Champ::X_BdF_Cote0), number(Champ::X_BdF_CoteW)),
              vx::blocDefauts().Marge_Inferieure);
}

TEST_F(Rules, AutomaticAdjustmentRaisesBlockAndWingOverLowWireEnds) {
    // A dihedral of -2 degrees: the bottom line falls toward side W, and with
    // the block at 0 its wire end there would lie below the machine's zero.
    vx::blocDefauts().Marge_Basse = 0;
    box("Text26", "0");
    box("Text17", "-2");
    ASSERT_EQ(box("Text17"), QStringLiteral("-2"));
    ctl().PB_Adjust_Click();
    EXPECT_EQ(bloc().etat(), QStringLiteral("0"));
    // Step 7 puts the wing at 19 and its check lifts it to 27 (the wire end at
    // side W at -8,9); that end still at -0,93 (below 2), block and wing both
    // rise: the block to Int(0,93 + 0) + 2, the wing to Int(0,93 + 27) + 2.
    EXPECT_EQ(box("Text26"), QStringLiteral("2"));
    EXPECT_EQ(box("Text18"), QStringLiteral("29"));
    EXPECT_GE(number(Champ::Y_Bas_CoteW), 0);
    EXPECT_GE(number(Champ::Y_Bas_Cote0), 0);
}

// Applying a sweep: the checks of one pass, the passes, the stepping of a
// left wing, the bound on the passes.
#include "bloc_fixture.h"

#include "ui/block/bloc_fleche.h"

using vx::bloc::Champ;

namespace {

// The fixture's right wing with a sweep of 20: everything in range.
vx::bloc::EtatFleche droite() {
    vx::bloc::EtatFleche e;
    e.fleche = 20;
    e.r = 200;
    e.t = 100;
    e.L = 400;
    e.W = 1000;
    e.Bloc_Largeur = 600;
    e.Marge_Gauche = 100;
    e.Marge_a_Vide = 50;
    e.Marge_Inferieure = 10;
    e.Bloc_Longueur = 400;
    e.Machine_Longueur = 1000;
    e.X_BA_Cote0 = 260;
    e.X_BA_CoteW = 210;
    e.X_BdF_Cote0 = 10;
    e.X_BdF_CoteW = 210;
    e.X_BdF_Panneau0 = 50;
    e.X_BA_Panneau0 = 250;
    e.X_BdF_PanneauW = 130;
    e.X_BA_PanneauW = 230;
    return e;
}

} // namespace

TEST(CorrectionFleche, TheFirstCheckThatHoldsDecides) {
    using E = vx::bloc::EtatFleche;
    struct Case {
        const char* name;
        std::function<void(E&)> change;
        int ligne;
        double fleche;
        int pas;
    };
    const Case cases[] = {
        {"tip trailing edge 4 mm before the block", [](E& e) { e.X_BdF_PanneauW = 6; }, 2, 16, 0},
        {"tip leading edge 5 mm past the block", [](E& e) { e.X_BA_PanneauW = 415; }, 4, 25, 0},
        {"both: the earlier row", [](E& e) { e.X_BdF_PanneauW = 6; e.X_BA_PanneauW = 415; }, 2, 16, 0},
        // Int(100 + 50 x 400 / 900)
        {"trailing edge below 0 at side W", [](E& e) { e.X_BdF_CoteW = -1; }, 5, 122, 0},
        // Int(100 - 50 x 400 / 100): the root at z = 100, the line through 0 at side 0.
        {"trailing edge below 0 at side 0", [](E& e) { e.X_BdF_Cote0 = -1; }, 7, -100, 0},
        // Row 10 would divide by the margin 0: row 11 answers, Int(250 x 400 / 1000).
        {"a zero divisor passes the row over",
         [](E& e) { e.Marge_Gauche = 0; e.X_BA_Cote0 = 1001; e.X_BA_CoteW = -1; }, 11, 100, 0},
        {"left wing, trailing edge past the end at side W",
         [](E& e) { e.gauche = true; e.X_BdF_Panneau0 = 130; e.X_BdF_PanneauW = 50; e.X_BdF_CoteW = 1001; }, 6, 20, -1},
        {"left wing, leading edge below 0 at side W",
         [](E& e) { e.gauche = true; e.X_BdF_Panneau0 = 130; e.X_BdF_PanneauW = 50; e.X_BA_CoteW = -1; }, 11, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        E e = droite();
        c.change(e);
        const auto r = vx::bloc::Correction_Fleche(e);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->ligne, c.ligne);
        EXPECT_EQ(r->fleche, c.fleche);
        EXPECT_EQ(r->pas, c.pas);
    }
    EXPECT_FALSE(vx::bloc::Correction_Fleche(droite()).has_value());
}

namespace {

class Fleche : public BlocFixture {
public:
    void SetUp() override {
        BlocFixture::SetUp();
        open(1);
        vx::bloc::Calcul_Dessus();
        vx::bloc::setTraceVueActive([this] { ++redraws; });
    }
    void apply(const char* sweep) {
        box("zFleche", sweep);
        vx::bloc::Applique_Fleche();
    }
    int redraws = 0;
};

} // namespace

TEST_F(Fleche, ASweepInRangeStaysAsTyped) {
    apply("30");
    EXPECT_EQ(box("zFleche"), QStringLiteral("30"));
    EXPECT_EQ(vx::g().Fleche_Aile, 30);
    EXPECT_EQ(text(Champ::X_BA_CoteW), QStringLiteral("190"));
    EXPECT_FALSE(bloc().garde(QStringLiteral("zFleche")));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
}

TEST_F(Fleche, TheTipsTrailingEdgeComesBackToTheBlocksStart) {
    vx::blocDefauts().Marge_Inferieure = 300;
    vx::blocDefauts().Marge_a_Vide = 400;
    apply("220");
    EXPECT_EQ(box("zFleche"), QStringLiteral("200"));
    EXPECT_EQ(text(Champ::X_BdF_PanneauW), QStringLiteral("300"));
}

TEST_F(Fleche, TheTrailingEdgeLineEndsInsideTheMachineAtSideW) {
    apply("130");
    EXPECT_EQ(box("zFleche"), QStringLiteral("122"));
    EXPECT_EQ(text(Champ::X_BdF_CoteW), QStringLiteral("6"));
}

TEST_F(Fleche, ALeftWingStepsOnePastTheFirstSweepThatFits) {
    // A tip chord wider than twice the root chord; at -180 the leading edge
    // ends at -30 at side W, at -150 exactly at 0.
    main("Text2", "100");
    main("Text3", "250");
    bloc().setCote(0);
    apply("-180");
    EXPECT_EQ(box("zFleche"), QStringLiteral("-145"));
    EXPECT_EQ(vx::g().Fleche_Aile, -145);
    EXPECT_EQ(text(Champ::X_BA_CoteW), QStringLiteral("5"));
}

TEST_F(Fleche, ARootEdgeOutsideTheBlockEndsAfterTheLastPass) {
    // The root's leading edge 40 mm past the block's end: no sweep cures it.
    // The sweep grows by 40 a pass up to 340, then swings between 380 (the
    // tip's trailing edge 30 mm before the block) and 340. The fiftieth pass
    // starts at 380 and ends at 340, whose trailing-edge line leaves the
    // machine: 380 comes back, and the wing is moved.
    box("Text8", "250");
    vx::blocDefauts().Marge_a_Vide = 250;
    apply("20");
    EXPECT_EQ(box("zFleche"), QStringLiteral("380"));
    EXPECT_EQ(vx::g().Fleche_Aile, 380);
    EXPECT_FALSE(bloc().garde(QStringLiteral("zFleche")));
    EXPECT_NE(box("Text8"), QStringLiteral("250"));
}

TEST_F(Fleche, AStopRaisedWhileThePassesRunEndsThem) {
    // The case above, with a move under way (the stop flag down) and a stop
    // raised once the first pass has written its sweep: that pass is the last.
    box("Text8", "250");
    vx::blocDefauts().Marge_a_Vide = 250;
    box("zFleche", "20");
    vx::g().Flag_Stop = 0;
    int ecritures = 0;
    QObject::connect(&bloc().box(QStringLiteral("zFleche")), &vx::Control::textChanged, [&ecritures] {
        if (++ecritures == 1) vx::g().Flag_Stop = 1;
    });
    vx::bloc::Applique_Fleche();
    EXPECT_EQ(box("zFleche"), QStringLiteral("60"));
    EXPECT_EQ(vx::g().Fleche_Aile, 60);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_FALSE(bloc().garde(QStringLiteral("zFleche")));
}

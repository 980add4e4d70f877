// The fit checks: the correction rule, the wing kept in the block, the block
// kept in the machine, the smallest block length and height, the centring.
#include "bloc_fixture.h"

#include "ui/block/bloc_checks.h"

using vx::bloc::Champ;

TEST(Correction, TheLargestOvershootWins) {
    struct Case {
        const char* name;
        double c, v, haut, bas, expected;
    };
    const Case cases[] = {
        {"inside", 0, 500, 1000, 0, 0},
        {"above the upper limit", 0, 1012, 1000, 0, -12},
        {"below the lower limit", 0, -7, 1000, 0, 7},
        {"a smaller overshoot keeps c", 7, 1003, 1000, 0, 7},
        {"a larger one replaces it", -3, -7, 1000, 0, 7},
        {"the same size keeps c", -7, -7, 1000, 0, -7},
        {"lower limit above 0", 0, 8, 410, 10, 2},
        // A wing longer than its block is out at both ends: the end checked
        // last with the larger overshoot decides.
        {"longer than the block, upper", 0, 430, 410, 10, -20},
        {"longer than the block, then lower", -20, -15, 410, 10, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::bloc::Correction(c.c, c.v, c.haut, c.bas), c.expected) << c.name;
}

namespace {

class Checks : public BlocFixture {
public:
    void SetUp() override {
        BlocFixture::SetUp();
        open(1);
        box("Text17", "0");
        vx::bloc::Calcul_Dessus();
        vx::bloc::Calcul_Face();
        vx::bloc::setTraceVueActive([this] { ++redraws; });
    }
    int redraws = 0;
};

} // namespace

TEST_F(Checks, TheWingsLeadingEdgePastTheBlocksEndComesBack) {
    // Block from 10 to 410; the root leading edge at 222 + 200 = 422.
    box("Text8", "222");
    vx::bloc::Verif_Aile_Dessus();
    EXPECT_EQ(box("Text8"), QStringLiteral("210"));
    EXPECT_EQ(vx::blocDefauts().Marge_a_Vide, 210);
    EXPECT_EQ(text(Champ::X_BA_Panneau0), QStringLiteral("410"));
    EXPECT_FALSE(bloc().garde(QStringLiteral("Text8")));
    EXPECT_FALSE(bloc().garde(QStringLiteral("Text12")));
    EXPECT_EQ(redraws, 1);
}

TEST_F(Checks, AWireEndBeforeZeroOutweighsASmallerPanelOvershoot) {
    // Block from 10 to 230: the panel's leading edge 3 mm past its end, the
    // trailing-edge wire end at side 0 at -7.
    vx::blocDefauts().Bloc_Longueur = 220;
    box("Text8", "33");
    vx::bloc::Verif_Aile_Dessus();
    EXPECT_EQ(box("Text8"), QStringLiteral("40"));
    EXPECT_EQ(text(Champ::X_BdF_Cote0), QStringLiteral("0"));
}

TEST_F(Checks, TheWingStaysInTheBlockInHeight) {
    // Block top at 220; the root's top at 200 + 30.
    box("Text18", "200");
    vx::bloc::Verif_Aile_Face();
    EXPECT_EQ(box("Text18"), QStringLiteral("190"));
    EXPECT_EQ(vx::blocDefauts().Marge_Haute, 190);
    EXPECT_EQ(text(Champ::Y_Haut_Debut), QStringLiteral("220"));
}

TEST_F(Checks, TheBlockPastTheMachinesEndMovesBackWithTheWing) {
    // The wing stands 40 mm into the block; the block typed at 630 ends at 1030.
    bloc().box(QStringLiteral("Text12")).setRange(0, 15000);
    box("Text12", "630");
    vx::bloc::Verif_Bloc_Dessus();
    EXPECT_EQ(box("Text12"), QStringLiteral("600"));
    EXPECT_EQ(box("Text8"), QStringLiteral("640"));
    EXPECT_EQ(vx::blocDefauts().Marge_Inferieure, 600);
    EXPECT_EQ(vx::blocDefauts().Marge_a_Vide, 640);
    EXPECT_EQ(text(Champ::X_BdF_Panneau0), QStringLiteral("640"));
    EXPECT_FALSE(bloc().garde(QStringLiteral("Text8")));
    EXPECT_FALSE(bloc().garde(QStringLiteral("Text12")));

    // The block start already stored by its box: the offset from before is given.
    vx::blocDefauts().Marge_Inferieure = 300;
    box("Text12", "300");
    vx::bloc::Verif_Bloc_Dessus(40);
    EXPECT_EQ(box("Text8"), QStringLiteral("340"));
}

TEST_F(Checks, WhileFillingOnlyTheBlocksOwnLimitApplies) {
    // A sweep of -200 spreads the edge lines: the leading edge at side W and
    // the trailing edge at side W both end 50 mm past the machine's end.
    vx::blocDefauts().Marge_a_Vide = 450;
    vx::blocDefauts().Marge_Inferieure = 100;
    box("zFleche", "-200");
    box("Text12", "100");
    box("Text8", "450");
    bloc().setEtat(QStringLiteral("1"));
    vx::bloc::Verif_Bloc_Dessus();
    EXPECT_EQ(box("Text12"), QStringLiteral("100"));
    EXPECT_EQ(box("Text8"), QStringLiteral("450"));
    bloc().setEtat(QStringLiteral("0"));
    vx::bloc::Verif_Bloc_Dessus();
    EXPECT_EQ(box("Text12"), QStringLiteral("50"));
    EXPECT_EQ(box("Text8"), QStringLiteral("400"));
    EXPECT_EQ(text(Champ::X_BdF_CoteW), QStringLiteral("1000"));
}

TEST_F(Checks, TheBlockStaysInTheMachineInHeight) {
    // Machine 300 high, block 200 high typed at 130; the wing 30 mm above the block's bottom.
    box("Text26", "130");
    vx::bloc::Verif_Bloc_Face();
    EXPECT_EQ(box("Text26"), QStringLiteral("100"));
    EXPECT_EQ(box("Text18"), QStringLiteral("130"));
    EXPECT_EQ(vx::blocDefauts().Marge_Haute, 130);
}

TEST_F(Checks, SmallestBlockLength) {
    struct Case {
        const char* name;
        const char* rootChord;
        const char* tipChord;
        const char* sweep;
        const char* length;
        const char* expected;
    };
    const Case cases[] = {
        {"longer than the machine", "200", "100", "20", "1200", "1000"},
        {"the panel's extent", "200", "100", "-50", "100", "250"},
        {"long enough", "200", "100", "-50", "260", "260"},
        {"never below the root chord", "200,5", "100", "20", "150", "200,5"},
        // Both extents 120 mm: the block takes them.
        {"equal extents", "100", "140", "-20", "110", "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main("Text2", c.rootChord);
        main("Text3", c.tipChord);
        box("zFleche", c.sweep);
        vx::bloc::Calcul_Dessus();
        box("Text11", c.length);
        EXPECT_EQ(vx::bloc::Longueur_Bloc_Mini(), QString::fromUtf8(c.expected));
        EXPECT_FALSE(bloc().garde(QStringLiteral("Text11")));
    }
    EXPECT_EQ(box("Text11"), QStringLiteral("110"));
    box("Text11", "1200");
    vx::bloc::Longueur_Bloc_Mini();
    EXPECT_EQ(box("Text11"), QStringLiteral("1000"));
}

TEST_F(Checks, SmallestBlockHeight) {
    // The wing's top at 80 over a bottom at 20: 60 mm at least.
    const std::pair<const char*, double> cases[] = {{"350", 300}, {"40", 60}, {"150,7", 150}};
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        box("Text5", typed);
        EXPECT_EQ(vx::bloc::Hauteur_Bloc_Mini(), expected);
        EXPECT_FALSE(bloc().garde(QStringLiteral("Text5")));
    }
    EXPECT_EQ(box("Text5"), QStringLiteral("150,7"));
    box("Text5", "40");
    vx::bloc::Hauteur_Bloc_Mini();
    EXPECT_EQ(box("Text5"), QStringLiteral("60"));
    // Never below the root thickness.
    vx::blocDefauts().Marge_Basse = 70;
    box("Text5", "5");
    EXPECT_EQ(vx::bloc::Hauteur_Bloc_Mini(), 30);
}

TEST_F(Checks, CentringTheBlock) {
    box("Text1", "0");
    vx::blocDefauts().Marge_Gauche = 0;
    vx::bloc::Centrer_Bloc();
    EXPECT_EQ(box("Text1"), QStringLiteral("200"));
}

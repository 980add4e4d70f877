// The top and front views of the placement: the worked examples, mirroring,
// the readings of the inputs and the failures.
#include "bloc_fixture.h"

#include "platform/vxerror.h"
#include "ui/block/placement.h"

#include <cmath>

using vx::bloc::Champ;

namespace {

// Places the wing panel in the machine from above with Calcul_Dessus and from the front with
// Calcul_Face, and compares the results with worked numbers. open(cote) prepares a side, 1 for the
// right wing and 0 for the left; main() and box() then change single inputs, and the routine
// called next writes its results into the form's fields, which number() and text() read back.
// Unless a test changes them, the machine is 1000 wide and a panel of 400 sits centred in a block
// of 600 behind a margin of 100, so the panel runs from zA = 200 to zB = 600.
struct DessusCase {
    const char* name;
    int cote;
    // The side planes put BA before BdF, the panel ends BdF before BA. In the right row X_BA goes
    // from 250 at z = 200 to 230 at z = 600, 0,05 per mm, hence 260 at z = 0 and 210 at z = 1000.
    double ba0, baW, bdf0, bdfW, bdfP0, baP0, bdfPW, baPW;
};

} // namespace

using Dessus = BlocFixture;

TEST_F(Dessus, WorkedExamplesForBothWingSides) {
    const DessusCase cases[] = {
        {"right", 1, 260, 210, 10, 210, 50, 250, 130, 230},
        {"left", 0, 220, 270, 170, -30, 130, 230, 50, 250},
    };
    for (const DessusCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.cote);
        ASSERT_EQ(vx::bloc::Calcul_Dessus(), 1);
        EXPECT_DOUBLE_EQ(number(Champ::X_BA_Cote0), c.ba0);
        EXPECT_DOUBLE_EQ(number(Champ::X_BA_CoteW), c.baW);
        EXPECT_DOUBLE_EQ(number(Champ::X_BdF_Cote0), c.bdf0);
        EXPECT_DOUBLE_EQ(number(Champ::X_BdF_CoteW), c.bdfW);
        EXPECT_DOUBLE_EQ(number(Champ::X_BdF_Panneau0), c.bdfP0);
        EXPECT_DOUBLE_EQ(number(Champ::X_BA_Panneau0), c.baP0);
        EXPECT_DOUBLE_EQ(number(Champ::X_BdF_PanneauW), c.bdfPW);
        EXPECT_DOUBLE_EQ(number(Champ::X_BA_PanneauW), c.baPW);
        EXPECT_EQ(text(Champ::Etat_Placement), QStringLiteral("1"));
        EXPECT_EQ(vx::g().Fleche_Aile, 20);
    }
    // A value outside the machine is written as it is.
    EXPECT_EQ(text(Champ::X_BdF_CoteW), QStringLiteral("-30"));
}

TEST_F(Dessus, MirroringSwapsThePanelEndsAndCentredSidePlanes) {
    // An off-centre panel: the panel ends swap, the side-plane values do not.
    open(1);
    vx::bloc::Calcul_Dessus();
    const double rightP0 = number(Champ::X_BdF_Panneau0), rightPW = number(Champ::X_BdF_PanneauW);
    const double rightBA0 = number(Champ::X_BA_Panneau0), rightBAW = number(Champ::X_BA_PanneauW);
    const double rightSide0 = number(Champ::X_BA_Cote0);
    // Only the side changes. Panneau0 is the end at zA, the root on the right wing and the tip on
    // the left, so 50 and 130 trade places.
    bloc().setCote(0);
    vx::bloc::Calcul_Dessus();
    EXPECT_EQ(number(Champ::X_BdF_Panneau0), rightPW);
    EXPECT_EQ(number(Champ::X_BdF_PanneauW), rightP0);
    EXPECT_EQ(number(Champ::X_BA_Panneau0), rightBAW);
    EXPECT_EQ(number(Champ::X_BA_PanneauW), rightBA0);
    EXPECT_NE(number(Champ::X_BA_CoteW), rightSide0);

    // Centred in the machine (zA + zB = W): one side's value is the other
    // wing's value at the opposite side.
    vx::blocDefauts().Marge_Gauche = 200;
    // Now zA = 300 and zB = 700. The right wing has X_BA = 250 + 300 x 0,05 = 265 at z = 0 and 215
    // at z = W; the left wing has the same two the other way round.
    bloc().setCote(1);
    vx::bloc::Calcul_Dessus();
    const double r[] = {number(Champ::X_BA_Cote0), number(Champ::X_BA_CoteW), number(Champ::X_BdF_Cote0),
                        number(Champ::X_BdF_CoteW)};
    bloc().setCote(0);
    vx::bloc::Calcul_Dessus();
    EXPECT_DOUBLE_EQ(number(Champ::X_BA_CoteW), r[0]);
    EXPECT_DOUBLE_EQ(number(Champ::X_BA_Cote0), r[1]);
    EXPECT_DOUBLE_EQ(number(Champ::X_BdF_CoteW), r[2]);
    EXPECT_DOUBLE_EQ(number(Champ::X_BdF_Cote0), r[3]);
}

TEST_F(Dessus, ChordsAndSweepReadLenientlyTheSpanStrictly) {
    open(1);
    vx::bloc::Calcul_Dessus();
    const QString reference = text(Champ::X_BA_Cote0);
    // "200,6", "100,9" and a sweep of "20,9" count as 200, 100 and 20.
    main("Text2", "200,6");
    // Rounding would give 201, 101 and 21, so these inputs tell a cut from a rounding.
    main("Text3", "100,9");
    box("zFleche", "20,9");
    vx::bloc::Calcul_Dessus();
    EXPECT_EQ(text(Champ::X_BA_Cote0), reference);
    EXPECT_EQ(text(Champ::X_BA_PanneauW), QStringLiteral("230"));
    EXPECT_EQ(vx::g().Fleche_Aile, 20);
    // The span keeps its decimals: zA moves by a quarter millimetre.
    main("Text17", "400,5");
    vx::bloc::Calcul_Dessus();
    EXPECT_NE(text(Champ::X_BA_Cote0), reference);
    // The panel stays centred in the block: zA = 100 + (600 - 400,5) / 2 = 199,75, which gives
    // about 259,975 against 260 before.
    EXPECT_NEAR(number(Champ::X_BA_Cote0), 50 + 200 + 20 * 199.75 / 400.5, 1e-9);
}

TEST_F(Dessus, FailsWithoutWritingOnASpanOfZeroOrNotANumber) {
    open(1);
    vx::bloc::Calcul_Dessus();
    vx::bloc::Calcul_Face();
    // A successful call writes 1 here, and a sweep of 40 differs from the 20 already stored, so a
    // write made before the failure would show.
    bloc().champ(Champ::Etat_Placement).setText(QStringLiteral("99"));
    box("zFleche", "40");
    for (const char* span : {"0", "abc", ""}) {
        SCOPED_TRACE(span);
        main("Text17", span);
        for (auto routine : {&vx::bloc::Calcul_Dessus, &vx::bloc::Calcul_Face}) {
            EXPECT_THROW(routine(), vx::VxError);
            EXPECT_EQ(text(Champ::X_BA_Cote0), QStringLiteral("260"));
            EXPECT_EQ(text(Champ::Y_Bas_Debut), QStringLiteral("50"));
            EXPECT_EQ(text(Champ::Etat_Placement), QStringLiteral("99"));
            EXPECT_EQ(vx::g().Fleche_Aile, 20);
        }
    }
    main("Text17", "0");
    // EXPECT_THROW discards the exception, so reading its number takes a catch.
    try {
        vx::bloc::Calcul_Dessus();
        ADD_FAILURE() << "a span of 0 computed";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), 11);
    }
}

using Face = BlocFixture;

namespace {

struct FaceCase {
    const char* name;
    int cote;
    // Debut is the panel end at zA and Fin the one at zB: on the left wing the tip comes first.
    double basDebut, hautDebut, basFin, hautFin, entier, bas0, basW, haut0, hautW;
};

} // namespace

// The panel cut at the typed dihedral: the tip bottom lies span x tan(d)
// above the root bottom (d = 2 degrees through the angle -0,0349066).
TEST_F(Face, DihedralOfTwoDegreesForBothWingSides) {
    // 400 x tan(0,0349066) = 13,968 lifts the tip bottom from 50 to 63,968, and a thickness of 20
    // puts its top at 83,968. Over the 200 from zA back to z = 0 the bottom line drops 6,984 to
    // 43,016; the flatter top line, 3,968 over 400, drops 1,984 to 78,016.
    const FaceCase cases[] = {
        {"right", 1, 50, 80, 63.9683137880418, 83.9683137880418, 63, 43.0158431059791, 77.9366275760835,
         78.0158431059791, 87.9366275760835},
        {"left", 0, 63.9683137880418, 83.9683137880418, 50, 80, 63, 70.9524706820626, 36.0316862119582,
         85.9524706820626, 76.0316862119582},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.cote);
        box("Text17", "2");
        ASSERT_EQ(vx::bloc::Calcul_Face(), 1);
        EXPECT_NEAR(number(Champ::Y_Bas_Debut), c.basDebut, 1e-9);
        EXPECT_NEAR(number(Champ::Y_Haut_Debut), c.hautDebut, 1e-9);
        EXPECT_NEAR(number(Champ::Y_Bas_Fin), c.basFin, 1e-9);
        EXPECT_NEAR(number(Champ::Y_Haut_Fin), c.hautFin, 1e-9);
        // The tip's bottom without its decimals: still 63 on the left wing, though Y_Bas_Fin is
        // then the root's 50.
        EXPECT_EQ(text(Champ::Y_Fin_Entier), QStringLiteral("63"));
        EXPECT_NEAR(number(Champ::Y_Bas_Cote0), c.bas0, 1e-9);
        EXPECT_NEAR(number(Champ::Y_Bas_CoteW), c.basW, 1e-9);
        EXPECT_NEAR(number(Champ::Y_Haut_Cote0), c.haut0, 1e-9);
        EXPECT_NEAR(number(Champ::Y_Haut_CoteW), c.hautW, 1e-9);
        EXPECT_EQ(text(Champ::Etat_Placement), QStringLiteral("1"));
    }
}

TEST_F(Face, TheWireEndsRiseAtTheDihedralWhereverTheBlockStands) {
    const double pente = std::tan(0.0349066);
    for (double marge : {0.0, 100.0, 400.0}) {
        SCOPED_TRACE(marge);
        open(1);
        box("Text1", vx::num::general(marge).toUtf8().constData());
        box("Text17", "2");
        vx::bloc::Calcul_Face();
        EXPECT_NEAR(number(Champ::Y_Bas_Fin) - 50, 400 * pente, 1e-9);
        // The wire ends at z = 0 and z = W lie on the panel's bottom and top lines.
        EXPECT_NEAR((number(Champ::Y_Bas_CoteW) - number(Champ::Y_Bas_Cote0)) / 1000, pente, 1e-12);
        // A panel of 400 centred in a block of 600 starts 100 beyond the margin; with a margin of
        // 400, zA = 500 and zB = 900.
        const double zA = marge + 100, zB = zA + 400;
        const double n = (number(Champ::Y_Haut_Fin) - number(Champ::Y_Haut_Debut)) / 400;
        EXPECT_NEAR(number(Champ::Y_Haut_Cote0) + zA * n, number(Champ::Y_Haut_Debut), 1e-9);
        EXPECT_NEAR(number(Champ::Y_Haut_CoteW) - (1000 - zB) * n, number(Champ::Y_Haut_Fin), 1e-9);
    }
}

TEST_F(Face, DihedralOfZeroGivesLevelBottomLines) {
    for (int cote : {0, 1}) {
        open(cote);
        // Not a whole number, so that Y_Fin_Entier shows a cut to 47 and not a rounding to 48.
        vx::blocDefauts().Marge_Haute = 47.5;
        box("Text17", "0");
        vx::bloc::Calcul_Face();
        for (Champ c : {Champ::Y_Bas_Debut, Champ::Y_Bas_Fin, Champ::Y_Bas_Cote0, Champ::Y_Bas_CoteW})
            EXPECT_EQ(text(c), QStringLiteral("47,5")) << vx::bloc::nomChamp(c).toStdString();
        EXPECT_EQ(text(Champ::Y_Fin_Entier), QStringLiteral("47"));
    }
}

TEST_F(Face, ThicknessesComeFromTheSidesSources) {
    // Right wing: root from the main window, tip from the form's copy.
    open(1);
    // The 99s stand in the boxes this side must not read: the right wing gives 50 + 30 = 80 and 50
    // + 25 = 75, while a 99 would give 149.
    box("Text9", "25");
    box("Text7", "99");
    main("Text4", "99");
    box("Text17", "0");
    vx::bloc::Calcul_Face();
    EXPECT_EQ(text(Champ::Y_Haut_Debut), QStringLiteral("80"));
    EXPECT_EQ(text(Champ::Y_Haut_Fin), QStringLiteral("75"));
    // Left wing: root from the form's copy, tip from the main window.
    open(0);
    // The tip comes first on this side: 50 + 15 = 65 at zA, then the root, 50 + 35 = 85, at zB.
    box("Text7", "35");
    box("Text9", "99");
    main("Text1", "99");
    main("Text4", "15");
    box("Text17", "0");
    vx::bloc::Calcul_Face();
    EXPECT_EQ(text(Champ::Y_Haut_Debut), QStringLiteral("65"));
    EXPECT_EQ(text(Champ::Y_Haut_Fin), QStringLiteral("85"));
}

TEST_F(Face, ReadsTheBoxesStrictly) {
    open(1);
    box("Text17", "0");
    vx::bloc::Calcul_Face();
    // "1,5" is one and a half degrees, not one.
    box("Text17", "1,5");
    vx::bloc::Calcul_Face();
    EXPECT_NEAR(number(Champ::Y_Bas_Fin), 50 + 400 * std::tan(0.0261799), 1e-9);
    // A margin with decimals moves zA by its decimals.
    box("Text1", "100,5");
    vx::bloc::Calcul_Face();
    EXPECT_NEAR(number(Champ::Y_Bas_Cote0), 50 - 200.5 * std::tan(0.0261799), 1e-9);
    // Boxes the right wing's calculation reads, which is why Text7 is not among them. Each gets
    // its old text back, so that the next failure comes from one bad box alone.
    for (const char* name : {"Text17", "Text1", "Text4", "Text9", "Text3"}) {
        SCOPED_TRACE(name);
        const QString before = box(name);
        const QString y = text(Champ::Y_Bas_Cote0);
        bloc().box(QString::fromLatin1(name)).setText(QStringLiteral("x"));
        EXPECT_THROW(vx::bloc::Calcul_Face(), vx::VxError);
        EXPECT_EQ(text(Champ::Y_Bas_Cote0), y);
        bloc().box(QString::fromLatin1(name)).setText(before);
    }
}

// The sign is turned: a positive dihedral gives a negative angle. 2 degrees are 0,034906585
// radians, rounded to 0,0349066. The comparison is exact, so the result must be the same double as
// the literal.
TEST(PlacementAngle, SevenDecimals) {
    const double pi = 4 * std::atan(1.0);
    EXPECT_EQ(vx::bloc::angleDiedre(2, pi), -0.0349066);
    EXPECT_EQ(vx::bloc::angleDiedre(-5, pi), 0.0872665);
    EXPECT_EQ(vx::bloc::angleDiedre(0, pi), 0);
}

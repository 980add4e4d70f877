// Applying a typed dihedral: accepted, refused by the block or by the
// machine, held back while the form fills; and the form's copy of the main
// window's values.
#include "bloc_fixture.h"

#include "platform/vxerror.h"

#include <cmath>

using vx::bloc::Champ;

namespace {

class Diedre : public BlocFixture {
public:
    void SetUp() override {
        BlocFixture::SetUp();
        open(1);
        vx::bloc::Calcul_Dessus();
        vx::bloc::Calcul_Face();
        vx::bloc::setTraceVueActive([this] { ++redraws; });
    }
    // Types a dihedral and applies it.
    void type(const char* text) {
        box("Text17", text);
        vx::bloc::Applique_Diedre();
    }
    // The box, Diedre_Precedent, the main window's copy and Diedre_Aile.
    void expectInForce(const char* boxText, const char* precedent, double value) {
        EXPECT_EQ(box("Text17"), QString::fromUtf8(boxText));
        EXPECT_EQ(text(Champ::Diedre_Precedent), QString::fromUtf8(precedent));
        EXPECT_EQ(main()[QStringLiteral("Text27")].text(), QString::fromUtf8(boxText));
        EXPECT_EQ(vx::g().Diedre_Aile, value);
        EXPECT_FALSE(bloc().garde(QStringLiteral("Text17")));
    }
    static double bottomAtTip(double angle) { return 50 + 400 * std::tan(angle); }

    int redraws = 0;
};

} // namespace

TEST_F(Diedre, AnAcceptedDihedralIsKeptEverywhere) {
    type("2,5");
    expectInForce("2,5", "2,5", 2.5);
    EXPECT_NEAR(number(Champ::Y_Bas_Fin), bottomAtTip(0.0436332), 1e-9);
    EXPECT_EQ(redraws, 1);
    type("2");
    expectInForce("2", "2,0", 2);
    // A STOP raised before stays raised.
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
}

TEST_F(Diedre, TheBoxIsGuardedWhileTheFrontViewIsRecomputed) {
    QStringList guards;
    QObject::connect(&bloc().champ(Champ::Y_Bas_Cote0), &vx::Control::textChanged, [&] {
        guards << (bloc().garde(QStringLiteral("Text17")) ? QStringLiteral("1") : QStringLiteral("0"));
    });
    type("3");
    EXPECT_EQ(guards, QStringList{QStringLiteral("1")});
}

namespace {

struct Refus {
    const char* name;
    double marge_Basse, bloc_Hauteur, marge_Haute;
    const char* typed;
};

} // namespace

// Each refused dihedral brings back 2,0, the last one accepted, with the
// front view of 2 degrees.
TEST_F(Diedre, ARefusedDihedralBringsBackTheLastAccepted) {
    const Refus cases[] = {
        // Top of the tip at 112 mm: inside the 120 mm block, but less than
        // half the root thickness below its top.
        {"near the block's top", 20, 100, 50, "6"},
        // The panel stays in the block; the bottom line ends at -20 mm at side W.
        {"below the machine", 0, 200, 50, "-5"},
        // A tall block; the top line ends 372 mm high at side W, on a machine 300 mm high.
        {"above the machine", 20, 1000, 250, "8"},
        // The tip goes below the block's bottom.
        {"below the block", 45, 200, 50, "-1"},
    };
    for (const Refus& c : cases) {
        SCOPED_TRACE(c.name);
        vx::Bloc_Defauts& d = vx::blocDefauts();
        d.Marge_Basse = c.marge_Basse;
        d.Bloc_Hauteur = c.bloc_Hauteur;
        d.Marge_Haute = c.marge_Haute;
        type("2");
        expectInForce("2", "2,0", 2);
        const QString front = text(Champ::Y_Bas_Fin);
        type(c.typed);
        expectInForce("2,0", "2,0", 2);
        EXPECT_EQ(text(Champ::Y_Bas_Fin), front);
        EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    }
}

TEST_F(Diedre, ARefusedFirstDihedralFallsBackToZero) {
    vx::blocDefauts().Marge_Basse = 0;
    type("-5");
    EXPECT_EQ(box("Text17"), QStringLiteral("0"));
    EXPECT_EQ(text(Champ::Diedre_Precedent), QStringLiteral("0,0"));
    EXPECT_EQ(main()[QStringLiteral("Text27")].text(), QStringLiteral("0"));
    EXPECT_EQ(vx::g().Diedre_Aile, 0);
    EXPECT_EQ(text(Champ::Y_Bas_CoteW), QStringLiteral("50"));
}

TEST_F(Diedre, NothingHappensWhileTheFormFills) {
    bloc().setEtat(QStringLiteral("1"));
    const QString front = text(Champ::Y_Bas_Fin);
    type("3");
    EXPECT_EQ(text(Champ::Diedre_Precedent), QStringLiteral("0"));
    EXPECT_EQ(main()[QStringLiteral("Text27")].text(), QStringLiteral("0"));
    EXPECT_EQ(vx::g().Diedre_Aile, 0);
    EXPECT_EQ(text(Champ::Y_Bas_Fin), front);
    EXPECT_EQ(redraws, 0);
}

TEST_F(Diedre, ATextThatIsNotANumberFailsAndFreesTheBox) {
    type("2");
    const QString front = text(Champ::Y_Bas_Fin);
    box("Text17", "abc");
    EXPECT_THROW(vx::bloc::Applique_Diedre(), vx::VxError);
    EXPECT_FALSE(bloc().garde(QStringLiteral("Text17")));
    EXPECT_EQ(text(Champ::Y_Bas_Fin), front);
    EXPECT_EQ(text(Champ::Diedre_Precedent), QStringLiteral("2,0"));
    EXPECT_EQ(vx::g().Diedre_Aile, 2);
}

using Activation = BlocFixture;

TEST_F(Activation, CopiesTheMainWindowAndTheModuleValues) {
    main("Text15", "1,50");
    main("Text27", "2,50");
    main("zFleche", "-450");
    main("Text17", "400");
    main()[QStringLiteral("Combo1")].setListIndex(2);
    open(0);
    const std::pair<const char*, const char*> expected[] = {
        {"Text7", "30"}, {"Text9", "20"}, {"Text3", "1000"}, {"Text10", "400"}, {"Text11", "400"},
        {"Text4", "600"}, {"Text6", "1,5"}, {"zFleche", "-450"}, {"Text17", "2,5"}, {"Text1", "100"},
        {"Text18", "50"}, {"Text26", "20"}, {"Text8", "50"}, {"Text12", "10"}, {"Text5", "200"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(box(name), QString::fromLatin1(value)) << name;
    EXPECT_EQ(bloc().box(QStringLiteral("Combo1")).listIndex(), 2);
    EXPECT_TRUE(bloc().aileGauche());
    EXPECT_EQ(bloc().box(QStringLiteral("Option1(1)")).value(), 0);
    EXPECT_EQ(bloc().box(QStringLiteral("Text12")).maximum(), 600);
    // A machine width that reads as 0 shows 1000.
    vx::config().Machine_Largeur = 0;
    box("Text3", "5");
    open(1);
    EXPECT_EQ(box("Text3"), QStringLiteral("1000"));
    EXPECT_EQ(vx::g().Cote_Aile, 1);
}

// The sweep and the dihedral boxes hold every value the main window holds,
// so that the form hands the project's values back unchanged.
TEST_F(Activation, SweepAndDihedralBoxesTakeTheMainWindowsRanges) {
    vx::Control& sweep = bloc().box(QStringLiteral("zFleche"));
    vx::Control& dihedral = bloc().box(QStringLiteral("Text17"));
    EXPECT_EQ(sweep.minimum(), -500);
    EXPECT_EQ(sweep.maximum(), 500);
    EXPECT_EQ(sweep.step(), 5);
    EXPECT_EQ(dihedral.minimum(), -5);
    EXPECT_EQ(dihedral.maximum(), 8);
    EXPECT_EQ(dihedral.step(), 0.1);
    const std::pair<const char*, const char*> held[] = {{"zFleche", "-500"}, {"zFleche", "350"},
                                                        {"Text17", "-5"}, {"Text17", "7,9"}};
    for (const auto& [name, value] : held) {
        box(name, value);
        EXPECT_EQ(box(name), QString::fromLatin1(value)) << name;
    }
    box("Text17", "9");
    EXPECT_EQ(box("Text17"), QStringLiteral("8"));
    box("Text17", "-8");
    EXPECT_EQ(box("Text17"), QStringLiteral("-5"));
}

// The manual moves: straight and sloped jogs, the slope buttons, the panel's
// arrows and lights with the guillotine and STOP, the software limits and an
// unreadable counter inside a move, and the safe state after every kind of
// motion.
#include "core/messages.h"
#include "drive/cutenvironment.h"
#include "drive/panneau.h"
#include "drive/positionnement.h"
#include "jogfixture.h"
#include "platform/progfolder.h"

namespace {

using namespace vxt;
namespace d = vx::drive;

// Runs each move code against its expected direction bits, step bits, labels and count. The
// distances differ by side, 1 mm and 2 mm, so the count tells which one was used: at 0.01 mm a
// step they give 100 and 200.
TEST_F(JogTest, StraightMovesByTheirTable) {
    struct Cas {
        int code;
        // With sync set, both sides move in one call and their bits add up: X1 and X2 forward give
        // direction 1 + 4 = 5 and step 2 + 8 = 10. The code still picks the distance, so code 1
        // makes side 1's 100 steps and code 6 side 2's 200.
        int sync;
        const char* labels;
        int dir, step;
        double count;
    };
    // X1 3/2, X2 5/4, Y1 7/6, Y2 9/8: step bits 2, 8, 32, 128, forward
    // direction bits 1, 4, 16, 64, reverse 0; 1 mm on side 1, 2 mm on side 2.
    const Cas cas[] = {
        {1, 0, "X1A", 1, 2, 100},      {2, 0, "X1R", 0, 2, 100},     {3, 0, "Y1M", 0, 32, 100},
        {0, 0, "Y1D", 16, 32, 100},    {5, 0, "X2A", 4, 8, 200},     {6, 0, "X2R", 0, 8, 200},
        {7, 0, "Y2M", 0, 128, 200},    {4, 0, "Y2D", 64, 128, 200},  {1, 1, "X1AX2A", 5, 10, 100},
        {0, 1, "Y1DY2D", 80, 160, 100}, {6, 1, "X1RX2R", 0, 10, 200}, {7, 1, "Y1MY2M", 0, 160, 200},
    };
    for (const Cas& c : cas) {
        envois.clear();
        counted.clear();
        // A stop flag left set would end the move before its steps are made.
        vx::g().Flag_Stop = 0;
        d::Deplacement_Axe(c.code, 1, 2, c.sync);
        ASSERT_EQ(envois.size(), 1u) << c.code;
        EXPECT_NEAR(envois[0].count, c.count, 1e-9) << c.code;
        EXPECT_EQ(envois[0].dir, c.dir) << c.code;
        EXPECT_EQ(envois[0].step, c.step) << c.code;
        EXPECT_EQ(envois[0].labels, QString::fromLatin1(c.labels)) << c.code;
        // The gauge hook runs once a step, so this compares the steps really made with the count
        // that was asked for.
        EXPECT_EQ(int(counted.size()), int(c.count)) << c.code;
    }
    // A code outside the table moves nothing, the motors still go on and off.
    envois.clear();
    m.writes.clear();
    d::Deplacement_Axe(8, 1, 2, 0);
    EXPECT_TRUE(envois.empty());
    EXPECT_FALSE(m.writes.empty());
    EXPECT_EQ(m.reg(2) & (1 << 3), 1 << 3);
}

TEST_F(JogTest, SynchronisedSideMakesTheSameCountWhateverItsStepLength) {
    vx::config().Y1.mm = 0.0125;
    vx::config().Y2.mm = 0.025;
    // Side 1 sets the count: 10 / 0.0125 = 800 steps. Side 2 repeats them at 0.025 mm each and
    // travels 20 mm; its own distance of 99 is ignored.
    d::Deplacement_Axe(3, 10, 99, 1);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_NEAR(envois[0].count, 800, 1e-9);
    EXPECT_EQ(gauge(), (QStringList{"0", "0", "10,0000", "20,0000"}));
}

TEST_F(JogTest, SlopedMoveSpreadsTheMinorStepsFromTheFirstStep) {
    vx::config().X1.mm = 0.0125;
    vx::config().Y1.mm = 0.0125;
    // X1 makes 10 / 0.0125 = 800 steps, each sent as a call of its own. Y1 joins in 800 x sin 45°
    // = 565.7, rounded to 566, which the gauge shows as 566 x 0.0125 = 7.075 mm.
    d::Deplacement_Pente(2, 45, 10, 0, 0);
    ASSERT_EQ(envois.size(), 800u);
    int diagonales = 0;
    for (const Envoi& e : envois) {
        EXPECT_EQ(e.count, 1);
        if (e.labels == QLatin1String("X1AY1M")) {
            ++diagonales;
            EXPECT_EQ(e.step, 2 | 32);
            EXPECT_EQ(e.dir, 1);  // X1 forward, Y1 up (reverse table: 0)
        } else {
            EXPECT_EQ(e.labels, QStringLiteral("X1A"));
            EXPECT_EQ(e.step, 2);
        }
    }
    EXPECT_EQ(diagonales, 566);
    // The minor axis steps at the very first call, not only after a share of the major steps has
    // gone by.
    EXPECT_EQ(envois[0].labels, QStringLiteral("X1AY1M"));
    EXPECT_EQ(gauge(), (QStringList{"10,0000", "0", "7,0750", "0"}));

    // Y with twice the step length makes exactly 283 steps.
    envois.clear();
    vx::config().Y1.mm = 0.025;
    d::Deplacement_Pente(2, 45, 10, 0, 0);
    int y = 0;
    for (const Envoi& e : envois) y += e.labels.contains(QLatin1String("Y1M"));
    EXPECT_EQ(envois.size(), 800u);
    // 10 x sin 45° / 0.025 = 282.8, rounded to 283: the minor count follows its own axis's step
    // length, while X1 keeps its 800 steps.
    EXPECT_EQ(y, 283);
}

TEST_F(JogTest, SlopedMoveOfSideTwoSynchronisedAndTheSlopeKeepsItsDecimals) {
    // 22,5 degrees over 1 mm: NX 100, NY 38 (38,27), side 1's labels first.
    d::Deplacement_Pente(10, 22.5, 0, 1, 1);
    ASSERT_EQ(envois.size(), 100u);
    EXPECT_EQ(envois[0].labels, QStringLiteral("X1AY1DX2AY2D"));
    EXPECT_EQ(envois[0].dir, 1 | 16 | 4 | 64);
    EXPECT_EQ(envois[0].step, 2 | 32 | 8 | 128);
    int diagonales = 0;
    // A call that moves both axes on both sides carries four labels of three characters, 12 in
    // all; one with X alone has 6.
    for (const Envoi& e : envois) diagonales += e.labels.size() == 12;
    EXPECT_EQ(diagonales, 38);
    // Y is the major axis on a tie; the slope buttons map onto the codes.
    EXPECT_EQ((std::vector<int>{d::codePente(0), d::codePente(1), d::codePente(2), d::codePente(3), d::codePente(4),
                                d::codePente(5), d::codePente(6), d::codePente(7), d::codePente(8)}),
              (std::vector<int>{2, 9, 8, 1, 6, 11, 10, 5, 0}));
}

TEST_F(JogTest, SlopedCountAbove32767MovesNothingAndSaysSo) {
    // 1000 mm at 0.01 mm a step is 100000 steps. The move is refused as a whole, before its first
    // step, and not cut down to the limit.
    motion([] { d::Deplacement_Pente(2, 45, 1000, 0, 0); });
    EXPECT_TRUE(envois.empty());
    EXPECT_TRUE(counted.empty());
    ASSERT_EQ(messages(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("32767")));
    expectSafe();
}

TEST_F(JogTest, ArrowWithGuillotineComesBackAndStopEndsBothMoves) {
    d::ReglageJog r;
    r.Text12 = QStringLiteral("10");
    r.Text13 = QStringLiteral("5");
    r.Check10 = true;
    r.Check11 = true;
    // Heat is requested beforehand so that the zero checked by expectSafe has to come from the end
    // of the motion.
    vx::drive::reglage().PB_Chauffe = 1;
    vx::g().Flag_Stop = 0;
    motion([&r] { d::Mouvement_Fleche(1, r); });
    ASSERT_EQ(envois.size(), 2u);
    EXPECT_EQ(envois[0].labels, QStringLiteral("X1AX2A"));
    EXPECT_EQ(envois[1].labels, QStringLiteral("X1RX2R"));
    // The way back repeats the outward count, 10 / 0.01 = 1000, so the 5 in Text13 plays no part
    // here.
    EXPECT_NEAR(envois[1].count, 1000, 1e-9);
    // Counters that moved are written with four decimals; the two that stayed still keep their
    // plain 0.
    EXPECT_EQ(gauge(), (QStringList{"0,0000", "0,0000", "0", "0"}));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    expectSafe();

    // STOP during the outward move: the return is asked for and sends nothing.
    envois.clear();
    counted.clear();
    vx::drive::reglage().PB_Chauffe = 1;
    onStep = [](int n) {
        if (n == 10) d::Stop_Mouvement();
    };
    vx::g().Flag_Stop = 0;
    motion([&r] { d::Mouvement_Fleche(7, r); });
    ASSERT_EQ(envois.size(), 2u);
    EXPECT_EQ(envois[1].labels, QStringLiteral("Y1DY2D"));
    // The step that calls STOP is the last one: ten steps in all for both moves, although both
    // calls were recorded.
    EXPECT_EQ(counted.size(), 10u);
    expectSafe();
}

TEST_F(JogTest, LightTakesASlopeOfZeroAs45) {
    d::ReglageJog r;
    r.Pente = 0;
    r.Text12 = QStringLiteral("1");
    motion([&r] { d::Mouvement_Lumiere(0, r); });
    // 45 degrees over 1 mm: 100 steps of X1, 71 of them with Y1.
    ASSERT_EQ(envois.size(), 100u);
    EXPECT_EQ(gauge(), (QStringList{"1,0000", "0", "0,7100", "0"}));
    expectSafe();
}

TEST_F(JogTest, AJogDistanceThatIsNoNumberStopsWithAMessage) {
    d::ReglageJog r;
    // A lone decimal comma holds no digits. The message must name the field, and no step may have
    // gone out before it.
    r.Text12 = QStringLiteral(",");
    motion([&r] { d::Mouvement_Fleche(1, r); });
    EXPECT_TRUE(envois.empty());
    ASSERT_EQ(messages(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("Axe gauche")));
    expectSafe();
}

TEST_F(JogTest, ALimitStopsTheMoveSafeAtOnceAndItsMessageComesAfter) {
    vx::jauge().setButee_Zero(true);
    bool sureAuPas = false;
    // Starts at -1 so that a hook that never reaches step 51 fails the check instead of passing as
    // no message.
    int messagesAuPas = -1;
    onStep = [&](int n) {
        // The fixture calls this after the gauge has taken the step, so it sees the machine just
        // as the limit has acted, with the move not yet returned.
        if (n != 51) return;
        sureAuPas = m.reg(0) == 0 && (m.reg(2) & (1 << 3)) && vx::g().Flag_Stop.load() == 1;
        messagesAuPas = messages();
    };
    motion([] {
        vx::g().Flag_Stop = 0;
        d::Deplacement_Axe(2, 1, 1, 0);
    });
    // The move asks for 100 steps back from zero. The limit lets 50 pass and stops at the 51st,
    // 0.51 mm below zero; the counter is then set back to 0.
    EXPECT_EQ(counted.size(), 51u);
    EXPECT_TRUE(sureAuPas);
    EXPECT_EQ(messagesAuPas, 0);
    EXPECT_EQ(vx::jauge().texte(0), QStringLiteral("0"));
    ASSERT_EQ(messages(), 1);
    EXPECT_EQ(dialogs.shown[0].text, vx::Texte_Message(vx::folder::program(), 38, vx::g().Langue));
    expectSafe();
}

TEST_F(JogTest, AnUnreadableCounterStopsTheMove) {
    vx::jauge().ecrit(0, QStringLiteral("abc"));
    motion([] {
        vx::g().Flag_Stop = 0;
        d::Deplacement_Axe(1, 1, 1, 0);
    });
    // The fixture records the step before the gauge tries to read its counter, so the failing step
    // itself is counted and no other follows.
    EXPECT_EQ(counted.size(), 1u);
    ASSERT_EQ(messages(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("XG")));
    expectSafe();
}

TEST_F(JogTest, EveryKindOfMotionEndsWithHeatAndMotorsOff) {
    vx::drive::MemoryCutEnvironment env;
    env.boites.trailingEdgeRoot.setText(QStringLiteral("1"));
    env.boites.trailingEdgeTip.setText(QStringLiteral("1"));
    env.boites.blockOffset.setText(QStringLiteral("5"));
    env.boites.bottomRoot.setText(QStringLiteral("0,5"));
    env.boites.bottomTip.setText(QStringLiteral("0,5"));
    env.etat = QStringLiteral("assist");
    d::ReglageJog r;
    r.Text12 = QStringLiteral("0,5");
    r.Text13 = QStringLiteral("0,5");
    r.Pente = 30;
    // The order matters: the counters are not reset between entries, so the moves ahead of the
    // return to origin leave it a distance to travel. Each body clears the stop flag that the
    // motion before it left set.
    const std::vector<std::pair<const char*, std::function<void()>>> motions = {
        {"axe", [] { vx::g().Flag_Stop = 0; d::Deplacement_Axe(1, 0.5, 0, 0); }},
        {"pente", [] { vx::g().Flag_Stop = 0; d::Deplacement_Pente(2, 30, 0.5, 0, 0); }},
        {"fleche", [&r] { vx::g().Flag_Stop = 0; d::Mouvement_Fleche(5, r); }},
        {"lumiere", [&r] { vx::g().Flag_Stop = 0; d::Mouvement_Lumiere(6, r); }},
        {"origine", [] { vx::g().Flag_Stop = 0; d::Retour_Origine(); }},
        {"aller", [] { vx::g().Flag_Stop = 0; d::Aller_Position(0.5, 0.2, 0.3, 0.1); }},
        {"depart", [&env] { vx::g().Flag_Stop = 0; d::Positionner_Depart(0, env); }},
        {"rattrapage", [&env] { vx::g().Flag_Stop = 0; d::Rattrapage_Fleche(0, env); }},
    };
    for (const auto& [nom, corps] : motions) {
        // Heat request and motors are on before each motion, so the safe state found afterwards is
        // the motion's own work.
        vx::drive::reglage().PB_Chauffe = 1;
        d::Moteurs_On();
        counted.clear();
        motion(corps);
        // Without a single step, the safe state would prove nothing about this kind of motion.
        EXPECT_FALSE(counted.empty()) << nom;
        SCOPED_TRACE(nom);
        expectSafe();
    }
    // The board as well.
    useBoard();
    vx::drive::reglage().PB_Chauffe = 1;
    motion([] { vx::g().Flag_Stop = 0; d::Deplacement_Pente(6, 30, 0, 0.5, 1); });
    // On the board, the safe state shows in the last report, with bytes 2 and 3 both at 0.
    EXPECT_EQ(m.lastReport().at(2), 0);
    EXPECT_EQ(m.lastReport().at(3), 0);
}

} // namespace

// The positioning moves: Aller_Position's chunks, directions and labels, its
// control write and its stop rules; the sweep catch-up before and after a
// cut; the start point; the gauge's return to the origin.
#include "core/formmodel.h"
#include "drive/cutenvironment.h"
#include "drive/positionnement.h"
#include "jogfixture.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace vxt;
namespace d = vx::drive;

std::vector<double> counts(const std::vector<Envoi>& e) {
    std::vector<double> c;
    for (const Envoi& x : e) c.push_back(std::round(x.count * 1e6) / 1e6);
    return c;
}
QStringList labels(const std::vector<Envoi>& e) {
    QStringList l;
    for (const Envoi& x : e) l << x.labels;
    return l;
}

TEST_F(JogTest, AllerPositionChunks) {
    vx::config().X2.mm = 0.5;
    vx::config().Y2.mm = 0.5;
    // Remaining X1 0, X2 2500, Y1 0, Y2 100 steps.
    setGauge({"0", "1250", "0", "50"});
    vx::g().Flag_Stop = 0;
    d::Aller_Position(0, 0, 0, 0);
    EXPECT_EQ(counts(envois), (std::vector<double>{100, 999, 999, 402}));
    EXPECT_EQ(labels(envois), (QStringList{"X2RY2D", "X2R", "X2R", "X2R"}));
    EXPECT_EQ(envois[0].dir, 64);        // X2 back (reverse: 0), Y2 down (forward: 64)
    EXPECT_EQ(envois[0].step, 8 | 128);
    EXPECT_EQ(envois[1].step, 8);
    EXPECT_EQ(gauge(), (QStringList{"0", "0,0000", "0", "0,0000"}));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 0);

    // While X1 moves, the chunk is its whole count.
    envois.clear();
    vx::config().X1.mm = 0.5;
    setGauge({"0", "0", "0", "0"});
    d::Aller_Position(1500, 0, 0, 0);
    EXPECT_EQ(counts(envois), (std::vector<double>{3000}));
    EXPECT_EQ(labels(envois), (QStringList{"X1A"}));
    EXPECT_EQ(envois[0].dir, 1);
    // Up takes the reverse table.
    envois.clear();
    d::Aller_Position(1500, 0, 0, 1);
    EXPECT_EQ(labels(envois), (QStringList{"Y2M"}));
    EXPECT_EQ(envois[0].dir, 0);
}

TEST_F(JogTest, AllerPositionWritesControlZeroAndKeepsAnEarlierStop) {
    // To the present place, or less than a step away: no step, control 0, Flag_Stop 0.
    setGauge({"0,004", "0", "0", "0"});
    vx::g().Flag_Stop = 0;
    m.writes.clear();
    d::Aller_Position(0, 0, 0, 0);
    EXPECT_TRUE(envois.empty());
    ASSERT_EQ(m.writes.size(), 1u);
    EXPECT_EQ(m.writes[0].reg, Reg::Control);
    EXPECT_EQ(m.writes[0].value, 0);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 0);

    // A stop raised earlier in the same motion stands: nothing is written.
    m.writes.clear();
    vx::g().Flag_Stop = 1;
    d::Aller_Position(5, 0, 0, 0);
    EXPECT_TRUE(m.writes.empty());
    EXPECT_TRUE(envois.empty());
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);

    // A simulation writes nothing, the gauge still moves.
    setGauge({"0", "0", "0", "0"});
    vx::g().Mode_Decoupe = 1;
    vx::g().Flag_Stop = 0;
    d::Aller_Position(0, 0, 0, 0.05);
    EXPECT_TRUE(m.writes.empty());
    EXPECT_EQ(vx::jauge().texte(3), QStringLiteral("0,0500"));
    vx::g().Mode_Decoupe = 0;

    // STOP in a chunk ends the move with Flag_Stop 1.
    envois.clear();
    counted.clear();
    onStep = [](int n) {
        if (n == 3) vx::g().Flag_Stop = 1;
    };
    d::Aller_Position(1, 1, 0, 0);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_EQ(envois.size(), 1u);
    EXPECT_EQ(counted.size(), 3u);
}

TEST_F(JogTest, APositioningFailureStopsSafelyWithAMessage) {
    vx::config().Y1.mm = 0;
    motion([] {
        vx::g().Flag_Stop = 0;
        d::Aller_Position(1, 0, 0, 0);
    });
    EXPECT_TRUE(envois.empty());
    ASSERT_EQ(messages(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("Y1")));
    expectSafe();

    vx::config().Y1.mm = 0.01;
    vx::jauge().ecrit(2, QStringLiteral(","));
    motion([] {
        vx::g().Flag_Stop = 0;
        d::Aller_Position(1, 0, 0, 0);
    });
    EXPECT_TRUE(envois.empty());
    ASSERT_EQ(messages(), 2);
    EXPECT_TRUE(dialogs.shown[1].text.contains(QStringLiteral("YG")));
}

TEST_F(JogTest, SweepCatchUpBeforeAndAfterTheCut) {
    d::MemoryCutEnvironment env;
    env.boites.trailingEdgeRoot.setText(QStringLiteral("40"));
    env.boites.trailingEdgeTip.setText(QStringLiteral("60"));
    env.etat = QStringLiteral("assist");
    setGauge({"12", "20", "0", "0"});
    vx::g().Flag_Stop = 0;
    d::Rattrapage_Fleche(0, env);
    // d1 = 28, d2 = 40: X2 forward by 12 mm, then both forward by BdF (40).
    EXPECT_EQ(labels(envois), (QStringList{"X2A", "X1AX2A"}));
    EXPECT_EQ(counts(envois), (std::vector<double>{1200, 4000}));
    EXPECT_EQ(envois[0].dir, 4);
    EXPECT_EQ(envois[0].step, 8);
    EXPECT_EQ(envois[1].dir, 5);
    EXPECT_EQ(envois[1].step, 10);
    EXPECT_EQ(rapports.kept.statuses(), (QStringList{">> Rattrapage Flèche", ">> Avance vers BdF", ""}));

    // A free cut: the catch-up only; afterwards 5 mm back, then the X
    // positions read with the short parse (12,9 and 12,1 are both 12 - 5).
    envois.clear();
    rapports.kept.clear();
    env.etat = QStringLiteral("free");
    setGauge({"0", "0", "0", "0"});
    d::Rattrapage_Fleche(0, env);
    EXPECT_EQ(labels(envois), (QStringList{"X2A"}));
    envois.clear();
    setGauge({"12,9", "12,1", "0", "0"});
    d::Rattrapage_Fleche(1, env);
    EXPECT_EQ(labels(envois), (QStringList{"X1RX2R"}));
    EXPECT_EQ(counts(envois), (std::vector<double>{500}));
    EXPECT_EQ(rapports.kept.statuses(), (QStringList{">> Rattrapage Flèche", "", ">> Retour Bdf", ">> Rattrapage Flèche"}));

    // Assisted, after the cut: back by BdF, then X2 lined up on X1.
    envois.clear();
    env.etat = QStringLiteral("assist");
    setGauge({"50", "53", "0", "0"});
    d::Rattrapage_Fleche(1, env);
    EXPECT_EQ(labels(envois), (QStringList{"X1RX2R", "X2R"}));
    EXPECT_EQ(counts(envois), (std::vector<double>{4000, 300}));
    EXPECT_EQ(vx::jauge().texte(0), vx::jauge().texte(1));
}

TEST_F(JogTest, SweepCatchUpUsesTheTipMotorsStepAndTheMotorSide) {
    d::MemoryCutEnvironment env;
    env.boites.trailingEdgeRoot.setText(QStringLiteral("10"));
    env.boites.trailingEdgeTip.setText(QStringLiteral("0"));
    env.etat = QStringLiteral("free");
    vx::config().X1.mm = 0.02;
    // A right wing: m is X2's (0,01); d1 = 10 > d2 = 0: X1 forward 10 / 0,01.
    d::Rattrapage_Fleche(0, env);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0].labels, QStringLiteral("X1A"));
    EXPECT_NEAR(envois[0].count, 1000, 1e-6);
    EXPECT_EQ(envois[0].step, 2);
    // Motors the other way round: m is X1's, and "X1A" drives X2's pins.
    envois.clear();
    setGauge({"0", "0", "0", "0"});
    vx::config().Panneau_Moteur = 1;
    d::Rattrapage_Fleche(0, env);
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_NEAR(envois[0].count, 500, 1e-6);
    EXPECT_EQ(envois[0].step, 8);
    EXPECT_EQ(envois[0].dir, 4);
    vx::config().Panneau_Moteur = 0;
}

TEST_F(JogTest, StartPointAndReturnToOrigin) {
    vx::config().X1.mm = 0.5;
    vx::config().X2.mm = 0.5;
    d::MemoryCutEnvironment env;
    env.boites.trailingEdgeRoot.setText(QStringLiteral("300"));
    env.boites.trailingEdgeTip.setText(QStringLiteral("250"));
    env.boites.blockOffset.setText(QStringLiteral("200"));
    env.boites.bottomRoot.setText(QStringLiteral("10,5"));
    env.boites.bottomTip.setText(QStringLiteral("12"));
    vx::g().Flag_Stop = 0;
    d::Positionner_Depart(0, env);
    EXPECT_EQ(gauge(), (QStringList{"200,0000", "200,0000", "10,5000", "12,0000"}));
    d::Positionner_Depart(1, env);
    EXPECT_EQ(gauge(), (QStringList{"250,0000", "250,0000", "10,5000", "12,0000"}));

    vx::drive::reglage().PB_Chauffe = 1;
    EXPECT_TRUE(d::Command2_Click_Jauge());
    EXPECT_EQ(gauge(), (QStringList{"0,0000", "0,0000", "0,0000", "0,0000"}));
    EXPECT_EQ(vx::form(QStringLiteral("BLOC")).value(QStringLiteral("Tag")).toString(), QStringLiteral("0"));
    expectSafe();
}

// A move to a position counts each axis's whole steps once, from where the
// wire is to the step nearest its target, and the chunks only share those
// counts out: from whole steps and from between steps, with targets that are
// not whole steps, on other step lengths. A target on the machine whose
// nearest step is not (the gauge keeps a part below one step) ends on the
// nearest step inside the travel, and is never refused for it.
TEST_F(JogTest, AMoveToAPositionEndsOnTheStepNearestItsTarget) {
    struct Cas {
        double mmX, mmY;
        QStringList depart;
        std::array<double, 4> cible;
        std::array<std::int64_t, 4> pasFinals;  // -1: only within half a step, on the machine
    };
    const std::vector<Cas> cas = {
        // The counters a stopped cut left (15 mm = 2 400 steps), to targets between steps.
        {0.00625, 0.00625, {"15", "15", "19,79375", "19,79375"}, {0, 0, 58.0806916157715, 16.1544501878955}, {0, 0, 9293, 2585}},
        {0.00625, 0.00625, {"0", "0", "0", "0"}, {10, 10.003, 0.01, 33.333}, {1600, 1600, 2, 5333}},
        // From between steps back to the origin: on the machine, within a step of 0.
        {0.00625, 0.00625, {"3,14159", "2,71828", "1,41421", "1,73205"}, {0, 0, 0, 0}, {-1, -1, -1, -1}},
        // Other step lengths: 0,0125 on X, an imperial 0,0127 and 0,00635.
        {0.0125, 0.00625, {"7,3", "0,00001", "2", "0"}, {12.34, 0.02, 1.003, 0.0031}, {987, 2, 160, 0}},
        {0.0127, 0.00635, {"0,0063", "1", "0,0031", "5"}, {25.4, 0, 12.7, 5.00318}, {-1, -1, -1, -1}},
    };
    vx::config().Machine_Longueur = 800;
    vx::config().Machine_Hauteur = 400;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.depart.join(u';').toStdString());
        vx::config().X1.mm = vx::config().X2.mm = c.mmX;
        vx::config().Y1.mm = vx::config().Y2.mm = c.mmY;
        vx::jauge().reinitialise();
        setGauge(c.depart);
        envois.clear();
        counted.clear();
        motion([&c] {
            vx::g().Flag_Stop = 0;
            d::Aller_Position(c.cible[0], c.cible[1], c.cible[2], c.cible[3]);
        });
        EXPECT_EQ(messages(), 0);
        for (int i = 0; i < 4; ++i) {
            const double mm = i < 2 ? c.mmX : c.mmY;
            const auto p = vx::jauge().position(i);
            ASSERT_TRUE(p.has_value());
            EXPECT_GE(*p, -1e-9) << "axis " << i;
            if (c.pasFinals[std::size_t(i)] >= 0) {
                EXPECT_EQ(vx::jauge().pas(i), c.pasFinals[std::size_t(i)]) << "axis " << i;
            }
            // Within half a step, unless that step lies below 0.
            const bool auBord = c.cible[std::size_t(i)] < mm / 2;
            EXPECT_LE(std::fabs(*p - c.cible[std::size_t(i)]), (auBord ? mm : mm / 2) + 1e-9) << "axis " << i;
        }
        // The steps sent are the chunks' whole counts: no count with a fraction.
        for (const Envoi& e : envois) EXPECT_EQ(e.count, std::floor(e.count));
    }
}

} // namespace

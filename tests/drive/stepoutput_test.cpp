// Step output: the register sequences of the port and the board, the step
// period, the heat modulation inside the loops, simulation, the lost-step
// take-up, motor power and output failures.
#include "drivefixture.h"

#include <algorithm>
#include <cmath>

using namespace vxt;
namespace d = vx::drive;

namespace {

// Times of the writes of `reg` whose value is `v`.
std::vector<std::int64_t> timesOf(const std::vector<RecordingMachine::Write>& ws, int v) {
    std::vector<std::int64_t> t;
    for (const auto& w : ws)
        if (w.value == v) t.push_back(w.tNs);
    return t;
}

} // namespace

TEST_F(DriveTest, PortSynchronisedMoveWritesDirectionPulseDirectionPerStep) {
    // X1 and X2 forward together: direction bits of pins 2 and 4, step bits of pins 3 and 5.
    const std::uint8_t dir = d::pins().Bits_Sens[2] | d::pins().Bits_Sens[4];
    const std::uint8_t step = d::pins().Bits_Pas[3] | d::pins().Bits_Pas[5];
    ASSERT_EQ(dir, 5);
    ASSERT_EQ(step, 10);
    m.out(890, 32);  // bit 5 set: the loop clears it
    m.writes.clear();
    EXPECT_TRUE(d::Envoi_Pas(2, dir, step, 0, 0, QStringLiteral("X1AX2A")));

    EXPECT_EQ(values(Reg::Data), (std::vector<int>{5, 15, 5, 5, 15, 5}));
    // The control register is written when its value changes: once, heat off
    // and bit 5 clear; no board report.
    EXPECT_EQ(values(Reg::Control), (std::vector<int>{0}));
    EXPECT_TRUE(of(Reg::Board).empty());
    // The control write of a pass comes before its data writes.
    const auto all = m.writes;
    auto firstData = std::find_if(all.begin(), all.end(), [](const auto& w) { return w.reg == Reg::Data; });
    ASSERT_NE(firstData, all.begin());
    EXPECT_EQ((firstData - 1)->reg, Reg::Control);

    // One step per period: 1000 x 0,01 / (5 x 750) s = 2,667 ms, plus at most a pass.
    const auto pulses = timesOf(of(Reg::Data), 15);
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_GE(pulses[0], ms(2.6667));
    EXPECT_LT(pulses[0], ms(2.6667) + 20000);
    EXPECT_GE(pulses[1] - pulses[0], ms(2.6667) - 10000);
    EXPECT_LT(pulses[1] - pulses[0], ms(2.6667) + 20000);
    // The pulse is high between two writes of the direction byte, a couple of µs.
    const auto data = of(Reg::Data);
    EXPECT_GE(data[1].tNs - data[0].tNs, 2000);
    EXPECT_GE(data[2].tNs - data[1].tNs, 2000);

    EXPECT_EQ(counted, (std::vector<QString>{QStringLiteral("X1AX2A"), QStringLiteral("X1AX2A")}));
    EXPECT_EQ(d::display().outputBits.load(), 15);
}

TEST_F(DriveTest, BoardSynchronisedMoveSendsOneReportPerPassWithStepBitsOnce) {
    useBoard();
    const std::uint8_t dir = d::pins().Bits_Sens[2] | d::pins().Bits_Sens[4];
    const std::uint8_t step = d::pins().Bits_Pas[3] | d::pins().Bits_Pas[5];
    ASSERT_EQ(dir, 160);
    ASSERT_EQ(step, 80);
    EXPECT_TRUE(d::Envoi_Pas(2, dir, step, 0, 0, QStringLiteral("X1AX2A")));

    EXPECT_TRUE(of(Reg::Data).empty());
    EXPECT_TRUE(of(Reg::Control).empty());
    const auto reports = of(Reg::Board);
    ASSERT_GT(reports.size(), 2u);
    int steps = 0;
    std::vector<std::int64_t> stepTimes;
    for (const auto& w : reports) {
        ASSERT_GE(w.report.size(), 4u);
        EXPECT_EQ(w.report[0], 0);
        EXPECT_EQ(w.report[1], 17);
        EXPECT_EQ(w.report[2], 32);  // motors on, no heat
        EXPECT_TRUE(w.report[3] == 160 || w.report[3] == 240);
        if (w.report[3] == 240) {
            ++steps;
            stepTimes.push_back(w.tNs);
        }
        for (std::size_t i = 4; i < w.report.size(); ++i) EXPECT_EQ(w.report[i], 0);
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(reports.back().report[3], 240);  // the loop ends on its last step
    // Period on the board: 1000 x 0,01 / (5 x 1000) s = 2 ms.
    EXPECT_GE(stepTimes[0], ms(2));
    EXPECT_LT(stepTimes[0], ms(2) + 20000);
    EXPECT_GE(stepTimes[1] - stepTimes[0], ms(2) - 10000);
    EXPECT_EQ(counted.size(), 2u);
}

TEST_F(DriveTest, StepPeriodFollowsFeedAndOutput) {
    struct Case { bool board; bool gauge; int feed; double mm; double periodMs; };
    const Case cases[] = {
        {false, false, 5, 0.01, 2.6666667}, {true, false, 5, 0.01, 2.0}, {true, true, 5, 0.01, 3.3333333},
        {false, false, 10, 0.01, 1.3333333}, {false, false, 1, 0.02, 26.666667},
        {false, true, 5, 0.01, 2.6666667},  // the gauge changes nothing on the port
    };
    for (const Case& c : cases) {
        d::inputs().gaugeVisible = c.gauge;
        d::reglage().HScroll1 = c.feed;
        vx::config().X1.mm = c.mm;
        vx::config().X2.mm = 1;  // only X1's step length counts
        EXPECT_NEAR(d::periodeDuPas(c.board, 7) * 1000, c.periodMs, 1e-6) << c.board << c.gauge << c.feed;
    }
}

TEST_F(DriveTest, CountsAreRoundedUpForOutputDownForSimulation) {
    EXPECT_TRUE(d::Envoi_Pas(0, 1, 2, 0, 0, QStringLiteral("X1A")));
    EXPECT_TRUE(d::Envoi_Pas(-3, 1, 2, 0, 0, QStringLiteral("X1A")));
    EXPECT_TRUE(m.writes.empty());

    d::Envoi_Pas(2.5, 1, 2, 0, 0, QStringLiteral("X1A"));
    const auto data = values(Reg::Data);
    EXPECT_EQ(std::count(data.begin(), data.end(), 3), 3);
    EXPECT_EQ(counted.size(), 3u);
    // 0,07 mm over 0,01 mm steps is 7 steps, not 8.
    m.writes.clear();
    counted.clear();
    d::Envoi_Pas(0.07 / 0.01, 1, 2, 0, 0, QStringLiteral("X1A"));
    EXPECT_EQ(counted.size(), 7u);

    m.writes.clear();
    counted.clear();
    EXPECT_TRUE(d::Envoi_Pas(2.5, 1, 2, 1, 0, QStringLiteral("X1A")));
    EXPECT_EQ(counted.size(), 2u);
    EXPECT_TRUE(m.writes.empty());
}

TEST_F(DriveTest, RaisedStopFlagMakesOnePassWithoutStep) {
    m.out(890, 32);  // the pass has a control value to write
    m.writes.clear();
    vx::g().Flag_Stop = 1;
    EXPECT_FALSE(d::Envoi_Pas(5, 1, 2, 0, 0, QStringLiteral("X1A")));
    EXPECT_EQ(of(Reg::Control).size(), 1u);
    EXPECT_TRUE(of(Reg::Data).empty());
    EXPECT_TRUE(counted.empty());
}

TEST_F(DriveTest, PortHeatIsOnForItsShareOfEach25msPeriod) {
    auto& r = d::reglage();
    r.PB_Chauffe = 1;
    r.Indice = 50;
    r.Debut_Periode_Chauffe = clock.peekNs();
    // 40 steps at 2,667 ms: about 107 ms, four heat periods.
    d::Envoi_Pas(40, 1, 2, 0, 10, QStringLiteral("X1A"));
    const int heatBit = 1 << 2;
    // Edges of the heat bit in the control writes.
    std::vector<std::pair<std::int64_t, bool>> edges;
    bool last = false;
    for (const auto& w : of(Reg::Control)) {
        const bool on = w.value & heatBit;
        if (edges.empty() || on != last) edges.push_back({w.tNs, on});
        last = on;
        EXPECT_EQ(w.value & (1 << 5), 0);
    }
    ASSERT_GE(edges.size(), 7u);
    EXPECT_TRUE(edges[0].second);
    // (50 - 10) / 4000 s = 10 ms on, then off until the period ends at 25 ms.
    for (int p = 0; p < 3; ++p) {
        const auto& on = edges[2 * p];
        const auto& off = edges[2 * p + 1];
        ASSERT_TRUE(on.second);
        ASSERT_FALSE(off.second);
        EXPECT_NEAR(double(off.first - on.first), double(ms(10)), 100000.0) << p;
        EXPECT_NEAR(double(edges[2 * p + 2].first - on.first), double(ms(25)), 100000.0) << p;
    }
}

TEST_F(DriveTest, PortHeatOnTimeIsAFourDecimalFixedPointQuarter) {
    // on-time = ((Indice - heat value) / 1000) / 4 s, each held with four
    // decimals, halves to even: 0,043 / 4 = 0,01075 gives 0,0108.
    struct Case { int indice; double heat; double onMs; };
    const Case cases[] = {{50, 10, 10.0}, {53, 10, 10.8}, {45, 10, 8.8}, {35, 10, 6.2}, {37, 10, 6.8}, {11, 10, 0.2}};
    for (const Case& c : cases) {
        m.writes.clear();
        auto& r = d::reglage();
        r.PB_Chauffe = 1;
        r.Indice = c.indice;
        const std::int64_t start = clock.peekNs();
        r.Debut_Periode_Chauffe = start;
        d::Envoi_Pas(6, 1, 2, 0, c.heat, QStringLiteral("X1A"));  // about 16 ms: one heat window
        std::int64_t off = -1;
        bool wasOn = false;
        for (const auto& w : of(Reg::Control)) {
            const bool on = w.value & 4;
            if (wasOn && !on) {
                off = w.tNs;
                break;
            }
            wasOn = on;
        }
        ASSERT_GE(off, 0) << c.indice;
        EXPECT_GE(off - start, ms(c.onMs)) << c.indice;
        EXPECT_LT(off - start, ms(c.onMs) + 20000) << c.indice;
    }
}

TEST_F(DriveTest, NoHeatWhenHeatValueReachesPercentageOrButtonIsOff) {
    for (const auto& [button, heat] : std::vector<std::pair<int, double>>{{1, 50}, {1, 60}, {0, 10}}) {
        m.writes.clear();
        d::reglage().PB_Chauffe = button;
        d::reglage().Debut_Periode_Chauffe = clock.peekNs();
        d::Envoi_Pas(3, 1, 2, 0, heat, QStringLiteral("X1A"));
        for (const auto& w : of(Reg::Control)) EXPECT_EQ(w.value & 4, 0) << button << ' ' << heat;
    }
    useBoard();
    for (const auto& [button, heat] : std::vector<std::pair<int, double>>{{1, 50}, {0, 10}}) {
        m.writes.clear();
        d::reglage().PB_Chauffe = button;
        d::reglage().Debut_Periode_Chauffe = clock.peekNs();
        d::Envoi_Pas(3, 128, 64, 0, heat, QStringLiteral("X1A"));
        for (int b : reportBytes(2)) EXPECT_EQ(b, 32);
    }
}

TEST_F(DriveTest, BoardHeatTogglesDuringItsShareOfEach80msPeriod) {
    useBoard();
    auto& r = d::reglage();
    r.PB_Chauffe = 1;
    r.Indice = 50;
    d::state().Buffer_USB[2] = 32;
    const std::int64_t start = clock.peekNs();
    r.Debut_Periode_Chauffe = start;
    d::Envoi_Pas(60, 128, 64, 0, 10, QStringLiteral("X1A"));  // about 120 ms
    // (50 - 10) / 1000 s = 40 ms of toggling (176, 32, 176 ...) in every 80 ms.
    int prev = 32;
    int toggles = 0;
    for (const auto& w : of(Reg::Board)) {
        const double phase = std::fmod(double(w.tNs - start), double(ms(80)));
        const int b2 = w.report[2];
        if (phase > ms(0.1) && phase < ms(39.9)) {
            EXPECT_EQ(b2, prev == 176 ? 32 : 176) << w.tNs;
            ++toggles;
        } else if (phase > ms(40.1) && phase < ms(79.9)) {
            EXPECT_EQ(b2, 32) << w.tNs;
        }
        prev = b2;
    }
    EXPECT_GT(toggles, 60);  // a report at least every poll interval (1 ms)
}

TEST_F(DriveTest, SimulationPausesBySpeedSliderAndWritesNothing) {
    d::reglage().PB_Chauffe = 1;
    for (const auto& [value, pauseMs] : std::vector<std::pair<int, int>>{{1, 4}, {10, 0}, {6, 2}, {4, 3}}) {
        d::inputs().simSpeedValue = value;
        const std::int64_t t0 = clock.peekNs();
        counted.clear();
        EXPECT_TRUE(d::Envoi_Pas(3, 1, 2, 1, 0, QStringLiteral("X1A")));
        EXPECT_EQ(counted.size(), 3u);
        const std::int64_t elapsed = clock.peekNs() - t0;
        EXPECT_GE(elapsed, 3 * ms(pauseMs)) << value;
        EXPECT_LT(elapsed, 3 * ms(pauseMs) + 100000) << value;
    }
    // Estimates (mode 99) simulate as well; without labels the counters get an empty text.
    counted.clear();
    d::Envoi_Pas(2, 1, 2, 99, 0);
    EXPECT_EQ(counted, (std::vector<QString>{QString(), QString()}));
    EXPECT_TRUE(m.writes.empty());
}

TEST_F(DriveTest, SimulationHonoursStop) {
    onStep = [](int n) { if (n == 2) vx::g().Flag_Stop = 1; };
    EXPECT_FALSE(d::Envoi_Pas(10, 1, 2, 1, 0, QStringLiteral("X1A")));
    EXPECT_EQ(counted.size(), 2u);
}

TEST_F(DriveTest, LostStepTakeUpPulsesTheReversingAxisInItsNewDirection) {
    vx::config().X_Perdus = 0.05;  // 5 steps of 0,01 mm
    const auto& t = d::pins();
    d::Envoi_Pas(1, t.Bits_Sens[2], t.Bits_Pas[3], 0, 0, QStringLiteral("X1A"));
    EXPECT_EQ(values(Reg::Data), (std::vector<int>{1, 3, 1}));  // the first move only records its direction
    EXPECT_EQ(d::state().Dernier_Sens[0], QStringLiteral("X1A"));

    m.writes.clear();
    counted.clear();
    d::Envoi_Pas(1, t.Bits_Sens_Inv[2], t.Bits_Pas[3], 0, 0, QStringLiteral("X1R"));
    // Five take-up steps of X1 backwards (direction bit clear, step bit 2), then the move's step.
    std::vector<int> expected;
    for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {0, 2, 0});
    EXPECT_EQ(values(Reg::Data), expected);
    EXPECT_EQ(counted.size(), 1u);  // the take-up is not counted
    EXPECT_EQ(d::state().Dernier_Sens[0], QStringLiteral("X1R"));
}

TEST_F(DriveTest, LostStepTakeUpForBothXAxesEachWithItsOwnBits) {
    vx::config().X_Perdus = 0.02;
    vx::config().X2.mm = 0.005;  // 4 steps on X2
    const auto& t = d::pins();
    const std::uint8_t fwd = t.Bits_Sens[2] | t.Bits_Sens[4];
    const std::uint8_t back = t.Bits_Sens_Inv[2] | t.Bits_Sens_Inv[4];
    const std::uint8_t steps = t.Bits_Pas[3] | t.Bits_Pas[5];
    d::Envoi_Pas(1, fwd, steps, 0, 0, QStringLiteral("X1AX2A"));
    m.writes.clear();
    d::Envoi_Pas(1, back, steps, 0, 0, QStringLiteral("X1RX2R"));
    std::vector<int> expected;
    for (int i = 0; i < 2; ++i) expected.insert(expected.end(), {0, 2, 0});  // X1: 0,02 / 0,01
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), {0, 8, 0});  // X2: 0,02 / 0,005
    expected.insert(expected.end(), {0, 10, 0});                            // the move
    EXPECT_EQ(values(Reg::Data), expected);

    // Forward again, X1 inverted: its forward direction is now the bit left clear... and its reverse bit set.
    vx::Inverse_Sens(1);
    m.writes.clear();
    d::Envoi_Pas(1, t.Bits_Sens[2], t.Bits_Pas[3], 0, 0, QStringLiteral("X1A"));
    std::vector<int> inv;
    for (int i = 0; i < 2; ++i) inv.insert(inv.end(), {0, 2, 0});
    inv.insert(inv.end(), {0, 2, 0});
    EXPECT_EQ(values(Reg::Data), inv);
}

TEST_F(DriveTest, NoTakeUpWithoutLostStepsOrInSimulation) {
    d::Envoi_Pas(1, 1, 2, 0, 0, QStringLiteral("X1A"));
    d::Envoi_Pas(1, 0, 2, 0, 0, QStringLiteral("X1R"));
    EXPECT_TRUE(d::state().Dernier_Sens[0].isEmpty());
    EXPECT_EQ(values(Reg::Data).size(), 6u);

    vx::config().X_Perdus = 0.05;
    m.writes.clear();
    d::Envoi_Pas(1, 1, 2, 1, 0, QStringLiteral("X1A"));
    d::Envoi_Pas(1, 0, 2, 1, 0, QStringLiteral("X1R"));
    EXPECT_TRUE(m.writes.empty());
    EXPECT_TRUE(d::state().Dernier_Sens[0].isEmpty());
}

TEST_F(DriveTest, MotorsOnWritesTheEnableBitOnlyWhenSet) {
    m.out(890, 11);
    m.writes.clear();
    EXPECT_TRUE(d::Moteurs_On());
    EXPECT_TRUE(d::Moteurs_On());
    EXPECT_EQ(values(Reg::Control), (std::vector<int>{3}));  // enable bit (pin 17, bit 3) cleared once
    EXPECT_EQ(vx::form("Main")["Command2"].extra("BackColor").toLongLong(), d::kJaune);

    useBoard();
    m.writes.clear();
    d::Moteurs_On();
    EXPECT_EQ(reportBytes(1), (std::vector<int>{17}));
    EXPECT_EQ(reportBytes(2), (std::vector<int>{32}));
    EXPECT_EQ(reportBytes(3), (std::vector<int>{0}));
}

TEST_F(DriveTest, MotorsOffOnBoardStillWritesThePort) {
    useBoard();
    d::Moteurs_Off();
    ASSERT_EQ(m.writes.size(), 4u);
    EXPECT_EQ(m.writes[0].reg, Reg::Board);
    EXPECT_EQ(m.writes[0].report[1], 17);
    EXPECT_EQ(m.writes[0].report[2], 0);
    EXPECT_EQ(m.writes[1].reg, Reg::Data);
    EXPECT_EQ(m.writes[1].value, 0);
    EXPECT_EQ(m.writes[2].reg, Reg::Status);
    EXPECT_EQ(m.writes[3].reg, Reg::Control);
    EXPECT_EQ(m.writes[3].value, 11);
    EXPECT_EQ(vx::form("Main")["Command2"].extra("BackColor").toLongLong(), d::kFaceBouton);
}

TEST_F(DriveTest, MotorsOffNeverHeatsNorEnablesWhateverThePins) {
    const int pinsList[] = {1, 14, 16, 17};
    for (int heat : pinsList) {
        for (int motor : pinsList) {
            if (heat == motor) continue;
            vx::config().Pin_Chauffe = heat;
            vx::config().Pin_Moteur = motor;
            m.out(890, 0xFF);
            m.writes.clear();
            d::Moteurs_Off();
            const int v = m.reg(2);
            EXPECT_EQ(v & (1 << d::bitEquiv(heat)), 0) << heat << '/' << motor;
            EXPECT_NE(v & (1 << d::bitEquiv(motor)), 0) << heat << '/' << motor;
            for (const auto& w : of(Reg::Control)) EXPECT_EQ(w.value & (1 << d::bitEquiv(heat)), 0);
        }
    }
    // The default pins give the value 11.
    vx::config().Pin_Chauffe = 16;
    vx::config().Pin_Moteur = 17;
    EXPECT_EQ(d::controleMoteursOff(), 11);
}

TEST_F(DriveTest, ClosedPortStopsTheMoveCountsNothingAndIsReportedOnce) {
    m.portOpen = false;
    EXPECT_FALSE(d::Envoi_Pas(3, 1, 2, 0, 0, QStringLiteral("X1A")));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_TRUE(counted.empty());
    vx::g().Flag_Stop = 0;
    EXPECT_FALSE(d::Envoi_Pas(3, 1, 2, 0, 0, QStringLiteral("X1A")));
    EXPECT_EQ(messages(), 1);
    EXPECT_TRUE(m.writes.empty());
}

TEST_F(DriveTest, FailedWriteStopsTheMoveAfterTheLastStepThatLeft) {
    // Board gone after a few reports.
    useBoard();
    int okReports = 0;
    onStep = [&](int) {};
    m.failAfter = 6;  // about two steps' worth of reports (one a millisecond)
    EXPECT_FALSE(d::Envoi_Pas(50, 128, 64, 0, 0, QStringLiteral("X1A")));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    for (const auto& w : of(Reg::Board)) okReports += w.report[3] == 192;
    EXPECT_EQ(int(counted.size()), okReports);  // only steps that reached the board are counted
    EXPECT_LT(counted.size(), 50u);
    EXPECT_EQ(messages(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("Carte USB")));

    // The port failing in the middle of a pulse: the step is not counted.
    vx::g().Mode_USB = 0;
    vx::drive::Init_Table_Pins();
    m.failAfter = -1;
    m.writes.clear();
    counted.clear();
    vx::g().Flag_Stop = 0;
    m.failWrites = false;
    RecordingMachine port(&clock);
    vx::io::setPort(&port);
    port.failAfter = 0;
    port.failWrites = false;
    // First write (the control register) fails.
    EXPECT_FALSE(d::Envoi_Pas(3, 1, 2, 0, 0, QStringLiteral("X1A")));
    EXPECT_TRUE(counted.empty());
    EXPECT_TRUE(port.writes.empty());
}

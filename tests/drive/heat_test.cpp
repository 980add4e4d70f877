// Heat: the switch, the heat test and pre-heat loops on port and board, the
// external timer measurement.
#include "drivefixture.h"

#include "drive/heat.h"

using namespace vxt;
namespace d = vx::drive;

namespace {

// One change of the heat level: the fake-clock time in nanoseconds of the first write at the new
// level, and that level.
struct Edge { std::int64_t t; bool on; };

// Reduces the writes to the moments where the masked bit changes. The first write makes an edge
// whatever its level, and after it the levels alternate, so when edge 0 is on, the even indices
// are switch-ons and the odd ones switch-offs. The bit is a mask, not a bit number.
std::vector<Edge> heatEdges(const std::vector<RecordingMachine::Write>& ws, int bit) {
    std::vector<Edge> edges;
    for (const auto& w : ws) {
        const bool on = w.value & bit;
        if (edges.empty() || edges.back().on != on) edges.push_back({w.tNs, on});
    }
    return edges;
}

class HeatTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        clock.tickNs = 50000;  // 50 µs a reading: the loops run for seconds
    }
};

} // namespace

TEST_F(HeatTest, SwitchOnSetsThePortBitAndTheButton) {
    d::Chauffe_OnOff(1);
    // The whole list is compared, so this also proves that the switch makes exactly one write to
    // the control register.
    EXPECT_EQ(values(Reg::Control), (std::vector<int>{4}));
    EXPECT_TRUE(of(Reg::Board).empty());
    EXPECT_EQ(d::reglage().PB_Chauffe.load(), 1);
    EXPECT_EQ(vx::form("Main")["PB_Chauffe"].value(), 1);

    // The heat pin decides the bit: pin 14 is bit 1.
    vx::config().Pin_Chauffe = 14;
    // Clears the register first, because the switch keeps the bits it finds there: a leftover 4
    // would show up in the expected 2.
    m.out(890, 0);
    m.writes.clear();
    d::Chauffe_OnOff(1);
    EXPECT_EQ(values(Reg::Control), (std::vector<int>{2}));
}

TEST_F(HeatTest, SwitchOffReachesPortAndBoardAndTheOpenForms) {
    // Both outputs start hot with other bits set. The control register holds 12 and must end at 8;
    // board byte 2 holds 176 and must end at 32, which is 176 less the heat bits 128 and 16.
    m.out(890, 4 | 8);
    d::state().Buffer_USB[2] = 176;
    d::inputs().configVisible = true;
    d::inputs().scriptVisible = true;
    // The buttons start at values other than 0, so the zeros checked below can only come from the
    // switch.
    vx::form("FrmConfig")["PB_Chauffe"].setValue(2);
    vx::form("SAP")["PB_Chauffe"].setValue(1);
    m.writes.clear();
    d::Chauffe_OnOff(0);
    EXPECT_EQ(values(Reg::Control), (std::vector<int>{8}));
    EXPECT_EQ(reportBytes(1), (std::vector<int>{17}));
    EXPECT_EQ(reportBytes(2), (std::vector<int>{32}));  // heat bits cleared, motors kept
    EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);
    EXPECT_EQ(vx::form("FrmConfig")["PB_Chauffe"].value(), 0);
    EXPECT_EQ(vx::form("SAP")["PB_Chauffe"].value(), 0);

    // Hidden forms keep their buttons; switching on leaves them alone.
    d::inputs().configVisible = false;
    // The switch itself writes 0 or 1, so a 2 that survives both calls shows that the hidden form
    // was not touched.
    vx::form("FrmConfig")["PB_Chauffe"].setValue(2);
    d::Chauffe_OnOff(0);
    d::Chauffe_OnOff(1);
    EXPECT_EQ(vx::form("FrmConfig")["PB_Chauffe"].value(), 2);
}

// Selecting the board does not move this command: switching on goes out as the heat bit on the
// port's control register, and no board report is sent.
TEST_F(HeatTest, WithTheBoardTheSwitchStillWritesThePort) {
    useBoard();
    d::Chauffe_OnOff(1);
    EXPECT_EQ(values(Reg::Control), (std::vector<int>{4}));
    EXPECT_TRUE(of(Reg::Board).empty());
    EXPECT_EQ(d::reglage().PB_Chauffe.load(), 1);
}

TEST_F(HeatTest, UnreachablePortIsReportedAtEachCommandAndOnlyWhenItIsTheOutput) {
    m.portOpen = false;
    // Off through a port that was never opened: nothing can be hot, nothing to say
    // (this runs at every start on machines without a parallel port).
    d::Chauffe_OnOff(0);
    EXPECT_EQ(messages(), 0);
    EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);
    // Each press of the heat button says again why it cannot heat.
    d::Chauffe_OnOff(1);
    d::Chauffe_OnOff(1);
    EXPECT_EQ(messages(), 2);
    EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);  // the button keeps its state

    d::forgetFailures();
    useBoard();
    d::Chauffe_OnOff(0);
    d::Chauffe_OnOff(1);
    // The count stands still at 2: with the board as output, a closed port is no reason for a
    // message, and the button now follows the command.
    EXPECT_EQ(messages(), 2);
    EXPECT_EQ(d::reglage().PB_Chauffe.load(), 1);
}

// Unlike the port that was never opened, an open port may have heat on it, so a switch-off that
// does not get through has to be told.
TEST_F(HeatTest, FailedSwitchOffOnAnOpenPortIsReported) {
    m.failWrites = true;
    d::Chauffe_OnOff(0);
    EXPECT_EQ(messages(), 1);
}

TEST_F(HeatTest, PreheatOnPortHeats20msOf100msForItsSecondsAndEndsOff) {
    // Moves the start by 0.3 s, so that a loop counting whole seconds of the clock instead of
    // elapsed time would miss the five seconds below.
    clock.advanceNs(ms(300));
    const std::int64_t t0 = clock.peekNs();
    d::Lance_Prechauffe(5);
    const auto ctrl = of(Reg::Control);
    ASSERT_FALSE(ctrl.empty());
    // Five seconds of heat, from wherever the clock's second stands.
    const double duration = double(ctrl.back().tNs - t0) / 1e9;
    EXPECT_GE(duration, 5.0);
    EXPECT_LE(duration, 5.01);
    EXPECT_EQ(ctrl.back().value & 4, 0);  // ends with the heat off
    const auto edges = heatEdges(ctrl, 4);
    ASSERT_GT(edges.size(), 20u);
    // Takes nine periods, i = 0 to 16, each made of on, off and the next on. The assertion on the
    // size keeps the indexing in range. The tolerances are a few clock readings of 50 µs: four for
    // the heating time, six for the period.
    for (std::size_t i = 0; i + 2 < 20; i += 2) {
        ASSERT_TRUE(edges[i].on);
        EXPECT_NEAR(double(edges[i + 1].t - edges[i].t), double(ms(20)), double(ms(0.2)));
        EXPECT_NEAR(double(edges[i + 2].t - edges[i].t), double(ms(100)), double(ms(0.3)));
    }
    // The heat level follows the main window's percentage: Int(50 x 250 / 100).
    EXPECT_EQ(d::reglage().Valeur_Chauffe.load(), 125);
}

TEST_F(HeatTest, PreheatOnBoardToggles10msOf100msAndEndsHeatOffMotorsOn) {
    useBoard();
    // Byte 2 starts with the motor bit alone. A hot report then reads 32 + 144 = 176, and the last
    // report must be back at 32.
    d::state().Buffer_USB[2] = 32;
    const std::int64_t t0 = clock.peekNs();
    d::Lance_Prechauffe(2);
    const auto reports = of(Reg::Board);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().report[2], 32);
    // Reports with the heat bits come in bursts: at most 10 ms long, one every 100 ms.
    std::vector<std::pair<std::int64_t, std::int64_t>> bursts;
    for (const auto& w : reports) {
        EXPECT_EQ(w.report[1], 17);
        if (w.report[2] != 176) continue;
        // A burst ends about 90 ms before the next one starts, while reports inside it follow
        // closely, so a gap of more than 50 ms separates them. Each pair holds the first and last
        // hot report of its burst.
        if (bursts.empty() || w.tNs - bursts.back().second > ms(50)) bursts.push_back({w.tNs, w.tNs});
        else bursts.back().second = w.tNs;
    }
    // Two seconds at 100 ms a period give 20 bursts; one fewer is accepted for the edge of the
    // run.
    ASSERT_GE(bursts.size(), 19u);
    EXPECT_LT(bursts[0].first - t0, ms(1));
    for (std::size_t i = 0; i + 1 < bursts.size(); ++i) {
        EXPECT_NEAR(double(bursts[i].second - bursts[i].first), double(ms(10)), double(ms(0.5)));
        EXPECT_NEAR(double(bursts[i + 1].first - bursts[i].first), double(ms(100)), double(ms(0.5)));
    }
}

TEST_F(HeatTest, PreheatOfZeroSecondsPutsNoHeat) {
    clock.advanceNs(ms(400));
    const std::int64_t t0 = clock.peekNs();
    d::Lance_Prechauffe(0);
    EXPECT_TRUE(m.writes.empty());
    // The fake clock moves at each reading, so an unchanged time shows that the call did not even
    // enter a timed loop.
    EXPECT_EQ(clock.peekNs(), t0);
    useBoard();
    d::Lance_Prechauffe(0);
    EXPECT_TRUE(m.writes.empty());
}

TEST_F(HeatTest, PreheatHonoursStopAndEndsWithHeatOff) {
    // The action fires when the fake clock reaches this absolute time. The last write must then
    // come within 2 ms, long before the five seconds asked for.
    clock.at = ms(1500);
    clock.action = [] { vx::g().Flag_Stop = 1; };
    d::Lance_Prechauffe(5);
    const auto ctrl = of(Reg::Control);
    ASSERT_FALSE(ctrl.empty());
    EXPECT_LT(ctrl.back().tNs, ms(1502));
    EXPECT_EQ(ctrl.back().value & 4, 0);

    useBoard();
    m.writes.clear();
    // The first run left the stop flag set, which would end the second one at its start. The
    // action stays in place; only its time is set again, counted from t1.
    vx::g().Flag_Stop = 0;
    const std::int64_t t1 = clock.peekNs();
    clock.at = t1 + ms(700);
    d::Lance_Prechauffe(5);
    const auto reports = of(Reg::Board);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().report[2], 32);
    EXPECT_LT(reports.back().tNs - t1, ms(702));
}

TEST_F(HeatTest, SimulatedPreheatWritesNothing) {
    vx::g().Mode_Decoupe = 1;
    // The heat button is on, so the missing writes come from the simulation mode and not from heat
    // that was never asked for.
    d::reglage().PB_Chauffe = 1;
    const std::int64_t t0 = clock.peekNs();
    d::Lance_Prechauffe(1);
    EXPECT_TRUE(m.writes.empty());
    // Simulation drops the output but not the waiting: one second of pre-heat still takes a full
    // second of clock time.
    EXPECT_GE(clock.peekNs() - t0, ms(1000));
    useBoard();
    d::Lance_Prechauffe(1);
    EXPECT_TRUE(m.writes.empty());
}

TEST_F(HeatTest, HeatTestFollowsTheConfigurationFormUntilItsStopButtonHides) {
    auto& in = d::inputs();
    in.configVisible = true;
    in.heatTestRunning = true;
    in.configIndice = 5;
    clock.at = ms(1000);
    clock.action = [] { vx::drive::inputs().heatTestRunning = false; };
    vx::g().Flag_Stop = 1;  // idle: the test is a run of its own
    d::Test_Chauffe();
    const auto ctrl = of(Reg::Control);
    ASSERT_FALSE(ctrl.empty());
    // The two bounds hold the last write within 1 ms of the stop: the loop was still writing up to
    // it and ended right after.
    EXPECT_LT(ctrl.back().tNs, ms(1001));
    EXPECT_GT(ctrl.back().tNs, ms(999));
    const auto edges = heatEdges(ctrl, 4);
    ASSERT_GT(edges.size(), 10u);
    // At 5 percent, each 100 ms period heats for 5 ms. Four periods are checked, i = 0 to 6.
    for (std::size_t i = 0; i + 2 < 10; i += 2) {
        EXPECT_NEAR(double(edges[i + 1].t - edges[i].t), double(ms(5)), double(ms(0.2)));
        EXPECT_NEAR(double(edges[i + 2].t - edges[i].t), double(ms(100)), double(ms(0.3)));
    }
    EXPECT_EQ(ctrl.back().value & 4, 0);
}

// Runs once on the port and once on the board. Hiding the form leaves the running flag set, so the
// end has to come from the test's own time limit.
TEST_F(HeatTest, ConfigurationFormClosedDuringTheHeatTestEndsItWithHeatAndMotorsOff) {
    for (bool board : {false, true}) {
        SCOPED_TRACE(board ? "board" : "port");
        if (board) useBoard();
        m.writes.clear();
        auto& in = d::inputs();
        in.configVisible = true;
        in.heatTestRunning = true;  // its stop button is never pressed: the form goes away
        in.configIndice = 50;
        const std::int64_t t0 = clock.peekNs();
        clock.at = t0 + ms(2000);
        clock.action = [] { vx::drive::inputs().configVisible = false; };
        d::Test_Chauffe();
        ASSERT_FALSE(m.writes.empty());
        // Without its form the test keeps to its limit of whole seconds.
        EXPECT_GT(m.writes.back().tNs - t0, ms(2000));
        EXPECT_LT(m.writes.back().tNs - t0, ms(7000));
        EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
        EXPECT_EQ(m.reg(2) & 4, 0);  // heat off
        // This bit works the other way round from the heat bit: set means motors off.
        EXPECT_EQ(m.reg(2) & 8, 8);  // motors off
        EXPECT_EQ(m.reg(0), 0);
        EXPECT_EQ(m.lastReport().at(2), 0);
        EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);
    }
}

TEST_F(HeatTest, HeatTestAtZeroPercentWritesZeroAndNeverHeats) {
    // Starts from motors off (bit 8 set). The first write of 0 therefore shows that the test
    // clears that bit while it leaves the heat bit alone.
    m.out(890, 8);
    m.writes.clear();
    auto& in = d::inputs();
    in.configVisible = true;
    in.heatTestRunning = true;
    in.configIndice = 0;
    clock.at = ms(300);
    clock.action = [] { vx::drive::inputs().heatTestRunning = false; };
    d::Test_Chauffe();
    const auto ctrl = of(Reg::Control);
    ASSERT_FALSE(ctrl.empty());
    EXPECT_EQ(ctrl.front().value, 0);
    for (const auto& w : ctrl) EXPECT_EQ(w.value & 4, 0);
}

TEST_F(HeatTest, HeatTestReadsThePercentageFromTheFormModel) {
    // Ties the form model to the drive inputs, so that the edits below show up in them. Text that
    // is no number reads as 0 percent, and the visibility of Command4 with index 1 stands for the
    // running test.
    vx::bindDriveInputs();
    vx::form("FrmConfig")["Indice"].setText(QStringLiteral("12"));
    EXPECT_EQ(d::inputs().configIndice.load(), 12);
    vx::form("FrmConfig")["Indice"].setText(QStringLiteral("abc"));
    EXPECT_EQ(d::inputs().configIndice.load(), 0);
    vx::form("FrmConfig").control(QStringLiteral("Command4"), 1).setVisible(true);
    EXPECT_TRUE(d::inputs().heatTestRunning.load());
    vx::form("FrmConfig").control(QStringLiteral("Command4"), 1).setVisible(false);
    EXPECT_FALSE(d::inputs().heatTestRunning.load());
}

namespace {
// Counts the reads of the status register, at base address + 1, and passes every read on
// unchanged. The tests can thus compare the measurement with the number of samples really taken.
class CountingMachine : public RecordingMachine {
public:
    using RecordingMachine::RecordingMachine;
    std::optional<std::uint8_t> in(int address) override {
        if (address == baseAddress + 1) ++statusReads;
        return RecordingMachine::in(address);
    }
    long statusReads = 0;
};
} // namespace

TEST_F(HeatTest, TimerMeasurementOnThePort) {
    clock.tickNs = 1000;
    CountingMachine port(&clock);
    vx::io::setPort(&port);
    port.setStatus(0x40);  // pin 10 is bit 6 of the status register
    const double high = d::Mesure_Timer_Externe();
    EXPECT_GT(port.statusReads, 1000);
    // With the bit constantly high every read counts, and the result is that count divided by 30:
    // 3000 reads would give 100.
    EXPECT_DOUBLE_EQ(high, double(port.statusReads) / 30.0);
    EXPECT_GE(clock.peekNs(), ms(500));

    port.setStatus(0x80);  // pin 11's bit, not the timer's
    EXPECT_EQ(d::Mesure_Timer_Externe(), 0.0);
    // The status stays at 0x80; only the configured pin changes, and the same answer now counts.
    vx::config().Pin_Timer = 11;
    EXPECT_GT(d::Mesure_Timer_Externe(), 0.0);
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(HeatTest, TimerMeasurementOnTheBoardCountsAnswersWithOnlyBit64) {
    clock.tickNs = 1000;
    useBoard();
    m.boardInputs = {{0, 0, 64}, {0, 0, 65}, {0, 0, 0}, {0, 0, 144}, {0, 0, 64}};
    // The answers 64, 65 and 64 have bit 64 set in byte 2; 0 and 144 (128 + 16) do not. That makes
    // 3, with no division by 30 as on the port.
    EXPECT_EQ(d::Mesure_Timer_Externe(), 3.0);
    const auto reports = of(Reg::Board);
    ASSERT_FALSE(reports.empty());
    for (const auto& w : reports) EXPECT_EQ(w.report[1], 34);
}

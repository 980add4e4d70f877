// Step timing: the ideal time line of the steps, the waits between passes
// (STOP and the board's reports at least every poll interval, the control
// register written only when it changes) and the motion thread's priority.
#include "drivefixture.h"

#include "drive/heat.h"

#include <QtGlobal>
#include <algorithm>
#include <mutex>

using namespace vxt;
namespace d = vx::drive;

namespace {

bool controlSafe(int v) { return (v & 4) == 0 && (v & 8) != 0; }

// Times at which the step bits went out: data writes of direction Or step
// on the port, reports whose byte 3 carries them on the board.
std::vector<std::int64_t> stepTimes(const RecordingMachine& m, bool board, int pas) {
    std::vector<std::int64_t> t;
    for (const auto& w : m.writes) {
        if (board && w.reg == Reg::Board && w.report.at(3) == pas) t.push_back(w.tNs);
        if (!board && w.reg == Reg::Data && w.value == pas) t.push_back(w.tNs);
    }
    return t;
}

std::mutex g_logMutex;
std::vector<QString> g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    std::lock_guard lock(g_logMutex);
    g_log.push_back(text);
}

} // namespace

TEST_F(DriveTest, StepsKeepToTheIdealLineThroughAFeedChangeAndALateStep) {
    // Feed 5 then 10 mm/s from the fourth step: 2,667 then 1,333 ms on the
    // port, 2 then 1 ms on the board. The sixth step leaves 30 % of a period
    // late (the system held the loop up); the seventh is on time again.
    struct Case { bool board; double p1Ms; double p2Ms; };
    for (const Case& cs : {Case{false, 8.0 / 3, 4.0 / 3}, Case{true, 2.0, 1.0}}) {
        SCOPED_TRACE(cs.board ? "board" : "port");
        vx::g().Mode_USB = 0;
        d::Init_Table_Pins();
        if (cs.board) useBoard();
        d::reglage().HScroll1 = 5;
        m.writes.clear();
        counted.clear();
        const auto& t = d::pins();
        const std::uint8_t dir = t.Bits_Sens[2];
        const std::uint8_t pas = std::uint8_t(dir | t.Bits_Pas[3]);
        const double p1 = cs.p1Ms * 1e6;
        const double p2 = cs.p2Ms * 1e6;
        const std::int64_t t0 = clock.peekNs();
        const auto ideal = [&](int j) { return double(t0) + (j <= 3 ? j * p1 : 3 * p1 + (j - 3) * p2); };
        onStep = [](int n) { if (n == 3) vx::drive::reglage().HScroll1 = 10; };
        const std::int64_t hiccup = std::int64_t(ideal(6));
        clock.at = hiccup;
        clock.action = [&] { clock.advanceNs(std::int64_t(0.3 * p2)); };

        EXPECT_TRUE(d::Envoi_Pas(8, dir, t.Bits_Pas[3], 0, 0, QStringLiteral("X1A")));
        clock.at = -1;
        onStep = nullptr;

        const auto steps = stepTimes(m, cs.board, pas);
        ASSERT_EQ(steps.size(), 8u);
        for (int j = 1; j <= 8; ++j) {
            const double late = double(steps[j - 1]) - ideal(j);
            if (j == 6) {
                EXPECT_NEAR(late, 0.3 * p2, 20000.0) << j;
            } else {
                EXPECT_GE(late, 0.0) << j;
                EXPECT_LT(late, 20000.0) << j;
            }
        }
        EXPECT_EQ(counted.size(), 8u);
        if (cs.board) {
            // A report at least every poll interval while nothing holds the loop up.
            const auto reports = of(Reg::Board);
            for (std::size_t i = 1; i < reports.size() && reports[i].tNs < hiccup; ++i)
                EXPECT_LE(reports[i].tNs - reports[i - 1].tNs, d::kScrutationNs + 20000) << i;
        } else {
            std::vector<int> expected;
            for (int i = 0; i < 8; ++i) expected.insert(expected.end(), {dir, pas, dir});
            EXPECT_EQ(values(Reg::Data), expected);
        }
    }
}

TEST_F(DriveTest, AStopRaisedDuringASleepEndsTheMoveWithinOnePoll) {
    // 26,7 ms between steps on the port, 20 ms on the board: STOP comes 10 ms
    // into the first wait, heat and motors on.
    vx::config().X1.mm = 0.02;
    for (bool board : {false, true}) {
        SCOPED_TRACE(board ? "board" : "port");
        vx::g().Mode_USB = 0;
        d::Init_Table_Pins();
        if (board) useBoard();
        d::reglage().HScroll1 = 1;
        m.writes.clear();
        counted.clear();
        std::int64_t stopAt = -1;
        std::int64_t endedAt = -1;
        ASSERT_TRUE(d::motion().runInline([&] {
            vx::g().Flag_Stop = 0;
            d::Moteurs_On();
            d::Chauffe_OnOff(1);
            stopAt = clock.peekNs() + ms(10);
            clock.at = stopAt;
            clock.action = [] { vx::g().Flag_Stop = 1; };
            const auto& t = d::pins();
            EXPECT_FALSE(d::Envoi_Pas(5, t.Bits_Sens[2], t.Bits_Pas[3], 0, 10, QStringLiteral("X1A")));
            endedAt = clock.peekNs();
        }));
        clock.at = -1;
        EXPECT_GE(endedAt, stopAt);
        EXPECT_LE(endedAt - stopAt, d::kScrutationNs + 20000);
        EXPECT_TRUE(counted.empty());
        EXPECT_TRUE(controlSafe(m.reg(2)));
        EXPECT_EQ(m.reg(0), 0);
        EXPECT_EQ(m.lastReport().at(2), 0);
        EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);
    }
}

TEST_F(DriveTest, TheControlRegisterIsWrittenOnlyWhenItsValueChanges) {
    // Heat on at 40 % over 40 steps (four 25 ms heat periods), the control
    // register holding bit 5 and the motor bit at the start.
    m.out(890, 32 | 8);
    m.writes.clear();
    auto& r = d::reglage();
    r.PB_Chauffe = 1;
    r.Indice = 50;
    r.Debut_Periode_Chauffe = clock.peekNs();
    EXPECT_TRUE(d::Envoi_Pas(40, 1, 2, 0, 10, QStringLiteral("X1A")));
    const auto ctrl = values(Reg::Control);
    ASSERT_GE(ctrl.size(), 8u);
    EXPECT_EQ(ctrl[0], 8 | 4);  // bit 5 cleared, heat on, the motor bit kept
    for (std::size_t i = 1; i < ctrl.size(); ++i) {
        EXPECT_NE(ctrl[i], ctrl[i - 1]) << i;
        EXPECT_EQ(ctrl[i] & ~4, 8) << i;
    }
    // Every step is still direction, pulse, direction.
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) expected.insert(expected.end(), {1, 3, 1});
    EXPECT_EQ(values(Reg::Data), expected);
}

TEST_F(DriveTest, MotionThreadAsksRealTimePriorityAndRunsWithoutIt) {
    qInstallMessageHandler(captureLog);
    const auto& t = d::pins();
    const auto move = [&] { d::Envoi_Pas(3, t.Bits_Sens[2], t.Bits_Pas[3], 0, 0, QStringLiteral("X1A")); };

    // Refused: two motions run at normal priority, the log says once how to allow it.
    threads.grant = false;
    std::atomic<bool> realTime{true};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(d::motion().start([&] {
            vx::g().Flag_Stop = 0;
            realTime = d::enTempsReel();
            move();
        }));
        ASSERT_TRUE(d::motion().waitIdle(5000));
        EXPECT_FALSE(realTime.load());
    }
    EXPECT_EQ(counted.size(), 6u);
    EXPECT_EQ(threads.enters.load(), 2);
    EXPECT_EQ(threads.lastPriority.load(), d::kPrioriteMouvement);
    EXPECT_EQ(threads.locks.load(), 0);
    {
        std::lock_guard lock(g_logMutex);
        ASSERT_EQ(g_log.size(), 1u);
        EXPECT_EQ(g_log[0], d::avisPrioriteRefusee());
        EXPECT_TRUE(g_log[0].contains(QStringLiteral("rtprio 50")));
    }

    // Granted: memory locked once; the heat loops, which never sleep, run at
    // normal priority and hand real time back when they end.
    threads.grant = true;
    clock.tickNs = 50000;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(d::motion().start([&] {
            vx::g().Flag_Stop = 0;
            realTime = d::enTempsReel();
            move();
            d::Lance_Prechauffe(1);
            EXPECT_TRUE(d::enTempsReel());
        }));
        ASSERT_TRUE(d::motion().waitIdle(5000));
        EXPECT_TRUE(realTime.load());
    }
    EXPECT_EQ(threads.locks.load(), 1);
    EXPECT_EQ(threads.leaves.load(), 2);
    EXPECT_EQ(threads.enters.load(), 2 + 2 * 2);
    EXPECT_FALSE(d::enTempsReel());  // only the motion thread
    EXPECT_EQ(counted.size(), 12u);
    qInstallMessageHandler(nullptr);
    std::lock_guard lock(g_logMutex);
    EXPECT_EQ(g_log.size(), 1u);
}

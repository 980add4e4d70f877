// The safe state: every way out of a motion or heat loop leaves heat and
// motors off; one motion at a time.
#include "drivefixture.h"

#include "drive/heat.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace vxt;
namespace d = vx::drive;

namespace {

// Heat bit clear and motor-enable bit set in a control value (pins 16 and 17).
bool controlSafe(int v) { return (v & 4) == 0 && (v & 8) != 0; }

} // namespace

// The fixture's pins are moved to 14 and 1, so the bits to look at are 2 for heat and 1 for
// motors, not the 4 and 8 that controlSafe() tests. Every place that can hold a live state is
// loaded first: both port registers, the board buffer, the heat setting and its form control.
TEST_F(DriveTest, SafeStateStopsAndSwitchesHeatAndMotorsOffEverywhere) {
    vx::config().Pin_Chauffe = 14;  // bit 1
    vx::config().Pin_Moteur = 1;    // bit 0
    m.out(888, 0x55);
    // 0xFF & ~1 is 254: heat bit 2 is set and motor bit 1 is clear, so heat and motors are both on
    // before the call.
    m.out(890, 0xFF & ~1);
    d::state().Buffer_USB[2] = 176;
    d::state().Buffer_USB[3] = 0x55;
    d::reglage().PB_Chauffe = 1;
    vx::form("Main")["PB_Chauffe"].setValue(1);
    // Forgets the set-up writes, so that the single board report counted below can only come from
    // makeSafe().
    m.writes.clear();

    vx::safety::makeSafe();
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_EQ(m.reg(0), 0);
    EXPECT_EQ(m.reg(2) & 2, 0);  // heat off
    EXPECT_EQ(m.reg(2) & 1, 1);  // motors off
    const auto reports = of(Reg::Board);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].report[1], 17);
    // Bytes 2 and 3 were loaded with 176 and 0x55, so the zeros show that the old buffer was not
    // simply sent again.
    EXPECT_EQ(reports[0].report[2], 0);
    EXPECT_EQ(reports[0].report[3], 0);
    EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);
    EXPECT_EQ(vx::form("Main")["PB_Chauffe"].value(), 0);
}

// The stop is raised from the step callback, so it lands on an exact step of a 20-step move. With
// stopAt 3, three steps are counted and a fourth would mean the loop went on after the flag. The
// cases run on the port first, then on the board.
TEST_F(DriveTest, StopAtAChosenPassLeavesHeatAndMotorsOff) {
    for (bool board : {false, true}) {
        for (int stopAt : {1, 3, 7}) {
            SCOPED_TRACE(testing::Message() << (board ? "board " : "port ") << stopAt);
            vx::g().Mode_USB = 0;
            d::Init_Table_Pins();
            if (board) useBoard();
            m.writes.clear();
            counted.clear();
            onStep = [stopAt](int n) { if (n == stopAt) vx::g().Flag_Stop = 1; };
            const bool ran = d::motion().runInline([] {
                // The previous case left Flag_Stop at 1, so the motion has to clear it itself
                // before it can move.
                vx::g().Flag_Stop = 0;
                d::Moteurs_On();
                d::Chauffe_OnOff(1);
                d::reglage().Debut_Periode_Chauffe = 0;
                const auto& t = d::pins();
                // The bits come from the pin tables, which depend on the output in use, so one
                // call serves both: X1 has direction 1 and step 2 on the port, 128 and 64 on the
                // board.
                d::Envoi_Pas(20, t.Bits_Sens[2], t.Bits_Pas[3], 0, 10, QStringLiteral("X1A"));
            });
            ASSERT_TRUE(ran);
            EXPECT_EQ(int(counted.size()), stopAt);
            EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
            EXPECT_TRUE(controlSafe(m.reg(2)));
            EXPECT_EQ(m.reg(0), 0);
            // Checked in port mode too: the way out reports to the board even when the move went
            // through the port.
            EXPECT_EQ(m.lastReport().at(2), 0);
            EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);
            // The safe writes are the last ones.
            EXPECT_TRUE(m.writes.back().reg == Reg::Board || m.writes.back().reg == Reg::Control);
        }
    }
}

TEST_F(DriveTest, NormalEndAndHeatLoopsEndSafeToo) {
    clock.tickNs = 50000;
    for (bool board : {false, true}) {
        SCOPED_TRACE(board ? "board" : "port");
        if (board) useBoard();
        m.writes.clear();
        d::motion().runInline([] {
            vx::g().Flag_Stop = 0;
            d::Moteurs_On();
            d::Lance_Prechauffe(1);
        });
        EXPECT_TRUE(controlSafe(m.reg(2)));
        EXPECT_EQ(m.lastReport().at(2), 0);
        EXPECT_EQ(vx::g().Flag_Stop.load(), 1);

        // A stop during the pre-heat.
        clock.at = clock.peekNs() + ms(300);
        // The clock runs this action once it reaches the time set above, which puts the stop in
        // the middle of the pre-heat without a second thread.
        clock.action = [] { vx::g().Flag_Stop = 1; };
        m.writes.clear();
        d::motion().runInline([] {
            vx::g().Flag_Stop = 0;
            d::Moteurs_On();
            d::Lance_Prechauffe(5);
        });
        ASSERT_FALSE(m.writes.empty());
        // The stop comes 300 ms after the time read above, so 310 leaves about 10 ms for the loop
        // to notice the flag and for the closing writes.
        EXPECT_LT(m.writes.back().tNs - m.writes.front().tNs, ms(310));
        EXPECT_TRUE(controlSafe(m.reg(2)));
        EXPECT_EQ(m.lastReport().at(2), 0);
    }
}

// Nothing here catches the exception: runInline() has to hold it back, make the outputs safe and
// show its text as a message.
TEST_F(DriveTest, AnErrorInsideAMotionLeavesTheMachineSafeAndIsShown) {
    d::motion().runInline([] {
        vx::g().Flag_Stop = 0;
        d::Moteurs_On();
        d::Chauffe_OnOff(1);
        throw vx::VxError(9, QStringLiteral("Subscript out of range"));
    });
    EXPECT_TRUE(controlSafe(m.reg(2)));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    ASSERT_EQ(messages(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Subscript out of range"));

    // A pin outside the tables inside the take-up is such an error.
    vx::config().X_Perdus = 0.05;
    vx::config().X1.Sens = 12;
    // The last direction is recorded as X1A and the move below is X1R. This reversal is what
    // brings in the take-up, where the bad pin is used.
    d::state().Dernier_Sens[0] = QStringLiteral("X1A");
    d::motion().runInline([] {
        vx::g().Flag_Stop = 0;
        d::Moteurs_On();
        d::Envoi_Pas(3, 0, 2, 0, 0, QStringLiteral("X1R"));
    });
    EXPECT_TRUE(controlSafe(m.reg(2)));
    // The count runs on from the first error, so 2 means one message for each motion.
    EXPECT_EQ(messages(), 2);
}

// The board gets its own recorder, so the failure hits the board alone while m still records the
// port. Envoi_Pas is called directly, not through motion(), so the stop, the port's safe values
// and the message must come from the call itself.
TEST_F(DriveTest, BoardFailureMakesThePortSafe) {
    RecordingMachine board(&clock);
    vx::io::setBoard(&board);
    useBoard();
    board.failAfter = 5;  // a few reports into the move (one a millisecond)
    // Value 4 has the heat bit set and the motor bit 8 clear, a state controlSafe() rejects, so
    // the later check cannot pass on a leftover value.
    m.out(890, 4);
    d::reglage().PB_Chauffe = 1;
    EXPECT_FALSE(d::Envoi_Pas(10, 128, 64, 0, 0, QStringLiteral("X1A")));
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_TRUE(controlSafe(m.reg(2)));
    EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);
    EXPECT_EQ(messages(), 1);
    // The recorder is local, so m must be put back before it is destroyed. The checks above are
    // EXPECTs, so a failed one does not skip this line.
    vx::io::setBoard(&m);
}

TEST_F(DriveTest, OneMotionAtATimeOnTheMotionThread) {
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    ASSERT_TRUE(d::motion().start([&] {
        started = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(d::motion().running());
    // While a motion runs, both entries refuse with false, without queueing the new body or
    // waiting.
    EXPECT_FALSE(d::motion().start([] {}));
    EXPECT_FALSE(d::motion().runInline([] {}));
    release = true;
    ASSERT_TRUE(d::motion().waitIdle(5000));
    EXPECT_TRUE(controlSafe(m.reg(2)));
    std::atomic<bool> second{false};
    ASSERT_TRUE(d::motion().start([&] { second = true; }));
    ASSERT_TRUE(d::motion().waitIdle(5000));
    EXPECT_TRUE(second.load());
}

TEST_F(DriveTest, SafeStateFromAnotherThreadWaitsForTheMoveToLeave) {
    d::reglage().PB_Chauffe = 1;
    std::atomic<bool> started{false};
    ASSERT_TRUE(d::motion().start([&] {
        vx::g().Flag_Stop = 0;
        d::Moteurs_On();
        // Raised only after Flag_Stop is cleared. In the other order makeSafe() could set the flag
        // first, the motion would clear it again, and the billion steps would run on.
        started = true;
        d::Envoi_Pas(1e9, 1, 2, 0, 0, QStringLiteral("X1A"));
    }));
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    vx::safety::makeSafe();  // as the window's end or SIGTERM does
    // Read straight after makeSafe() with no wait between, so makeSafe() itself must have waited
    // for the motion to leave.
    EXPECT_FALSE(d::motion().running());
    ASSERT_TRUE(d::motion().waitIdle(5000));
    EXPECT_TRUE(controlSafe(m.reg(2)));
    EXPECT_EQ(m.reg(0), 0);
    // Nothing was written after the safe state's own writes.
    const auto& last = m.writes.back();
    EXPECT_TRUE(last.reg == Reg::Board || (last.reg == Reg::Control && controlSafe(last.value)));
}

// Seven loops by four ways, less the simulation with a failing write, make 27 cases. Each has
// fresh recorders, so one output can fail while the other is still examined.
TEST_F(DriveTest, EveryLoopLeavesHeatAndMotorsOffWhicheverWayItEnds) {
    // Each loop as the program runs it: the stepping loops, the simulation and
    // the pre-heat inside a motion, the heat test called by its form. Each
    // starts with the motors on and the heat on, and ends by itself, by STOP,
    // by a write that fails on the output in use, or by an error.
    enum class Loop { PortSteps, BoardSteps, Simulation, PortPreheat, BoardPreheat, PortHeatTest, BoardHeatTest };
    enum class Way { End, Stop, WriteFails, Error };
    const Loop loops[] = {Loop::PortSteps,   Loop::BoardSteps,   Loop::Simulation,   Loop::PortPreheat,
                          Loop::BoardPreheat, Loop::PortHeatTest, Loop::BoardHeatTest};
    const Way ways[] = {Way::End, Way::Stop, Way::WriteFails, Way::Error};
    clock.tickNs = 20000;
    for (Loop loop : loops) {
        for (Way way : ways) {
            if (loop == Loop::Simulation && way == Way::WriteFails) continue;  // it writes nothing
            SCOPED_TRACE(testing::Message() << "loop " << int(loop) << " way " << int(way));
            const bool board = loop == Loop::BoardSteps || loop == Loop::BoardPreheat || loop == Loop::BoardHeatTest;
            const bool heatTest = loop == Loop::PortHeatTest || loop == Loop::BoardHeatTest;
            RecordingMachine port(&clock), brd(&clock);
            vx::io::setPort(&port);
            vx::io::setBoard(&brd);
            port.out(890, 11);  // motors off, heat off
            vx::g().Mode_USB = 0;
            d::Init_Table_Pins();
            if (board) useBoard();
            // The clock runs on from case to case, so the heat period is restarted at the present
            // time.
            d::reglage().Debut_Periode_Chauffe = clock.peekNs();
            auto& in = d::inputs();
            in.configVisible = heatTest;
            in.heatTestRunning = heatTest;
            in.configIndice = 50;
            vx::g().Flag_Stop = 0;
            d::Moteurs_On();
            d::Chauffe_OnOff(1);
            // From 11, heat adds 4. On the port, motors on also clears 8, giving 7; in board mode
            // the port's motor bit stays set, giving 15.
            ASSERT_EQ(port.reg(2), board ? 15 : 7);  // heat bit set; motors on through the port
            if (board) {
                ASSERT_EQ(brd.lastReport().at(2), 32);  // or through the board
            }

            RecordingMachine& used = board ? brd : port;
            // The limit counts from the recorder's first write, so the set-up writes are added and
            // the failure falls 40 writes later, inside the loop.
            if (way == Way::WriteFails) used.failAfter = int(used.writes.size()) + 40;
            // STOP and the error come at the third step of a stepping loop
            // (the simulation does not read the clock), after 30 ms of a heat loop.
            const bool steps = loop == Loop::PortSteps || loop == Loop::BoardSteps || loop == Loop::Simulation;
            std::function<void()> action;
            // Only the heat test needs help to end normally: it lasts until its form clears this
            // flag, while the other loops finish by themselves.
            if (way == Way::End && heatTest) action = [] { vx::drive::inputs().heatTestRunning = false; };
            else if (way == Way::Stop) action = [] { vx::g().Flag_Stop = 1; };
            else if (way == Way::Error) action = [] { throw vx::VxError(6, QStringLiteral("Overflow")); };
            onStep = nullptr;
            clock.at = -1;
            if (action && steps) {
                onStep = [action](int n) { if (n == 3) action(); };
            } else if (action) {
                clock.at = clock.peekNs() + ms(30);
                clock.action = action;
            }
            const auto run = [loop] {
                vx::g().Flag_Stop = 0;
                const auto& t = d::pins();
                switch (loop) {
                case Loop::PortSteps:
                case Loop::BoardSteps:
                    d::Envoi_Pas(20, t.Bits_Sens[2], t.Bits_Pas[3], 0, 10, QStringLiteral("X1A"));
                    break;
                case Loop::Simulation: d::Envoi_Pas(20, 1, 2, 1, 10, QStringLiteral("X1A")); break;
                case Loop::PortPreheat:
                case Loop::BoardPreheat: d::Lance_Prechauffe(1); break;
                default: break;
                }
            };
            if (heatTest) {
                // The heat test runs outside motion(), so its error reaches this caller. The
                // outputs must already be off by then, as nothing here switches them off.
                try {
                    d::Test_Chauffe();
                } catch (const vx::VxError&) {
                    EXPECT_EQ(way, Way::Error);
                }
            } else {
                ASSERT_TRUE(d::motion().runInline(run));
            }
            clock.at = -1;
            onStep = nullptr;

            EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
            EXPECT_EQ(d::reglage().PB_Chauffe.load(), 0);
            // An output whose writes fail cannot record its safe values, so the port is left out
            // when it is the failing one, and the board likewise below.
            if (way != Way::WriteFails || board) {
                EXPECT_TRUE(controlSafe(port.reg(2))) << int(port.reg(2));
                EXPECT_EQ(port.reg(0), 0);
            }
            if (way != Way::WriteFails || !board) {
                // The recorder is new for this case, so a report must exist even for port loops
                // and the simulation: the way out always writes to the board too.
                ASSERT_FALSE(brd.lastReport().empty());
                EXPECT_EQ(brd.lastReport().at(2), 0);  // heat and motors off on the board
            }
        }
    }
}

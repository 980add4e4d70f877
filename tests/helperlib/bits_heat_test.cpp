// The heat pulse loops on a recording machine with a fake clock.
#include "helperlib/bits.h"
#include "platform/machineio.h"
#include "platform/safestate.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kHeat = 4;   // pin 16 is bit 2 of the control register

// The clock is declared before the machine because the machine takes its address. The globals
// point into this object and the safe-state routine captures it, so it must stay in place while
// installed, and the destructor must unhook all three before the members go.
struct Machine {
    vx::io::FakeClock clock;
    vx::io::RecordingMachine m{&clock};
    int safeCalls = 0;
    Machine() {
        vx::io::setPort(&m);
        vx::io::setClock(&clock);
        vx::safety::setSafeStateRoutine([this] { ++safeCalls; });
    }
    ~Machine() {
        vx::io::setPort(nullptr);
        vx::io::setClock(nullptr);
        vx::safety::setSafeStateRoutine(nullptr);
    }
    // Runs of control writes: (heat on?, count) in order.
    std::vector<std::pair<bool, int>> runs() const {
        // Writes to other registers are skipped, and consecutive writes with the same heat state
        // are counted together: on, on, off gives {true, 2}, {false, 1}.
        std::vector<std::pair<bool, int>> out;
        for (const auto& w : m.writes) {
            if (w.reg != vx::io::RecordingMachine::Reg::Control) continue;
            const bool on = (w.value & kHeat) != 0;
            if (!out.empty() && out.back().first == on) ++out.back().second;
            else out.push_back({on, 1});
        }
        return out;
    }
};

using Runs = std::vector<std::pair<bool, int>>;

} // namespace

// The share that comes back matches the passes with heat on, rounded: 225 of 450 is 50, 148 of 449
// is 33, and 441 of 450 is 98, so a full share of 100 still ends with 9 passes off.
TEST(BitsHeat, OrigPassesPerShare) {
    const struct { double share; Runs runs; int after; } cases[] = {
        {50, {{true, 225}, {false, 225}}, 50},
        {33, {{true, 148}, {false, 301}, {true, 148}, {false, 301}}, 33},
        {0, {{false, 450}}, 0},
        {100, {{true, 441}, {false, 9}}, 98},
    };
    for (const auto& c : cases) {
        Machine mc;
        vx::Bits b;
        QVariant share = c.share;
        std::int32_t timer = 10, heat = 16;
        b.ThreadChauffe_orig(share, timer, heat);
        EXPECT_EQ(mc.runs(), c.runs) << c.share;
        EXPECT_EQ(share.toInt(), c.after);
        EXPECT_EQ(mc.m.reg(2) & kHeat, 0) << "heat left on at " << c.share;
        EXPECT_EQ(timer, 10);
        EXPECT_EQ(heat, 16);
        EXPECT_EQ(mc.safeCalls, 0);
    }
}

TEST(BitsHeat, OrigKeepsTheOtherControlBits) {
    Machine mc;
    mc.m.out(890, 0x08);   // motor enable (pin 17) set
    // The setup write is dropped, so the check below sees only what the loop writes.
    mc.m.writes.clear();
    vx::Bits b;
    QVariant share = 50;
    std::int32_t timer = 10, heat = 16;
    b.ThreadChauffe_orig(share, timer, heat);
    for (const auto& w : mc.m.writes) EXPECT_EQ(w.value & 0x08, 0x08);
}

TEST(BitsHeat, OrigRefusesAShareOutsideThePercentRange) {
    // Values just outside either end, and one far too large for a 32-bit integer.
    for (double share : {-1.0, 100.5, 1e12}) {
        Machine mc;
        vx::Bits b;
        QVariant s = share;
        std::int32_t timer = 10, heat = 16;
        EXPECT_THROW(b.ThreadChauffe_orig(s, timer, heat), vx::VxError);
        // The refusal comes before the first write, so the heat is never switched on.
        EXPECT_TRUE(mc.m.writes.empty());
    }
}

TEST(BitsHeat, TimedLoopEndsWithHeatOff) {
    const struct { double share; bool on; int after; } cases[] = {{50, true, 50}, {0, false, 0}, {100, true, 99}};
    for (const auto& c : cases) {
        Machine mc;
        vx::Bits b;
        QVariant share = c.share;
        std::int32_t timer = 10, heat = 16;
        b.ThreadChauffe(share, timer, heat);
        const Runs r = mc.runs();
        // Without this check, front() and back() on an empty list would be undefined.
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.front().first, c.on) << c.share;
        EXPECT_FALSE(r.back().first) << c.share;
        // At most one change of state: on then off, or off throughout for a share of 0.
        EXPECT_LE(r.size(), 2u);
        EXPECT_EQ(share.toInt(), c.after);
        EXPECT_EQ(mc.m.reg(2) & kHeat, 0);
        // each part lasts until the millisecond counter changes: at most about 2 ms in all
        EXPECT_LE(mc.m.writes.back().tNs, 2'100'000);
    }
}

TEST(BitsHeat, FailingPortMakesTheMachineSafe) {
    {   // port not open: nothing written, error to the caller, machine made safe
        Machine mc;
        mc.m.portOpen = false;
        vx::Bits b;
        QVariant share = 50;
        std::int32_t timer = 10, heat = 16;
        EXPECT_THROW(b.ThreadChauffe_orig(share, timer, heat), vx::VxError);
        EXPECT_THROW(b.ThreadChauffe(share, timer, heat), vx::VxError);
        // Each of the two loops calls the safe-state routine once before its error reaches the
        // caller.
        EXPECT_EQ(mc.safeCalls, 2);
    }
    {   // a write fails while the heat is on
        Machine mc;
        // A share of 50 starts with 225 writes with heat on, so a failure after 10 writes falls
        // while the heat is on.
        mc.m.failAfter = 10;
        vx::Bits b;
        QVariant share = 50;
        std::int32_t timer = 10, heat = 16;
        EXPECT_THROW(b.ThreadChauffe_orig(share, timer, heat), vx::VxError);
        EXPECT_EQ(mc.safeCalls, 1);
        // Exactly the ten writes before the failure are recorded, so no later write switched the
        // heat off through this port: the call of the safe-state routine is what the test relies
        // on.
        EXPECT_EQ(mc.m.writes.size(), 10u);
    }
}

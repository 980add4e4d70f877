#pragma once
// The drive on the recording fake with a fake clock: the machine of the
// default settings (X1 3/2, X2 5/4, Y1 7/6, Y2 9/8, 0,01 mm a step), heat
// pin 16, motor pin 17, the parallel port at 888.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "drive/drivestate.h"
#include "drive/motion.h"
#include "core/pintables.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/safestate.h"
#include "platform/threadsetup.h"
#include "ui/common/driveevents_ui.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace vxt {

using vx::io::RecordingMachine;
using Reg = RecordingMachine::Reg;

// A fake clock that can run a callback once its time reaches a moment (a
// STOP pressed, a button hidden, at a chosen time).
class HookClock : public vx::io::FakeClock {
public:
    std::int64_t nowNs() override {
        const std::int64_t t = FakeClock::nowNs();
        if (at >= 0 && t >= at && action) {
            at = -1;
            action();
        }
        return t;
    }
    std::int64_t at = -1;
    std::function<void()> action;
};

// Grants or refuses real-time priority without touching the system, and
// counts what was asked.
class FakeThreadSetup : public vx::io::ThreadSetup {
public:
    bool enterRealTime(int priority) override {
        ++enters;
        lastPriority = priority;
        return grant;
    }
    void leaveRealTime() override { ++leaves; }
    bool lockMemory() override {
        ++locks;
        return true;
    }
    std::atomic<bool> grant{true};
    std::atomic<int> enters{0};
    std::atomic<int> leaves{0};
    std::atomic<int> locks{0};
    std::atomic<int> lastPriority{0};
};

// The windows' side of the drive's reports, with the status line, the
// progress and the block form's heat controls of a run kept here in order
// (no form shows them in these tests); the Tag is kept and shown.
class ReportsKept : public vx::DriveEventsUi {
public:
    void blockTagShown(const QString& tag) override {
        kept.blockTagShown(tag);
        vx::DriveEventsUi::blockTagShown(tag);
    }
    void blockHeatSliderShown(int value) override { kept.blockHeatSliderShown(value); }
    void blockHeatButtonShown(int state) override { kept.blockHeatButtonShown(state); }
    void statusShown(const QString& text) override { kept.statusShown(text); }
    void progressRange(std::int64_t max) override { kept.progressRange(max); }
    void progressShown(std::int64_t value) override { kept.progressShown(value); }
    void progressPhase(const QString& text) override { kept.progressPhase(text); }
    vx::drive::RecordingDriveEvents kept;
};

class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::resetForms();
        auto& c = vx::config();
        c = vx::Config_Machine{};
        const double step[4] = {3, 5, 7, 9};
        const double dir[4] = {2, 4, 6, 8};
        for (int n = 1; n <= 4; ++n) {
            c.axe(n)->Avance = step[n - 1];
            c.axe(n)->Sens = dir[n - 1];
            c.axe(n)->mm = 0.01;
            c.axe(n)->Inv = 0;
        }
        c.Pin_Chauffe = 16;
        c.Pin_Moteur = 17;
        c.Pin_Timer = 10;
        vx::drive::Init_Table_Pins();
        auto& g = vx::g();
        g.Port_LPT = 888;
        g.Mode_USB = 0;
        g.Mode_Decoupe = 0;
        g.Flag_Stop = 0;
        g.Bloc_Ouvert = false;
        g.CDS_Actif = false;
        auto& r = vx::drive::reglage();
        r.PB_Chauffe = 0;
        r.Indice = 50;
        r.HScroll1 = 5;
        r.Debut_Periode_Chauffe = 0;
        r.Frequence_QPC = 1000000000;
        auto& in = vx::drive::inputs();
        in.gaugeVisible = false;
        in.configVisible = false;
        in.heatTestRunning = false;
        in.scriptVisible = false;
        in.simSpeedValue = 5;
        in.simSpeedMax = 10;
        auto& st = vx::drive::state();
        st = vx::drive::DriveState{};
        vx::drive::forgetFailures();
        counted.clear();
        vx::drive::hooks().countStep = [this](const QString& l) {
            counted.push_back(l);
            if (onStep) onStep(int(counted.size()));
        };
        m.setClock(&clock);
        vx::io::setPort(&m);
        vx::io::setBoard(&m);
        vx::io::setClock(&clock);
        vx::setDialogs(&dialogs);
        vx::io::setThreadSetup(&threads);
        vx::drive::installeEtatSur();
        vx::drive::setEvents(&rapports);
    }
    void TearDown() override {
        vx::installeDriveEventsUi();
        vx::drive::hooks().countStep = nullptr;
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
        vx::io::setClock(nullptr);
        vx::setDialogs(nullptr);
        vx::io::setThreadSetup(nullptr);
        vx::safety::setSafeStateRoutine(nullptr);
        vx::g().Flag_Stop = 1;
        vx::g().Mode_USB = 0;
    }

    // The writes of one register, in order.
    std::vector<RecordingMachine::Write> of(Reg r) const {
        std::vector<RecordingMachine::Write> out;
        for (const auto& w : m.writes)
            if (w.reg == r) out.push_back(w);
        return out;
    }
    std::vector<int> values(Reg r) const {
        std::vector<int> out;
        for (const auto& w : m.writes)
            if (w.reg == r) out.push_back(w.value);
        return out;
    }
    // Byte `i` of every board report.
    std::vector<int> reportBytes(int i) const {
        std::vector<int> out;
        for (const auto& w : m.writes)
            if (w.reg == Reg::Board) out.push_back(w.report.at(i));
        return out;
    }
    void useBoard() {
        vx::g().Mode_USB = -1;
        vx::drive::Init_Pins_USB();
    }
    int messages() const { return int(dialogs.shown.size()); }

    HookClock clock;
    RecordingMachine m{&clock};
    FakeThreadSetup threads;
    vx::ScriptedDialogs dialogs;
    ReportsKept rapports;
    std::vector<QString> counted;
    std::function<void(int)> onStep;
};

constexpr std::int64_t ms(double v) { return std::int64_t(v * 1e6); }

} // namespace vxt

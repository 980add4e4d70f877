// The manual motion panel: arrows and lights as motions on the recording
// fake, the guillotine, STOP, the slope reset, "Synchroniser" on the gauge,
// controls that only stop a running motion, and the gauge command.
#include "core/config.h"
#include "core/jauge.h"
#include "core/pintables.h"
#include "drive/compteurs.h"
#include "drive/drivestate.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "mainfixture.h"
#include "platform/machineio.h"
#include "ui/common/driveevents_ui.h"

namespace {

// Drives the panel through its click handlers and controls, then reads the outcome from the
// recorded port writes and the gauge texts. SetUp swaps in a fake clock, a recording machine and a
// test configuration, and TearDown undoes this because they are reached through globals. Each axis
// advances 0.1 mm per step, so a move of 2 mm is 20 steps.
class Panel : public MainFixture {
public:
    // The pins go into the configuration before Init_Table_Pins runs, and the fakes are in place
    // before the drive parts are installed. Pins 2 to 9 are the eight data lines of a parallel
    // port, so one data byte carries step and direction for all four axes.
    void SetUp() override {
        MainFixture::SetUp();
        auto& cfg = vx::config();
        saved = cfg;
        const double step[4] = {3, 5, 7, 9};
        const double dir[4] = {2, 4, 6, 8};
        for (int n = 1; n <= 4; ++n) {
            cfg.axe(n)->Avance = step[n - 1];
            cfg.axe(n)->Sens = dir[n - 1];
            cfg.axe(n)->mm = 0.1;
        }
        cfg.Pin_Chauffe = 16;
        cfg.Pin_Moteur = 17;
        vx::drive::Init_Table_Pins();
        vx::g().Port_LPT = 888;
        vx::g().Mode_USB = 0;
        clock.tickNs = 1000000;
        vx::io::setClock(&clock);
        vx::io::setPort(&m);
        vx::io::setBoard(&m);
        vx::jauge().reinitialise();
        vx::drive::installeEtatSur();
        vx::installeDriveEventsUi();
        vx::drive::installeJauge();
        vx::drive::mouvementsEnLigne(true);
    }
    // The step hook goes first, as a test may have left a lambda in it that refers to its own
    // locals. Port, board and clock are released because they point at members of this fixture.
    void TearDown() override {
        vx::drive::mouvementsEnLigne(false);
        vx::drive::hooks().countStep = nullptr;
        vx::jauge().hooks = {};
        vx::jauge().reinitialise();
        vx::safety::setSafeStateRoutine(nullptr);
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
        vx::io::setClock(nullptr);
        vx::config() = saved;
        MainFixture::TearDown();
    }
    QString gauge(int i) { return vx::jauge().texte(i); }
    bool lightOn(int i) { return f().control(QStringLiteral("Option5"), i).value() == 1; }

    vx::Config_Machine saved;
    vx::io::FakeClock clock;
    // Declared after the clock, whose address it takes, and so destroyed before it.
    vx::io::RecordingMachine m{&clock};
};

TEST_F(Panel, GuillotineLocksSynchroniserAndTheArrowComesBack) {
    c("Check11").setChecked(true);
    EXPECT_TRUE(c("Check10").checked());
    EXPECT_FALSE(c("Check10").enabled());
    EXPECT_TRUE(vx::form(QStringLiteral("TEST_Avance"))[QStringLiteral("Label2")].visible());
    set("Text12", "2");
    ctl->Command1_Click(1);
    // Both X carriages out by 2 mm and back: where they started.
    EXPECT_EQ(gauge(0), QStringLiteral("0,0000"));
    EXPECT_EQ(gauge(1), QStringLiteral("0,0000"));
    int forward = 0;
    // The gauge would read zero also if nothing had moved, so the outward steps are counted in the
    // writes. Pin 2 is data bit 0: direction pins 2 and 4 give 1 + 4 = 5, step pins 3 and 5 give 2
    // + 8 = 10.
    for (const auto& w : m.writes) forward += w.reg == vx::io::RecordingMachine::Reg::Data && w.value == (5 | 10);
    EXPECT_EQ(forward, 20);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    // Pin 17 is bit 3 of the control register, a line the port inverts: the bit set means the pin
    // is low.
    EXPECT_EQ(m.reg(2) & (1 << 3), 1 << 3);  // motors off

    c("Check11").setChecked(false);
    EXPECT_TRUE(c("Check10").enabled());
    EXPECT_TRUE(c("Check10").checked());
    c("Check10").setChecked(false);
    EXPECT_FALSE(vx::form(QStringLiteral("TEST_Avance"))[QStringLiteral("Label2")].visible());
}

TEST_F(Panel, LightAfterTheSlopeResetMovesAt45AndEveryLightGoesOff) {
    ctl->Command7_Click();
    EXPECT_EQ(text("Pente"), QStringLiteral("0"));
    set("Text13", "1");
    c("Option5(4)").setValue(1);
    EXPECT_EQ(text("Pente"), QStringLiteral("45"));
    EXPECT_EQ(gauge(1), QStringLiteral("1,0000"));
    EXPECT_EQ(gauge(3), QStringLiteral("0,7000"));  // 7,07 steps rounded to 7
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(lightOn(i)) << i;
}

TEST_F(Panel, WhileAMotionRunsArrowsAndLightsOnlyStopItAndStopActsAtTheNextPass) {
    set("Text12", "10");
    int steps = 0;
    auto count = vx::drive::hooks().countStep;
    // The installed counter runs first, so the gauge already has the third step when the clicks
    // come from inside the motion: 0,3000 out of the 10 mm asked for.
    vx::drive::hooks().countStep = [&](const QString& l) {
        count(l);
        if (++steps == 3) {
            ctl->Command1_Click(2);         // no nested move
            c("Option5(1)").setValue(1);    // nor a light that stays on
            EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
        }
    };
    ctl->Command1_Click(1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(gauge(0), QStringLiteral("0,3000"));
    EXPECT_FALSE(lightOn(1));

    // STOP: only the flag (and the heat off); the running loop ends at its next pass.
    steps = 0;
    // Wraps the saved counter again rather than the first wrapper, so a step is not counted twice.
    // The gauge goes on from 0,3000 and two steps make 0,5000.
    vx::drive::hooks().countStep = [&](const QString& l) {
        count(l);
        if (++steps == 2) {
            ctl->Command2_Click();
            EXPECT_TRUE(vx::drive::mouvementEnCours());
        }
    };
    ctl->Command1_Click(1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(gauge(0), QStringLiteral("0,5000"));
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);
}

TEST_F(Panel, TheGaugeCommandShowsAndHidesTheGauge) {
    vx::Control& visible = vx::form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
    ASSERT_TRUE(ctl->menuCommand(QStringLiteral("IM_Jauge")));
    ctl->menuCommand(QStringLiteral("IM_Jauge"))();
    EXPECT_EQ(visible.value(), 1);
    ctl->menuCommand(QStringLiteral("IM_Jauge"))();
    EXPECT_EQ(visible.value(), 0);
    EXPECT_EQ(vx::form(QStringLiteral("TEST_Avance")).control(QStringLiteral("Label1"), 1).caption(), QStringLiteral("XD"));
}

} // namespace

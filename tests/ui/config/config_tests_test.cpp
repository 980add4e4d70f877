// The machine tests of the configuration form on the recording fake, run
// inline with a fake clock: jogs, STOP, the heat mirrors, the calibration,
// the external-timer test and the port test, and how each one ends.
#include "config_form_fixture.h"

#include "drive/compteurs.h"
#include "drive/jog.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "ui/common/driveevents_ui.h"

#include <functional>

namespace {

using Reg = vx::io::RecordingMachine::Reg;

// A fake clock that runs a hook once it is read at or past a time.
class HorlogeHook : public vx::io::FakeClock {
public:
    // The hook is moved out and cleared before it is called. It may therefore read the clock
    // without starting itself again, and may set its own successor with a_ms. It runs inside
    // whichever loop is polling the time, which is how these single-threaded tests press a button
    // in the middle of a move. The caller gets the time read before the hook ran.
    std::int64_t nowNs() override {
        const std::int64_t t = FakeClock::nowNs();
        if (hook && t >= a) {
            auto h = std::move(hook);
            hook = nullptr;
            h();
        }
        return t;
    }
    // The time is absolute on this clock, not a delay: 350 becomes 350000000 ns. One hook is held
    // at a time, so a second call replaces the one still waiting.
    void a_ms(std::int64_t ms, std::function<void()> h) {
        a = ms * 1000000;
        hook = std::move(h);
    }
    std::int64_t a = 0;
    std::function<void()> hook;
};

// Runs the machine tests to their end inside the click that starts them. STOP can then only come
// from within: from the step counter at stopAuPas, or from the clock's hook.
class ConfigTestsTest : public vxtest::ConfigFormTest {
protected:
    // The base goes first because it installs its own clock, which the hooked one then replaces
    // for both the program and the machine. Tests that call SetUp again for each case should note
    // that envois, pas and stopAuPas are not reset here.
    void SetUp() override {
        ConfigFormTest::SetUp();
        vx::io::setClock(&horloge);
        machine.setClock(&horloge);
        machine.keepRepeats = false;
        vx::bindDriveInputs();
        vx::jauge().Form_Load();
        vx::drive::installeJauge();
        // Called for each step: the gauge is updated first, so the step that triggers STOP is
        // already counted in it. With stopAuPas at -1 the rising count never matches, and no STOP
        // is sent.
        vx::drive::hooks().countStep = [this](const QString& labels) {
            vx::jauge().Maj_Compteurs(labels);
            if (++pas == stopAuPas) ctl().Command2_Click();
        };
        // Each move asked for is kept as steps and labels, such as "1600:Y1DY2D", even when it
        // then moves nothing.
        vx::drive::mouvementHooks().envoi = [this](double n, std::uint8_t, std::uint8_t, const QString& labels) {
            envois << QStringLiteral("%1:%2").arg(vx::num::general(n), labels);
        };
        vx::drive::mouvementsEnLigne(true);
        // Writes made by the set-up are dropped, so index 0 is the first write of the test itself.
        machine.writes.clear();
    }
    // The two callbacks capture this fixture, so they are removed before it goes away.
    void TearDown() override {
        vx::drive::mouvementsEnLigne(false);
        vx::drive::hooks().countStep = nullptr;
        vx::drive::mouvementHooks().envoi = nullptr;
        ConfigFormTest::TearDown();
    }
    int heatBit() const { return 1 << vx::io::bitEquiv(vx::config().Pin_Chauffe); }
    int motorBit() const { return 1 << vx::io::bitEquiv(vx::config().Pin_Moteur); }
    // Heat off and motors disabled on the port as it stands.
    void attendSur() {
        EXPECT_EQ(machine.reg(2) & heatBit(), 0);
        // The motor bit works the other way round from the heat bit: set means disabled.
        EXPECT_NE(machine.reg(2) & motorBit(), 0);
        EXPECT_EQ(machine.reg(0), 0);
        EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    }
    // True when a write from `depuis` on set the heat bit.
    bool chauffeDepuis(std::size_t depuis) const {
        for (std::size_t i = depuis; i < machine.writes.size(); ++i)
            if (machine.writes[i].reg == Reg::Control && (machine.writes[i].value & heatBit())) return true;
        return false;
    }
    vx::FormModel& mainf() { return vx::form(QStringLiteral("Main")); }

    HorlogeHook horloge;
    QStringList envois;
    int pas = 0;
    int stopAuPas = -1;
};

TEST_F(ConfigTestsTest, GuillotineJogGoesThereAndBackAndEndsSafe) {
    frm()[QStringLiteral("Check11")].setValue(1);
    EXPECT_EQ(frm()[QStringLiteral("Check10")].value(), 1);
    EXPECT_FALSE(frm()[QStringLiteral("Check10")].enabled());
    frm()[QStringLiteral("Text12")].setText(QStringLiteral("10"));
    ctl().Command1_Click(0);
    // 10 mm at 0.00625 mm a step is 1600 steps, sent once each way.
    EXPECT_EQ(envois, QStringList({QStringLiteral("1600:Y1DY2D"), QStringLiteral("1600:Y1MY2M")}));
    // The fallback of 1 makes an unreadable gauge text fail instead of passing for zero.
    EXPECT_NEAR(vx::num::system(vx::jauge().texte(2)).value_or(1), 0, 1e-9);
    EXPECT_NEAR(vx::num::system(vx::jauge().texte(3)).value_or(1), 0, 1e-9);
    // Y1 and Y2 step together and count as one step: 1600 out and 1600 back give 3200, not 6400.
    EXPECT_EQ(pas, 3200);
    attendSur();
    // Unchecked, "Synchroniser" is enabled again and keeps its value.
    frm()[QStringLiteral("Check11")].setValue(0);
    EXPECT_TRUE(frm()[QStringLiteral("Check10")].enabled());
    EXPECT_EQ(frm()[QStringLiteral("Check10")].value(), 1);
}

TEST_F(ConfigTestsTest, AJogWithTheHeatOnEndsWithBothHeatButtonsOff) {
    frm()[QStringLiteral("PB_Chauffe")].setValue(1);
    EXPECT_EQ(mainf()[QStringLiteral("PB_Chauffe")].value(), 1);
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 1);
    frm()[QStringLiteral("Text9")].setText(QStringLiteral("5"));
    ctl().Command1_Click(5);
    // 5 mm / 0.00625 mm = 800 steps.
    EXPECT_EQ(envois, QStringList({QStringLiteral("800:X2A")}));
    EXPECT_TRUE(chauffeDepuis(0));  // the wire was heated during the move
    EXPECT_EQ(frm()[QStringLiteral("PB_Chauffe")].value(), 0);
    EXPECT_EQ(mainf()[QStringLiteral("PB_Chauffe")].value(), 0);
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);
    attendSur();
}

TEST_F(ConfigTestsTest, StopDuringAGuillotineJogSkipsTheWayBack) {
    frm()[QStringLiteral("Check11")].setValue(1);
    // STOP is pressed from inside the count of the 100th step, so a 101st would show that the move
    // loop went on.
    stopAuPas = 100;
    ctl().Command1_Click(1);
    EXPECT_EQ(pas, 100);
    EXPECT_EQ(envois.size(), 2);  // the way back is asked for, and moves nothing
    // 100 steps forward (the gauge rounds each step to 4 decimals), none back.
    EXPECT_NEAR(vx::num::system(vx::jauge().texte(0)).value_or(0), 0.625, 0.001);
    attendSur();
}

TEST_F(ConfigTestsTest, AJogThatCannotMoveSaysWhyAndWritesNothing) {
    const struct {
        const char* boite;
        const char* distance;
        int code;
        // Step size given to Y2. The last two cases have a good distance and fail on this value
        // alone, 0 or negative.
        double mmY2;
    } cas[] = {{"Text12", "", 0, 0.00625}, {"Text12", "0", 3, 0.00625}, {"Text9", "10", 7, 0}, {"Text12", "10", 0, -1}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.code);
        SetUp();
        frm()[QString::fromLatin1(k.boite)].setText(QString::fromLatin1(k.distance));
        vx::config().Y2.mm = k.mmY2;
        // This is what brings Y2 into the last case, whose code 0 is a Y1 jog: its step of -1 must
        // stop the whole move.
        frm()[QStringLiteral("Check10")].setValue(1);  // Y1 moves Y2 too
        ctl().Command1_Click(k.code);
        EXPECT_TRUE(envois.isEmpty());
        EXPECT_TRUE(machine.writes.empty());
        EXPECT_EQ(scripted.messages().size(), 1);
        TearDown();
    }
}

TEST_F(ConfigTestsTest, CalibrationSliderDrivesTheHeatOfBothForms) {
    frm()[QStringLiteral("HScroll2")].setValue(250);
    EXPECT_EQ(frm()[QStringLiteral("Text5")].text(), QStringLiteral("100"));
    EXPECT_EQ(frm()[QStringLiteral("Indice")].text(), QStringLiteral("100"));
    EXPECT_EQ(mainf()[QStringLiteral("HScroll11")].value(), 250);
    EXPECT_EQ(mainf()[QStringLiteral("Indice")].text(), QStringLiteral("100"));
    EXPECT_EQ(vx::drive::reglage().Valeur_Chauffe.load(), 250);
    frm()[QStringLiteral("HScroll2")].setValue(145);
    // The text is the slider's share of 250 in percent: 145 / 250 gives 58.
    EXPECT_EQ(frm()[QStringLiteral("Text5")].text(), QStringLiteral("58"));
    frm()[QStringLiteral("HScroll1")].setValue(3);
    EXPECT_EQ(mainf()[QStringLiteral("HScroll1")].value(), 3);
    EXPECT_EQ(frm()[QStringLiteral("Indice1")].caption(), QStringLiteral("3"));
}

TEST_F(ConfigTestsTest, CalibrationModulatesTheHeatUntilStopAndRefusesAnotherTest) {
    frm()[QStringLiteral("HScroll2")].setValue(125);  // 50 %: 50 ms of each 100 ms
    bool refuse = false;
    // Runs inside the calibration's own loop, so the jog below is a nested call. The result is
    // kept in refuse and checked after the loop, which also proves that the hook ran.
    horloge.a_ms(350, [&] {
        // A jog asked for while the calibration runs is refused; it goes on.
        ctl().Command1_Click(1);
        refuse = scripted.messages().contains(QStringLiteral("Test en cours"));
        EXPECT_EQ(frm()[QStringLiteral("PB_Chauffe")].value(), 2);
        EXPECT_FALSE(frm()[QStringLiteral("Frame9")].enabled());
        // Possible from within a hook because nowNs has already cleared the old one. It captures
        // only this, since it runs after the present hook has returned.
        horloge.a_ms(620, [this] { ctl().Command2_Click(); });
    });
    ctl().Command4_Click(0);
    EXPECT_TRUE(refuse);
    EXPECT_TRUE(envois.isEmpty());
    // Heat switched on and off several times, by periods of 100 ms.
    int allumages = 0;
    for (const auto& w : machine.writes)
        if (w.reg == Reg::Control && (w.value & heatBit())) ++allumages;
    // With STOP at 620 ms, periods start at 0, 100 and so on up to 600, about seven; the bounds
    // leave one either way.
    EXPECT_GE(allumages, 6);
    EXPECT_LE(allumages, 8);
    EXPECT_TRUE(frm()[QStringLiteral("Command4(0)")].visible());
    EXPECT_FALSE(frm()[QStringLiteral("Command4(1)")].visible());
    EXPECT_TRUE(frm()[QStringLiteral("Frame9")].enabled());
    EXPECT_EQ(frm()[QStringLiteral("PB_Chauffe")].value(), 0);
    attendSur();
}

TEST_F(ConfigTestsTest, ClosingEndsEveryLoopBeforeItsSaves) {
    const char* const tests[3] = {"calibration", "timer", "jog"};
    for (const char* t : tests) {
        SCOPED_TRACE(t);
        SetUp();
        // The heat is on beforehand, so that the stop has something to switch off.
        frm()[QStringLiteral("PB_Chauffe")].setValue(1);
        frm()[QStringLiteral("Text12")].setText(QStringLiteral("100"));
        std::size_t ecritures = 0;
        int sauvegardes = -1;
        bool ferme = false;
        // Stops the test from inside its loop and notes the writes and saves made so far, to be
        // compared with those after the closing.
        horloge.a_ms(250, [&] {
            ferme = true;
            ctl().arreteTests();
            ecritures = machine.writes.size();
            sauvegardes = ctl().sauvegardes();
        });
        if (QLatin1String(t) == QLatin1String("calibration")) ctl().Command4_Click(0);
        else if (QLatin1String(t) == QLatin1String("timer")) ctl().Command4_Click(2);
        else ctl().Command1_Click(1);
        // Had the hook not run, ecritures and sauvegardes would still hold their starting values
        // and the checks below would mean nothing.
        ASSERT_TRUE(ferme);
        EXPECT_GE(horloge.peekNs(), 250000000);
        EXPECT_LT(horloge.peekNs(), 252000000);  // the loop returned at once
        // A change of the configuration: the closing asks and saves it.
        frm()[QStringLiteral("Text2")].setText(QStringLiteral("400"));
        ctl().Form_Unload();
        EXPECT_EQ(sauvegardes, 0);
        EXPECT_EQ(ctl().sauvegardes(), 1);
        // From the stop on, through the closing and its save, no write may set the heat bit again.
        EXPECT_FALSE(chauffeDepuis(ecritures));
        EXPECT_EQ(shownMain, 1);
        attendSur();
        TearDown();
    }
}

TEST_F(ConfigTestsTest, TimerTestShowsManualOrPCUntilStopped) {
    // Bit 5 of the status register: the heat is in manual mode.
    machine.setStatus(32);
    // Set before the click, because the click below returns only when the timer test has ended.
    horloge.a_ms(10, [this] { ctl().Command4_Click(3); });
    ctl().Command4_Click(2);
    EXPECT_EQ(frm()[QStringLiteral("Label42")].caption(), QStringLiteral("Manuel"));
    EXPECT_EQ(frm()[QStringLiteral("Text11")].text(), QStringLiteral("0"));
    EXPECT_FALSE(frm()[QStringLiteral("Label42")].visible());
    EXPECT_TRUE(frm()[QStringLiteral("Command4(2)")].visible());

    // PC mode: the timer input (pin 10, bit 6) counted for 500 ms; ended by STOP.
    machine.setStatus(64);
    // The hook's time is absolute, so the present time is added. 700 ms leaves room for one full
    // count of 500 ms before STOP.
    horloge.a_ms(horloge.peekNs() / 1000000 + 700, [this] { ctl().Command2_Click(); });
    ctl().Command4_Click(2);
    EXPECT_EQ(frm()[QStringLiteral("Label42")].caption(), QStringLiteral("PC"));
    EXPECT_GT(frm()[QStringLiteral("Text11")].text().toInt(), 0);
    EXPECT_TRUE(frm()[QStringLiteral("Label42")].visible());  // STOP leaves it shown
    EXPECT_TRUE(frm()[QStringLiteral("Command4(2)")].visible());
    EXPECT_FALSE(frm()[QStringLiteral("Command4(3)")].visible());
    attendSur();
}

TEST_F(ConfigTestsTest, StoppingTheCalibrationResetsTheTimerButtons) {
    // The buttons are put by hand as a running timer test shows them; no loop is started, so only
    // the reset by the calibration's stop is tried.
    frm()[QStringLiteral("Command4(2)")].setVisible(false);
    frm()[QStringLiteral("Command4(3)")].setVisible(true);
    ctl().Command4_Click(1);
    EXPECT_TRUE(frm()[QStringLiteral("Command4(2)")].visible());
    EXPECT_FALSE(frm()[QStringLiteral("Command4(3)")].visible());
}

TEST_F(ConfigTestsTest, PortTestReadsBackEveryValue) {
    const struct {
        const char* nom;
        bool ouvert;
        // Number of writes accepted before the port fails; -1 for no failure.
        int echecApres;
        const char* texte;
        int couleur;
        // 103 is one control write, the 101 values from 155 to 255, and one closing write that
        // leaves the data register at 0.
        std::size_t ecritures;
    } cas[] = {
        {"ok", true, -1, "OK", 0x00FF00, 103},
        {"closed", false, -1, "NOK", 0x0000FF, 0},
        {"fails", true, 11, "NOK", 0x0000FF, 11},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        SetUp();
        // A machine of its own, whose writes are counted from the test's start.
        vx::io::RecordingMachine port(&horloge);
        vx::io::setPort(&port);
        port.portOpen = k.ouvert;
        port.failAfter = k.echecApres;
        ctl().clique(QStringLiteral("Command3(2)"));
        // Hides the fixture's machine on purpose, so that the checks below read the local port;
        // the member then needs this-> to be reached.
        const auto& machine = port;
        EXPECT_EQ(frm()[QStringLiteral("Text10")].text(), QString::fromLatin1(k.texte));
        EXPECT_EQ(frm()[QStringLiteral("Text10")].extra(QStringLiteral("BackColor")).toInt(), k.couleur);
        EXPECT_EQ(machine.writes.size(), k.ecritures);
        if (!machine.writes.empty()) {
            EXPECT_EQ(machine.writes.front().reg, Reg::Control);  // motors off first
            EXPECT_NE(machine.writes.front().value & motorBit(), 0);
        }
        if (k.ouvert && k.echecApres < 0) {
            EXPECT_EQ(machine.writes[1].value, 155);
            EXPECT_EQ(machine.writes[101].value, 255);
            EXPECT_EQ(machine.reg(0), 0);
            // The last value read back is the end of the series, 255, not the 0 left on the port.
            EXPECT_EQ(ctl().dernierLu(), 255);
        }
        // A port choice clears the result.
        ctl().clique(QStringLiteral("Option2"));
        EXPECT_TRUE(frm()[QStringLiteral("Text10")].text().isEmpty());
        // The fixture's machine is put back while the local port still exists, so no pointer to it
        // is left when the case ends.
        vx::io::setPort(&this->machine);
        TearDown();
    }
}

} // namespace

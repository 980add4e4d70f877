#pragma once
// The configuration form's model and controller over a temporary program
// folder: the main window's model as designed, the recording fake as the
// machine, the program's safe state, the form shown.
#include "tests/core/config/config_fixture.h"

#include "core/jauge.h"
#include "drive/drivestate.h"
#include "drive/motion.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/safestate.h"
#include "ui/config/config_form.h"
#include "ui/main/main_controller.h"
#include "ui/common/driveevents_ui.h"

namespace vxtest {

class ConfigFormTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        machine.writes.clear();
        vx::io::setClock(&clock);
        vx::io::setPort(&machine);
        vx::io::setBoard(&machine);
        machine.boardOpen = false;
        vx::drive::installeEtatSur();
        vx::installeDriveEventsUi();
        vx::drive::inputs().configVisible = false;
        vx::jauge().reinitialise();
        vx::mainwin::install();
        vx::frmconfig::install();
        shownMain = 0;
        ctl().montreMain = [this](bool on) { shownMain += on ? 1 : 0; };
        vx::Charge_Configuration();
        ctl().show();
        scripted.shown.clear();
        // The closing's question, when the test does not answer it, is
        // answered "save".
        scripted.defaultAnswerYesNoCancel = vx::answer::Yes;
    }
    void TearDown() override {
        vx::safety::setSafeStateRoutine(nullptr);
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
        vx::io::setClock(nullptr);
        vx::g().Mode_USB = 0;
        ConfigTest::TearDown();
    }
    vx::frmconfig::ConfigController& ctl() { return *vx::frmconfig::controller(); }

    vx::io::FakeClock clock;
    vx::io::RecordingMachine machine{&clock};
    int shownMain = 0;
};

} // namespace vxtest

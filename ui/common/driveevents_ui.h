#pragma once
// The windows' side of the drive's reports (drive/driveevents.h): the heat
// and STOP buttons, the USB lamp, the block form's Tag, the status line and
// progress bar of the form that runs the cut and the messages,
// shown on the window thread through the form models.
#include "drive/driveevents.h"

namespace vx {

class DriveEventsUi : public drive::DriveEvents {
public:
    void heatShown(bool on, const drive::OpenWindows& open) override;
    void scriptHeatShown(bool on) override;
    void motorsShown(bool on, const drive::OpenWindows& open) override;
    void safeStateShown(const drive::OpenWindows& open) override;
    void boardShown(bool plugged) override;
    void pinTablesRebuilt() override;
    void blockTagShown(const QString& tag) override;
    void blockHeatSliderShown(int value) override;
    void blockHeatButtonShown(int state) override;
    void statusShown(const QString& text) override;
    void progressRange(std::int64_t max) override;
    void progressShown(std::int64_t value) override;
    void progressPhase(const QString& text) override;
    void message(const QString& text, drive::MessageKind kind) override;
    void motionEnded(const QString& error) override;
};

// Installs the windows' side for the program's life (the program, the probe
// and the window tests call it at start).
void installeDriveEventsUi();

// Keeps the drive's inputs that live in form models in step with them:
// FrmConfig "Indice" and "Command4(1)" visibility, BLOC "HScroll8". Call once
// the form models exist (again after vx::resetForms()).
void bindDriveInputs();

} // namespace vx

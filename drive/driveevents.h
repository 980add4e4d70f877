#pragma once
// What the drive tells the rest of the program: the heat and motor state of
// the buttons, the safe state reached, the board plugged or unplugged, the
// block form's state text set by a positioning, the status line and the
// progress of a run, the end of a motion and the messages for the user. The drive never shows anything itself; the program
// installs the windows' side at start (which shows every report on the
// window thread), tests and the probe install a recording side or none.
//
// Every report may come from any thread (the motion thread, the window
// thread, a signal's safe state): an implementation that shows something
// hands it to its own thread, in the order the reports came.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vx::drive {

// The windows open when the drive reports: each shows its heat button and
// its STOP button(s); the main window always does.
struct OpenWindows {
    bool bloc = false;    // the block form (Bloc_Ouvert)
    bool wizard = false;  // the cut wizard (CDS_Actif)
    bool config = false;  // the configuration form (DriveInputs::configVisible)
    bool script = false;  // the script form (DriveInputs::scriptVisible)
    bool operator==(const OpenWindows&) const = default;
};
// The windows open now.
OpenWindows openWindows();

// The kind of a message for the user (the icon it is shown with).
enum class MessageKind { Plain, Warning, Error };

class DriveEvents {
public:
    virtual ~DriveEvents() = default;

    // The heat switched on or off by Chauffe_OnOff: the main window's heat
    // button says so; switching off, so do the heat buttons of `open`.
    virtual void heatShown(bool /*on*/, const OpenWindows& /*open*/) {}
    // The heat of a script row: on, the script form's heat button and the
    // main window's go on; off, the script form's goes off (Chauffe_OnOff
    // reports the rest).
    virtual void scriptHeatShown(bool /*on*/) {}
    // The motors switched on (the STOP buttons of the main window and of
    // `open` turn yellow) or off (they take the button face again).
    virtual void motorsShown(bool /*on*/, const OpenWindows& /*open*/) {}
    // The safe state made: every heat button of the main window and of
    // `open` off, their STOP buttons back to the button face.
    virtual void safeStateShown(const OpenWindows& /*open*/) {}

    // The USB board plugged in (true) or unplugged: the main window's lamp.
    virtual void boardShown(bool /*plugged*/) {}
    // The output pin tables were just rebuilt from the configuration: the
    // configuration shown again applies its stored direction inversions to
    // them. Runs at once on the caller's thread (the tables are used right
    // after); may throw VxError, which the drive reports as a failure.
    virtual void pinTablesRebuilt() {}

    // The block form's state text (its Tag): set around a return to the
    // origin, cleared at the end of a cut.
    virtual void blockTagShown(const QString& /*tag*/) {}
    // The block form's heat slider put back where it stood before the
    // pre-heat; its heat button off at the end of a cut.
    virtual void blockHeatSliderShown(int /*value*/) {}
    virtual void blockHeatButtonShown(int /*state*/) {}

    // The status line of the form that runs the cut (the block form, the cut
    // wizard while it is in use): the step or the line under way.
    virtual void statusShown(const QString& /*text*/) {}
    // That form's progress bar: its maximum (the sum of the run's counts),
    // its value, and the words it shows before its percentage (the phase of
    // a simulation, "" for none).
    virtual void progressRange(std::int64_t /*max*/) {}
    virtual void progressShown(std::int64_t /*value*/) {}
    virtual void progressPhase(const QString& /*text*/) {}

    // A message for the user: an output failure, a refused cut or script, a
    // step file that could not be written.
    virtual void message(const QString& /*text*/, MessageKind /*kind*/) {}
    // A motion has ended and the machine is safe. `error` is the text of the
    // error that ended it, empty when none; the messages the motion held back
    // (a software limit's) may be shown now.
    virtual void motionEnded(const QString& /*error*/) {}
};

// The installed reports; a silent one when none is installed.
DriveEvents& events();
// Installs `e` (nullptr: the silent one again). The caller keeps it alive
// while it is installed.
void setEvents(DriveEvents* e);

// Keeps every report, in order, as one line of text each: for tests and the
// probe, which have no windows. Safe from any thread.
class RecordingDriveEvents : public DriveEvents {
public:
    void heatShown(bool on, const OpenWindows& open) override;
    void scriptHeatShown(bool on) override;
    void motorsShown(bool on, const OpenWindows& open) override;
    void safeStateShown(const OpenWindows& open) override;
    void boardShown(bool plugged) override;
    void pinTablesRebuilt() override;
    void blockTagShown(const QString& tag) override;
    void blockHeatSliderShown(int value) override;
    void blockHeatButtonShown(int state) override;
    void statusShown(const QString& text) override;
    void progressRange(std::int64_t max) override;
    void progressShown(std::int64_t value) override;
    void progressPhase(const QString& text) override;
    void message(const QString& text, MessageKind kind) override;
    void motionEnded(const QString& error) override;

    // Every report so far ("heat on main", "safe main bloc", "motion ended: …"),
    // the run's status and progress apart.
    QStringList reports() const;
    // The reports that begin with `prefix`.
    QStringList reports(const QString& prefix) const;
    // Every status text, progress value and phase, in order; the last maximum (0 for none).
    QStringList statuses() const;
    QString lastStatus() const;
    std::vector<std::int64_t> progressValues() const;
    std::int64_t progressMaximum() const;
    QStringList phases() const;
    void clear();

private:
    void add(const QString& line);
    mutable std::mutex mutex_;
    QStringList reports_;
    QStringList statuses_;
    std::vector<std::int64_t> values_;
    std::int64_t maximum_ = 0;
    QStringList phases_;
};

// The text of `open` in the recording's reports: "main" then the names of
// the open windows ("bloc", "wizard", "config", "script").
QString texteFenetres(const OpenWindows& open);

// Installs `e` while it lives, and the one installed before it again after.
class EventsInstalled {
public:
    explicit EventsInstalled(DriveEvents& e);
    ~EventsInstalled();
    EventsInstalled(const EventsInstalled&) = delete;
    EventsInstalled& operator=(const EventsInstalled&) = delete;

private:
    DriveEvents* avant_;
};

} // namespace vx::drive

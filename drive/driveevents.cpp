/*
 * Passes the drive's reports to whichever receiver is installed, and provides a receiver that
 * keeps them as text. The installed receiver is one process-wide atomic pointer; while it is null,
 * reports go to a silent object whose methods do nothing. The recording receiver turns button,
 * board and message reports into lines of one list, and keeps status texts, progress values and
 * phases in lists of their own. One mutex guards all of them, and readers get copies.
 */
#include "driveevents.h"

#include <atomic>

namespace vx::drive {

namespace {
DriveEvents g_silencieux;
// The atomic covers the pointer alone: a thread that already holds the reference from events() may
// still call the former receiver after a swap.
std::atomic<DriveEvents*> g_installe{nullptr};
} // namespace

DriveEvents& events() {
    // Loaded once, so that the test and the dereference use the same pointer even if another
    // thread installs a receiver in between.
    DriveEvents* e = g_installe.load();
    return e ? *e : g_silencieux;
}

void setEvents(DriveEvents* e) { g_installe = e; }

// The exchange installs the new receiver and fetches the former one in a single step. Nested
// instances must end in reverse order, or a destructor puts back the wrong receiver.
EventsInstalled::EventsInstalled(DriveEvents& e) : avant_(g_installe.exchange(&e)) {}

EventsInstalled::~EventsInstalled() { g_installe = avant_; }

// The order is fixed: with bloc and script open the text is "main bloc script".
QString texteFenetres(const OpenWindows& open) {
    QStringList noms{QStringLiteral("main")};
    if (open.bloc) noms << QStringLiteral("bloc");
    if (open.wizard) noms << QStringLiteral("wizard");
    if (open.config) noms << QStringLiteral("config");
    if (open.script) noms << QStringLiteral("script");
    return noms.join(QLatin1Char(' '));
}

namespace {
QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }
} // namespace

// Takes the mutex itself, which is not recursive: a caller must not already hold it.
void RecordingDriveEvents::add(const QString& line) {
    std::lock_guard lock(mutex_);
    reports_ << line;
}

void RecordingDriveEvents::heatShown(bool on, const OpenWindows& open) {
    add(QStringLiteral("heat %1 %2").arg(onOff(on), texteFenetres(open)));
}

void RecordingDriveEvents::scriptHeatShown(bool on) { add(QStringLiteral("script heat %1").arg(onOff(on))); }

void RecordingDriveEvents::motorsShown(bool on, const OpenWindows& open) {
    add(QStringLiteral("motors %1 %2").arg(onOff(on), texteFenetres(open)));
}

void RecordingDriveEvents::safeStateShown(const OpenWindows& open) {
    add(QStringLiteral("safe %1").arg(texteFenetres(open)));
}

void RecordingDriveEvents::boardShown(bool plugged) {
    add(plugged ? QStringLiteral("board plugged") : QStringLiteral("board unplugged"));
}

void RecordingDriveEvents::pinTablesRebuilt() { add(QStringLiteral("pin tables rebuilt")); }

// An empty tag is recorded as "tag " with its trailing space.
void RecordingDriveEvents::blockTagShown(const QString& tag) { add(QStringLiteral("tag %1").arg(tag)); }

void RecordingDriveEvents::blockHeatSliderShown(int value) { add(QStringLiteral("block heat slider %1").arg(value)); }

void RecordingDriveEvents::blockHeatButtonShown(int state) { add(QStringLiteral("block heat button %1").arg(state)); }

void RecordingDriveEvents::message(const QString& text, MessageKind kind) {
    const char* k = kind == MessageKind::Error ? "error" : kind == MessageKind::Warning ? "warning" : "message";
    // Both arguments go in with one call, so a "%1" inside the message text stays as it is.
    add(QStringLiteral("%1: %2").arg(QLatin1String(k), text));
}

void RecordingDriveEvents::motionEnded(const QString& error) {
    add(error.isEmpty() ? QStringLiteral("motion ended") : QStringLiteral("motion ended: %1").arg(error));
}

void RecordingDriveEvents::statusShown(const QString& text) {
    std::lock_guard lock(mutex_);
    statuses_ << text;
}

void RecordingDriveEvents::progressRange(std::int64_t max) {
    std::lock_guard lock(mutex_);
    maximum_ = max;
}

void RecordingDriveEvents::progressShown(std::int64_t value) {
    std::lock_guard lock(mutex_);
    values_.push_back(value);
}

void RecordingDriveEvents::progressPhase(const QString& text) {
    std::lock_guard lock(mutex_);
    phases_ << text;
}

QStringList RecordingDriveEvents::statuses() const {
    std::lock_guard lock(mutex_);
    return statuses_;
}

QString RecordingDriveEvents::lastStatus() const {
    std::lock_guard lock(mutex_);
    // last() needs a non-empty list, hence the test under the same lock.
    return statuses_.isEmpty() ? QString() : statuses_.last();
}

std::vector<std::int64_t> RecordingDriveEvents::progressValues() const {
    std::lock_guard lock(mutex_);
    return values_;
}

std::int64_t RecordingDriveEvents::progressMaximum() const {
    std::lock_guard lock(mutex_);
    return maximum_;
}

QStringList RecordingDriveEvents::phases() const {
    std::lock_guard lock(mutex_);
    return phases_;
}

QStringList RecordingDriveEvents::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

// The match is case-sensitive and at the start only: "heat" finds "heat on main" but not "script
// heat on".
QStringList RecordingDriveEvents::reports(const QString& prefix) const {
    std::lock_guard lock(mutex_);
    QStringList r;
    for (const QString& l : reports_)
        if (l.startsWith(prefix)) r << l;
    return r;
}

void RecordingDriveEvents::clear() {
    std::lock_guard lock(mutex_);
    reports_.clear();
    statuses_.clear();
    values_.clear();
    maximum_ = 0;
    phases_.clear();
}

} // namespace vx::drive

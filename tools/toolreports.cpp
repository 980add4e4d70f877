/*
 * Routes the editors' messages and questions through one shared pointer, which reports() reads and
 * setReports() or a ScopedReports replaces. While it is null, reports() hands out one silent
 * object, so callers can use the result without a test. The recording version logs a question
 * first and then takes the next queued answer from the front of its list.
 */
#include "tools/toolreports.h"

namespace vx::tools {

namespace {

// Shows nothing, answers "No", chooses no file and keeps no names.
class SilentReports : public ToolReports {
public:
    void warn(const QString&, const QString&) override {}
    void fail(const QString&, const QString&) override {}
    void note(const QString&, const QString&) override {}
    bool ask(const QString&, const QString&) override { return false; }
    void message(int, const QString&) override {}
    QString chooseFile(const QString&, const QString&, int) override { return QString(); }
    // Unsaved changes block the caller here, and `save` is never run.
    bool confirmDiscard(bool modified, const QString&, const std::function<bool()>&) override { return !modified; }
    QString profileName(int) override { return QString(); }
    void setProfileName(int, const QString&) override {}
    void setFormerName(int, const QString&) override {}
    std::optional<ChartExtents> chartExtents(bool) override { return std::nullopt; }
};

// Not owned: nothing here deletes it, so the object must outlive its time in place.
ToolReports* current = nullptr;

} // namespace

ToolReports& reports() {
    static SilentReports silent;
    return current ? *current : silent;
}

void setReports(ToolReports* r) { current = r; }

bool hasReports() { return current != nullptr; }

ScopedReports::ScopedReports(ToolReports* r) : previous_(current) { current = r; }

// Nested scopes must end in reverse order, or an older pointer comes back too early.
ScopedReports::~ScopedReports() { current = previous_; }

bool RecordedReports::ask(const QString& text, const QString& title) {
    shown.push_back({QStringLiteral("ask"), text, title});
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.erase(answers.begin());
    return a;
}

QString RecordedReports::chooseFile(const QString& pattern, const QString& title, int mode) {
    // Pattern and mode share one text: "*.FUS" opened with mode 0 is logged as "*.FUS 0".
    shown.push_back({QStringLiteral("file"), pattern + u' ' + QString::number(mode), title});
    if (files.empty()) return QString();
    const QString f = files.front();
    files.erase(files.begin());
    return f;
}

bool RecordedReports::confirmDiscard(bool modified, const QString& document, const std::function<bool()>& save) {
    // Returns before the log, so an unmodified document uses up no queued answer.
    if (!modified) return true;
    shown.push_back({QStringLiteral("discard"), document, QString()});
    int a = 2;
    if (!discardAnswers.empty()) {
        a = discardAnswers.front();
        discardAnswers.erase(discardAnswers.begin());
    }
    // A save that fails returns false and holds the caller back, just as cancel does.
    if (a == 0) return save();
    return a == 1;
}

} // namespace vx::tools

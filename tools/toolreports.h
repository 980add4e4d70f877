#pragma once
// What the editors need from the program around them: their messages,
// questions and file choices, and the main window's profile name boxes. The
// program puts its own in place (the dialogs and the main window's fields);
// without one, nothing is shown, every question is answered "No" and no file
// is chosen.
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vx::tools {

// The extents the main window keeps for a side's chart.
struct ChartExtents {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

class ToolReports {
public:
    virtual ~ToolReports() = default;

    // A warning with an OK button (the exclamation sign).
    virtual void warn(const QString& text, const QString& title) = 0;
    // A failure with an OK button (the stop sign).
    virtual void fail(const QString& text, const QString& title) = 0;
    // A note with an OK button and no sign.
    virtual void note(const QString& text, const QString& title) = 0;
    // A Yes / No question: true for Yes.
    virtual bool ask(const QString& text, const QString& title) = 0;
    // The numbered message of the chosen language, with its insert.
    virtual void message(int number, const QString& insert) = 0;
    // The open (mode 0) or save (any other mode) dialog for a pattern such as
    // "*.FUS": the chosen path, or empty text when cancelled.
    virtual QString chooseFile(const QString& pattern, const QString& title, int mode) = 0;
    // Before changes are dropped: Save / Discard / Cancel. True when the
    // caller may go on (saved, discarded or nothing to save).
    virtual bool confirmDiscard(bool modified, const QString& document, const std::function<bool()>& save) = 0;

    // The main window's profile name boxes, root (0) and tip (1).
    virtual QString profileName(int side) = 0;
    virtual void setProfileName(int side, const QString& name) = 0;
    // A former's name: the box is marked (black back colour) as well.
    virtual void setFormerName(int side, const QString& name) = 0;
    // The extents kept for the root's chart or the tip's; nullopt when one of
    // them is not a number.
    virtual std::optional<ChartExtents> chartExtents(bool root) = 0;
};

// The reports in place now; nullptr puts back the silent default.
ToolReports& reports();
void setReports(ToolReports* r);
bool hasReports();

// Puts reports in place for a scope, then those it replaced.
class ScopedReports {
public:
    explicit ScopedReports(ToolReports* r);
    ~ScopedReports();
    ScopedReports(const ScopedReports&) = delete;
    ScopedReports& operator=(const ScopedReports&) = delete;

private:
    ToolReports* previous_;
};

// Keeps every report for a test or a script: the texts in order, the answers
// and file names to give out in order (No and empty text once used up).
class RecordedReports : public ToolReports {
public:
    struct Shown {
        QString kind;  // "warn", "fail", "note", "ask", "message", "file", "discard"
        QString text, title;
    };
    std::vector<Shown> shown;
    std::vector<bool> answers;
    std::vector<QString> files;
    std::vector<int> discardAnswers;  // 0 save, 1 discard, 2 cancel (cancel once used up)
    QString names[2];

    void warn(const QString& text, const QString& title) override { shown.push_back({QStringLiteral("warn"), text, title}); }
    void fail(const QString& text, const QString& title) override { shown.push_back({QStringLiteral("fail"), text, title}); }
    void note(const QString& text, const QString& title) override { shown.push_back({QStringLiteral("note"), text, title}); }
    bool ask(const QString& text, const QString& title) override;
    void message(int number, const QString& insert) override {
        shown.push_back({QStringLiteral("message"), QString::number(number), insert});
    }
    QString chooseFile(const QString& pattern, const QString& title, int mode) override;
    bool confirmDiscard(bool modified, const QString& document, const std::function<bool()>& save) override;
    QString profileName(int side) override { return side == 0 ? names[0] : names[1]; }
    void setProfileName(int side, const QString& name) override { names[side == 0 ? 0 : 1] = name; }
    void setFormerName(int side, const QString& name) override { names[side == 0 ? 0 : 1] = name; }
    std::optional<ChartExtents> extents[2];
    std::optional<ChartExtents> chartExtents(bool root) override { return extents[root ? 0 : 1]; }
};

} // namespace vx::tools

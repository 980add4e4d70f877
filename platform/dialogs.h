#pragma once
// Every message box, question, input box and file dialog of the program goes
// through this interface, so that tests answer them without a window.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vx {

// Buttons and answers, numbered as the original message boxes numbered them.
enum class Buttons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
namespace answer {
constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

// A choice among a few items, each shown by its caption and a picture of an
// outline (its points, X to the right and Y up, in any unit).
struct ChoiceRequest {
    QString title;
    QString text;
    struct Item {
        QString caption;
        std::vector<std::pair<double, double>> outline;
    };
    std::vector<Item> items;
    QString ok, cancel;   // the captions of the two buttons
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box; returns the answer code (answer::Ok for a plain box).
    virtual int message(const QString& text, const QString& title, Buttons buttons = Buttons::Ok, Icon icon = Icon::None) = 0;
    // An input box: the typed text, or nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& def = QString()) = 0;
    // File dialogs: the chosen path, or empty text when cancelled.
    // `filters` in Qt form, e.g. "Text Files (*.txt);;All Files (*)".
    virtual QString openFile(const QString& title, const QString& folder, const QString& filters) = 0;
    virtual QString saveFile(const QString& title, const QString& folder, const QString& filters) = 0;

    // The question asked before changes are lost: three buttons with the
    // captions given (save, discard, cancel; Esc and the close box cancel).
    // answer::Yes saves, answer::No discards, answer::Cancel keeps all as it was.
    virtual int askSave(const QString& text, const QString& title, const QStringList& captions) {
        (void)captions;
        return message(text, title, Buttons::YesNoCancel, Icon::Question);
    }

    // A list of items with a preview of the one selected (the first at the
    // start): the index chosen, or -1 when cancelled (Cancel, Esc, the
    // close box).
    virtual int choose(const ChoiceRequest& request) {
        (void)request;
        return -1;
    }

    // Short forms.
    void info(const QString& text, const QString& title = QStringLiteral("VORLIX")) { message(text, title, Buttons::Ok, Icon::Information); }
    bool yesNo(const QString& text, const QString& title = QStringLiteral("VORLIX")) {
        return message(text, title, Buttons::YesNo, Icon::Question) == answer::Yes;
    }
};

// The dialogs the program uses now. Defaults to the Qt dialogs when a
// QApplication exists, else to a scripted set that answers Cancel/No.
Dialogs& dialogs();
// Replaces the current dialogs (not owned); nullptr restores the default.
void setDialogs(Dialogs* d);
// The words of every message box: the text shown passes through `w` (the
// run-time library's own error words put in the user's words and language);
// none set: shown as given. worded() applies it.
void setMessageWording(std::function<QString(const QString&)> w);
QString worded(const QString& text);
// The owner window of dialogs shown by the Qt implementation.
void setDialogParent(QWidget* w);
QWidget* dialogParent();

// Qt message boxes, input dialogs and file dialogs. The file dialogs are Qt's
// own (their patterns match names in any case); the save dialog asks nothing
// about an existing file, its callers decide.
class QtDialogs : public Dialogs {
public:
    int message(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& def) override;
    QString openFile(const QString& title, const QString& folder, const QString& filters) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filters) override;
    int askSave(const QString& text, const QString& title, const QStringList& captions) override;
    int choose(const ChoiceRequest& request) override;
};

// Scripted answers for tests and the probe: every call is recorded, answers
// are taken from queues (defaults when a queue is empty).
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;   // "message", "input", "open", "save", "choose"
        QString text;   // message or prompt text
        QString title;
        int buttons = 0;
        QString filters;   // a file dialog's filters; a choice's captions, one a line
        QString folder;
    };
    std::vector<Shown> shown;
    std::deque<int> answers;                  // message answers; default Ok/Yes/No by buttons
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> files;
    std::deque<int> choices;                  // choose(): default the first item
    int defaultAnswerYesNo = answer::No;
    int defaultAnswerYesNoCancel = answer::Cancel;

    int message(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& def) override;
    QString openFile(const QString& title, const QString& folder, const QString& filters) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filters) override;
    int choose(const ChoiceRequest& request) override;

    // The texts of the message boxes shown, in order.
    QStringList messages() const;
};

// Installs a dialogs object for the life of a scope.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs* d) { setDialogs(d); }
    ~ScopedDialogs() { setDialogs(nullptr); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};

} // namespace vx

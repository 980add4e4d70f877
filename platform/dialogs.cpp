/*
 * Decides which set of dialogs answers the program and implements both sets: real Qt windows, and
 * a scripted one that records its calls and answers from queues. Callers reach them through
 * dialogs(), which prefers the object given to setDialogs and otherwise picks by the kind of
 * application running. The Qt windows share one owner widget, and message texts in both sets pass
 * through the same optional wording function. The scripted queues are consumed from the front, so
 * answers must be queued in the order the questions will come.
 */
#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>

namespace vx {

namespace {
// Not owned: the object must outlive its use here or be taken out with setDialogs(nullptr) first.
Dialogs* g_current = nullptr;
// A QPointer turns null when the widget is destroyed, so later dialogs open without an owner
// instead of using a dangling pointer.
QPointer<QWidget> g_parent;

QtDialogs& qtDialogs() { static QtDialogs d; return d; }
std::function<QString(const QString&)>& wording() {
    static std::function<QString(const QString&)> w;
    return w;
}
// Lives until the program ends, so its record of shown dialogs keeps growing across calls.
ScriptedDialogs& fallbackDialogs() { static ScriptedDialogs d; return d; }
} // namespace

// Decided anew at each call: once a QApplication exists, the Qt set takes over from the fallback.
// A plain QCoreApplication is not enough, since widgets need a QApplication.
Dialogs& dialogs() {
    if (g_current) return *g_current;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return qtDialogs();
    return fallbackDialogs();
}

void setDialogs(Dialogs* d) { g_current = d; }
void setMessageWording(std::function<QString(const QString&)> w) { wording() = std::move(w); }
// The test is needed because calling an empty std::function throws.
QString worded(const QString& text) { return wording() ? wording()(text) : text; }
void setDialogParent(QWidget* w) { g_parent = w; }
QWidget* dialogParent() { return g_parent; }

int QtDialogs::message(const QString& text, const QString& title, Buttons buttons, Icon icon) {
    QMessageBox box(g_parent);
    box.setWindowTitle(title);
    box.setText(worded(text));
    switch (icon) {
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::None: break;
    }
    QMessageBox::StandardButtons sb;
    // The button that Esc and the close box stand for: the refusing one where there is a choice,
    // such as No for Yes/No and Abort for Abort/Retry/Ignore.
    QMessageBox::StandardButton escape = QMessageBox::NoButton;
    switch (buttons) {
    case Buttons::Ok: sb = QMessageBox::Ok; escape = QMessageBox::Ok; break;
    case Buttons::OkCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    case Buttons::AbortRetryIgnore: sb = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; escape = QMessageBox::Abort; break;
    case Buttons::YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    case Buttons::YesNo: sb = QMessageBox::Yes | QMessageBox::No; escape = QMessageBox::No; break;
    case Buttons::RetryCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    }
    box.setStandardButtons(sb);
    box.setEscapeButton(escape);
    const int r = box.exec();
    // Qt's button values differ from the 1 to 7 of the answer codes, so each is translated.
    switch (r) {
    case QMessageBox::Ok: return answer::Ok;
    case QMessageBox::Cancel: return answer::Cancel;
    case QMessageBox::Abort: return answer::Abort;
    case QMessageBox::Retry: return answer::Retry;
    case QMessageBox::Ignore: return answer::Ignore;
    case QMessageBox::Yes: return answer::Yes;
    case QMessageBox::No: return answer::No;
    default: break;
    }
    // Closed by the window's button: the escape answer.
    return buttons == Buttons::Ok ? answer::Ok : (buttons == Buttons::YesNo ? answer::No : answer::Cancel);
}

int QtDialogs::askSave(const QString& text, const QString& title, const QStringList& captions) {
    QMessageBox box(g_parent);
    box.setWindowTitle(title);
    box.setText(worded(text));
    box.setIcon(QMessageBox::Question);
    // A missing or empty caption falls back to the built-in one by position: with only one caption
    // given, the discard and cancel buttons keep their built-in words.
    auto caption = [&](int i, const char* builtIn) {
        return i < captions.size() && !captions[i].isEmpty() ? captions[i] : QString::fromUtf8(builtIn);
    };
    QPushButton* save = box.addButton(caption(0, "Enregistrer"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(caption(1, "Ne pas enregistrer"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(caption(2, "Annuler"), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("save"));
    discard->setObjectName(QStringLiteral("discard"));
    cancel->setObjectName(QStringLiteral("cancel"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // These are custom buttons, so the one clicked is compared by pointer instead of using
    // exec()'s result. Anything other than save or discard counts as Cancel, the answer that loses
    // nothing.
    if (box.clickedButton() == save) return answer::Yes;
    if (box.clickedButton() == discard) return answer::No;
    return answer::Cancel;
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title, const QString& def) {
    bool ok = false;
    QString s = QInputDialog::getText(g_parent, title, prompt, QLineEdit::Normal, def, &ok);
    // The flag tells a cancelled box from an accepted empty text, which is returned as an empty
    // string and not as nullopt.
    if (!ok) return std::nullopt;
    return s;
}

QString QtDialogs::openFile(const QString& title, const QString& folder, const QString& filters) {
    QFileDialog dlg(g_parent, title, folder, filters);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().front();
}

QString QtDialogs::saveFile(const QString& title, const QString& folder, const QString& filters) {
    QFileDialog dlg(g_parent, title, folder, filters);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Allows a name that does not exist yet, whereas openFile accepts only an existing file.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().front();
}

int ScriptedDialogs::message(const QString& text, const QString& title, Buttons buttons, Icon) {
    // Recorded after the wording function, so a test compares against the text a user would see.
    shown.push_back({QStringLiteral("message"), worded(text), title, int(buttons), {}, {}});
    // A queued answer is returned as it is, without checking that the box has such a button.
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (buttons) {
    case Buttons::Ok: return answer::Ok;
    case Buttons::YesNo: return defaultAnswerYesNo;
    // askSave is not overridden in this class, so its question also arrives here, is recorded as a
    // "message" and gets this default.
    case Buttons::YesNoCancel: return defaultAnswerYesNoCancel;
    default: return answer::Cancel;
    }
}

// The proposed default text is neither recorded nor returned: an empty queue or a queued nullopt
// means cancelled.
std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title, const QString&) {
    shown.push_back({QStringLiteral("input"), prompt, title, 0, {}, {}});
    if (inputs.empty()) return std::nullopt;
    const bool given = inputs.front().has_value();
    // Copied out before pop_front, which destroys the queue's first element.
    const QString text = given ? *inputs.front() : QString();
    inputs.pop_front();
    if (!given) return std::nullopt;
    return text;
}

namespace {
// A file dialog of the given kind ("open" or "save") recorded, answered with
// the next scripted path (empty text when none is left: cancelled).
QString scriptedFile(ScriptedDialogs& d, const QString& kind, const QString& title, const QString& folder,
                     const QString& filters) {
    d.shown.push_back({kind, QString(), title, 0, filters, folder});
    if (d.files.empty()) return QString();
    QString f = d.files.front();
    d.files.pop_front();
    return f;
}
} // namespace

QString ScriptedDialogs::openFile(const QString& title, const QString& folder, const QString& filters) {
    return scriptedFile(*this, QStringLiteral("open"), title, folder, filters);
}

QString ScriptedDialogs::saveFile(const QString& title, const QString& folder, const QString& filters) {
    return scriptedFile(*this, QStringLiteral("save"), title, folder, filters);
}

int ScriptedDialogs::choose(const ChoiceRequest& request) {
    QStringList captions;
    for (const auto& i : request.items) captions << i.caption;
    // The record reuses two fields: buttons holds the number of items and filters their captions,
    // one per line.
    shown.push_back({QStringLiteral("choose"), request.text, request.title, int(request.items.size()),
                     captions.join(u'\n'), {}});
    if (choices.empty()) return request.items.empty() ? -1 : 0;
    const int c = choices.front();
    choices.pop_front();
    // The scripted choice is used up even if it does not fit: with 3 items, 0 to 2 are returned
    // and 3 or -2 become -1, as if cancelled.
    return c >= -1 && c < int(request.items.size()) ? c : -1;
}

// Inputs, file dialogs and choices are left out, so positions here do not match those in shown.
QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const auto& s : shown)
        if (s.kind == QLatin1String("message")) out << s.text;
    return out;
}

} // namespace vx

// probe: language texts and numbered messages.
#include "probe.h"

#include "core/globals.h"
#include "core/language.h"
#include "core/messages.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

namespace {

// Whole number argument (message numbers), or nullopt.
std::optional<int> wholeNumber(const QString& s) {
    // The whole trimmed text must be a decimal int: " 38 " gives 38, while "38a", an empty text or
    // an overflow gives nullopt.
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

int message(const QStringList& args, QTextStream& out) {
    if (args.size() < 3) return 2;
    const auto n = wholeNumber(args[2]);
    if (!n) return 2;
    vx::folder::setProgram(args[0]);
    // Records the box and hands it on to the probe's own scripted dialogs.
    struct Recorder : vx::ScriptedDialogs {
        // Must hold the dialogs that were installed before the recorder; otherwise each message
        // would be forwarded to the recorder itself without end.
        vx::Dialogs* next = nullptr;
        int message(const QString& text, const QString& title, vx::Buttons b, vx::Icon i) override {
            // The base call only records the box; the answer comes from the next dialogs.
            ScriptedDialogs::message(text, title, b, i);
            return next->message(text, title, b, i);
        }
    } rec;
    rec.next = &vx::dialogs();
    vx::setDialogs(&rec);
    try {
        vx::Affiche_Message(args[0], *n, args[1], args.value(3));
    } catch (...) {
        // The recorder lives on this stack frame, so it has to be uninstalled before the exception
        // leaves.
        vx::setDialogs(rec.next);
        throw;
    }
    vx::setDialogs(rec.next);
    // No recorded box means exit code 1; with several, the first is printed.
    if (rec.shown.empty()) return 1;
    vx::probe::print(out, QStringLiteral("text"), rec.shown.front().text);
    vx::probe::print(out, QStringLiteral("title"), rec.shown.front().title);
    return 0;
}

int lang(const QStringList& args, QTextStream& out) {
    if (args.size() < 4) return 2;
    vx::folder::setProgram(args[0]);
    // The file lookup below takes no arguments, so folder and language are set first.
    vx::g().Langue = args[1];
    vx::probe::print(out, QStringLiteral("file"), vx::lang::currentFile());
    vx::probe::print(out, QStringLiteral("value"), vx::Lit_Chaine_Langue(args[2], args[3]));
    return 0;
}

VX_PROBE_COMMAND("message", "DIR LANG N [TEXT]", message);
VX_PROBE_COMMAND("lang", "DIR LANG SECTION KEY", lang);

} // namespace

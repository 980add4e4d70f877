/*
 * Runs one named command per process and writes its results as key=value lines on standard output.
 * Registrar objects fill a shared map from command name to usage text and handler; main looks its
 * first argument up there, passes the remaining arguments and the output stream to the handler,
 * and returns the handler's result as the exit code. Dialogs are answered by script, and the
 * messages they recorded are printed once the handler is done.
 */
#include "probe.h"

#include "platform/dialogs.h"
#include "ui/editors/editorhost.h"
#include "platform/vxerror.h"

#include <QApplication>
#include <cstdio>
#include <map>

namespace vx::probe {

namespace {
struct Entry {
    QString usage;
    Handler handler;
};
// A function-local static is built on first use, so a Registrar constructed during static
// initialisation in another source file finds the map ready.
std::map<QString, Entry>& commands() {
    static std::map<QString, Entry> c;
    return c;
}
} // namespace

Registrar::Registrar(const char* name, const char* usage, Handler h) {
    commands()[QString::fromLatin1(name)] = {QString::fromLatin1(usage), std::move(h)};
}

void print(QTextStream& out, const QString& name, const QString& value) {
    out << name << '=' << value << '\n';
}

void essaie(QTextStream& out, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const vx::VxError& e) {
        print(out, QStringLiteral("error"), QString::number(e.number()) + u' ' + e.text());
    } catch (const std::exception& e) {
        print(out, QStringLiteral("error"), QString::fromUtf8(e.what()));
    }
}

} // namespace vx::probe

int main(int argc, char** argv) {
    // Offscreen so that models that create widgets work without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The probe never opens a window: every dialog is answered by script.
    vx::ScriptedDialogs scripted;
    vx::setDialogs(&scripted);
    vx::editors::installEditorHost();

    QTextStream out(stdout);
    QStringList args = QCoreApplication::arguments().mid(1);
    auto& cmds = vx::probe::commands();
    // Testing with count() first keeps cmds[name] below from inserting an empty entry for an
    // unknown command.
    if (args.isEmpty() || !cmds.count(args.front())) {
        QTextStream err(stderr);
        err << "usage: vorlix-probe COMMAND ARG...\n";
        for (const auto& [name, e] : cmds) err << "  " << name << ' ' << e.usage << '\n';
        return 2;
    }
    const QString name = args.takeFirst();
    int rc = 0;
    try {
        rc = cmds[name].handler(args, out);
    } catch (const std::exception& e) {
        out << "error=" << QString::fromUtf8(e.what()) << '\n';
        rc = 1;
    }
    // Messages that a routine showed, in order.
    for (const auto& s : scripted.shown)
        if (s.kind == QLatin1String("message")) out << "message=" << QString(s.text).replace(u'\n', QStringLiteral("\\n")) << '\n';
    out.flush();
    return rc;
}

// probe: the file browser's preview and deletion.
#include "probe.h"

#include "tools/browser.h"

#include "platform/dialogs.h"

#include <QFileInfo>

namespace {

using vx::probe::print;

int browsePreview(const QStringList& args, QTextStream& out) {
    if (args.size() != 1) return 2;
    const vx::tools::BrowserPreview p = vx::tools::previewFile(args[0]);
    const auto texts = p.texts();
    print(out, QStringLiteral("rows"), QString::number(p.rows.size()));
    for (int i = 0; i < 5; ++i) print(out, QStringLiteral("Text%1").arg(i + 1), texts[i]);
    const vx::PointTable t = p.table();
    for (int r = 1; r <= t.rowCount(); ++r) print(out, QStringLiteral("row%1").arg(r), t.at(r, 1) + u';' + t.at(r, 2));
    return 0;
}

// Takes its five arguments by fixed position and returns 2 on a wrong count, flag or answer before
// the folder is opened.
int browseDelete(const QStringList& args, QTextStream& out) {
    if (args.size() != 5 || args[3] != QLatin1String("--answer")) return 2;
    const QString answer = args[4].toLower();
    if (answer != QLatin1String("yes") && answer != QLatin1String("no")) return 2;
    // The question must be answered from a queue, as there is no window; with another kind of
    // dialogs the command gives up here, before a file can be deleted.
    auto* scripted = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs());
    if (!scripted) return 2;
    vx::tools::BrowserFiles files(QFileInfo(args[0]).absoluteFilePath());
    // The pattern of the clicked file's kind ("DAT" unless it is a former file).
    if (args[2].toUpper().endsWith(QLatin1String(".FUS"))) files.setPattern(QStringLiteral("FUS"));
    // The selection is set apart from the pressed file, so that SELECTED and CLICKED may differ
    // and the printed selection shows what the press did to it.
    files.select(args[1]);
    scripted->answers.push_back(answer == QLatin1String("yes") ? vx::answer::Yes : vx::answer::No);
    const QString deleted = files.rightPress(args[2]);
    // A press that asks no question leaves the answer queued; clearing it keeps it from answering
    // a later dialog.
    scripted->answers.clear();
    print(out, QStringLiteral("deleted"), deleted);
    print(out, QStringLiteral("selected"), files.selected());
    print(out, QStringLiteral("files"), files.files().join(u'|'));
    return 0;
}

VX_PROBE_COMMAND("browse-preview", "FILE", browsePreview);
VX_PROBE_COMMAND("browse-delete", "FOLDER SELECTED CLICKED --answer yes|no", browseDelete);

} // namespace

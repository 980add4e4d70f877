// probe: the profile editor on files.
#include "probe.h"

#include "tools/profileeditor.h"
#include "tools/quadro.h"

#include "core/globals.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <QFileInfo>

namespace {

using vx::probe::print;

// Drives the profile editor's model without a window: one command loads a point file and prints
// its grid, the other also deletes points, sets the spline order, applies the spline and saves
// under a new name. Both give the model its path before loading. The second needs scripted
// dialogs, whose answers are queued just before the call that asks for them.
void printRows(QTextStream& out, const vx::tools::PointEditor& e) {
    // Row 0 and column 0 are left out; an empty grid prints nothing, since the test fails at once.
    for (std::size_t i = 1; i < e.Grille.size(); ++i)
        print(out, QStringLiteral("row%1").arg(i), e.Grille[i][1] + u';' + e.Grille[i][2]);
}

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

int profileOpen(const QStringList& args, QTextStream& out) {
    if (args.size() != 1) return 2;
    vx::tools::ProfileEditorModel m(std::make_shared<vx::tools::FontAxesMetrics>());
    m.chemin = absolute(args[0]);
    if (!m.Charge_Fichier_Profil(1)) return 1;
    const vx::tools::PointEditor& e = m.editor();
    print(out, QStringLiteral("Label1"), e.Label1);
    print(out, QStringLiteral("Nb_Points"), QString::number(e.Nb_Points));
    printRows(out, e);
    print(out, QStringLiteral("modified"), m.modifie() ? QStringLiteral("1") : QStringLiteral("0"));
    return 0;
}

int splineReport(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    QList<int> deletions;
    std::optional<int> order;
    for (int i = 2; i < args.size(); ++i) {
        const bool del = args[i] == QLatin1String("--delete"), ord = args[i] == QLatin1String("--order");
        if ((!del && !ord) || i + 1 >= args.size()) return 2;
        const auto v = vx::num::system(args[++i]);
        if (!v) return 2;
        // Deletions add up in the order given, while the last --order wins. The cast drops
        // decimals: 2.9 gives 2.
        if (del) deletions << int(*v);
        else order = int(*v);
    }
    auto* scripted = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs());
    if (!scripted) return 2;
    vx::tools::ProfileEditorModel m(std::make_shared<vx::tools::FontAxesMetrics>());
    vx::tools::PointEditor& e = m.editor();
    m.chemin = absolute(args[0]);
    if (!m.Charge_Fichier_Profil(1)) return 1;
    for (int index : deletions) {
        // Indexes start at 0 and are checked against the count as it stands at this pass, after
        // the deletions before it: with 5 points, 0 to 4 are accepted.
        if (index < 0 || index >= e.Nb_Points) return 2;
        // A copy, because the press below may change the list it comes from.
        const vx::tools::Point2D p = (*e.Points_Edites)[index];
        scripted->answers.push_back(vx::answer::Yes);
        e.mousePress(vx::tools::MouseButton::Right, p.X, p.Y);
        // Drops a Yes that the press did not use, so that it cannot answer a later question.
        scripted->answers.clear();
    }
    if (order) e.setHScroll3(*order);
    e.setCheck1(true);
    e.Report();
    // The points as changed, then as saved: differing from the file, then not.
    print(out, QStringLiteral("modified"), m.modifie() ? QStringLiteral("1") : QStringLiteral("0"));
    // The output name must be queued before save, which gets no path of its own.
    scripted->files.push_back(absolute(args[1]));
    const bool saved = m.save();
    print(out, QStringLiteral("modified_after_save"), m.modifie() ? QStringLiteral("1") : QStringLiteral("0"));
    print(out, QStringLiteral("Nb_Points"), QString::number(e.Nb_Points));
    print(out, QStringLiteral("Nb_Echantillons"), QString::number(e.Nb_Echantillons));
    print(out, QStringLiteral("Ordre_Spline"), QString::number(e.Ordre_Spline));
    printRows(out, e);
    // The path is empty when the save fails, but the points above are printed either way.
    print(out, QStringLiteral("path"), saved ? m.chemin : QString());
    return saved ? 0 : 1;
}

VX_PROBE_COMMAND("profile-open", "FILE.dat", profileOpen);
VX_PROBE_COMMAND("spline-report", "FILE.dat OUT [--delete I]... [--order K]", splineReport);

} // namespace

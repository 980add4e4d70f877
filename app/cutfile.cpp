#include "cutfile.h"
#include "app/wingfields.h"

#include "core/globals.h"
#include "core/messages.h"
#include "geometry/numeric.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace vx {

namespace {

const QString kZero = QStringLiteral("0");

// Blanks (spaces) removed at both ends.
QStringView trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

// The X and Y texts of a chart's rows (columns 1 and 2).
std::vector<CellPair> chartRows(const ProfileChart& chart) {
    std::vector<CellPair> rows;
    for (int r = 1; r <= chart.rowCount(); ++r) rows.emplace_back(chart.cell(r, 1), chart.cell(r, 2));
    return rows;
}

void reportWriteFailure(const QString& path, const QString& reason) {
    dialogs().message(textfile::writeFailureText(path, reason), QStringLiteral("VORLIX"), Buttons::Ok,
                      Icon::Exclamation);
}

} // namespace

QStringList cutExportLines(const std::vector<CellPair>& root, const std::vector<CellPair>& tip) {
    const int n1 = int(root.size());
    const int n3 = int(tip.size());
    // The first line's time is measured from the root's row 4 (row 1 when
    // the root is shorter, the origin when it is empty).
    double prevX = 0, prevY = 0;
    if (n1 > 0) {
        const CellPair& start = root[n1 >= 4 ? 3 : 0];
        prevX = geometry::number(start.first);
        prevY = geometry::number(start.second);
    }
    QStringList lines;
    for (int i = 1; i < n1 || i < n3; ++i) {
        const CellPair r = i < n1 ? root[std::size_t(i - 1)] : CellPair{kZero, kZero};
        const CellPair t = i < n3 ? tip[std::size_t(i - 1)] : CellPair{kZero, kZero};
        const double x = geometry::number(r.first);
        const double y = geometry::number(r.second);
        const double time = std::sqrt((x - prevX) * (x - prevX) + (y - prevY) * (y - prevY)) / 2.4;
        lines << QStringLiteral("T:") + num::fixed(time, 2) + QStringLiteral(" XG:") + r.first +
                     QStringLiteral(" YG:") + r.second + QStringLiteral(" XD:") + t.first +
                     QStringLiteral(" YD:") + t.second + u' ';
        prevX = x;
        prevY = y;
    }
    return lines;
}

QString cutExportName(const QString& rootName) {
    const QString base = QFileInfo(rootName.trimmed()).completeBaseName();
    if (base.isEmpty()) return QString();
    return base + QStringLiteral(".CUT");
}

CutSplit splitCutLines(const QStringList& lines) {
    CutSplit s;
    for (const QString& line : lines) {
        if (trimBlanks(line).size() >= 100) {
            s.tooLong = true;
            break;
        }
        if (line.contains(QStringLiteral("Hw"))) continue;
        const qsizetype xg = line.indexOf(QStringLiteral("XG"));
        const qsizetype yg = line.indexOf(QStringLiteral("YG"));
        const qsizetype xd = line.indexOf(QStringLiteral("XD"));
        const qsizetype yd = line.indexOf(QStringLiteral("YD"));
        // Each text starts three characters after its tag ("XG:") and must
        // not run backwards: the tags stand in this order, each after the
        // colon of the one before.
        if (xg < 0 || yg < xg + 3 || xd < yg + 3 || yd < xd + 3) continue;
        const QString rootX = line.mid(xg + 3, yg - xg - 3);
        const QString rootY = line.mid(yg + 3, xd - yg - 3);
        const QString tipX = line.mid(xd + 3, yd - xd - 3);
        const QString tipY = line.mid(yd + 3);
        s.root << rootX + u' ' + rootY;
        s.tip << tipX + u' ' + tipY;
    }
    return s;
}

CutProfilePaths cutProfilePaths(const QString& cutPath) {
    const QFileInfo fi(cutPath);
    const QString base = QDir(fi.path()).filePath(fi.completeBaseName().toUpper());
    return {QDir::toNativeSeparators(base + QStringLiteral("e.dat")),
            QDir::toNativeSeparators(base + QStringLiteral("s.dat"))};
}

QString Export_CUT(const QString& rootName) {
    const QString name = cutExportName(rootName);
    if (name.isEmpty()) return QString();
    const QString out = QDir::toNativeSeparators(QDir(folder::current()).filePath(name));
    return exportCutTo(out) ? out : QString();
}

bool exportCutTo(const QString& outPath) {
    if (!rootChart().isVisible() || !tipChart().isVisible()) return false;
    QStringList lines;
    try {
        lines = cutExportLines(chartRows(rootChart()), chartRows(tipChart()));
    } catch (const VxError& e) {
        dialogs().message(e.text(), QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    QString reason;
    if (!textfile::writeAtomic(outPath, textfile::joinCrLf(lines), &reason)) {
        reportWriteFailure(outPath, reason);
        return false;
    }
    // The message names the file with its folder: where it was written.
    Affiche_Message(2, outPath);
    return true;
}

bool Import_CUT(QString& path) {
    const QString file = path;
    path = path.toUpper();
    QString reason;
    const auto bytes = textfile::readBytes(file, &reason);
    if (!bytes) {
        dialogs().message(textfile::readFailureText(file, reason), QStringLiteral("VORLIX"), Buttons::Ok,
                          Icon::Exclamation);
        return false;
    }
    // A file cut off in the middle of a line (a copy or a transfer that
    // stopped) would give half a profile: its last line, without its end, is
    // reported and nothing is imported.
    if (!bytes->isEmpty() && !bytes->endsWith('\n') && !bytes->endsWith('\r')) {
        dialogs().message(Texte_Message(QStringLiteral("CUT_Ligne_Incomplete"), u'\n' + file,
                                        QStringLiteral("La dernière ligne du fichier CUT n'a pas de fin (fichier coupé ?) : "
                                                       "importation arrêtée**")),
                          QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    const QStringList lines = textfile::splitLines(textfile::decode(*bytes));
    // The whole file is read and checked before anything is written: a file
    // that fails leaves both profile files as they were.
    const CutSplit split = splitCutLines(lines);
    if (split.tooLong) {
        Affiche_Message(3);
        return false;
    }
    const CutProfilePaths out = cutProfilePaths(file);
    if (QFileInfo::exists(out.root) || QFileInfo::exists(out.tip)) {
        if (askFor(3) != answer::Yes) return false;
    }
    QString failed;
    if (!textfile::writeAtomicAll({{out.root, textfile::joinCrLf(split.root).toUtf8()},
                                   {out.tip, textfile::joinCrLf(split.tip).toUtf8()}},
                                  &failed, &reason)) {
        reportWriteFailure(failed, reason);
        return false;
    }
    g().Fichier_Emplanture = out.root;
    vx::Charge_Profil(1, rootChart());
    g().Fichier_Saumon = out.tip;
    vx::Charge_Profil(2, tipChart());
    return true;
}

} // namespace vx

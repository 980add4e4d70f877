/*
 * Lists the files of one folder that end in the chosen extension and keeps a selected one with its
 * preview. Text lines go through the main window's profile reader into rows, a point count and
 * extents. BrowserFiles owns the list, the selection and the preview. A change of folder or
 * pattern goes through refresh(), which drops a selection that has left the list, and select()
 * takes only names of that list, so the list must be up to date before a selection is made.
 */
#include "tools/browser.h"

#include "tools/numformat.h"
#include "tools/toolreports.h"

#include "core/language.h"

#include "geometry/profiles.h"

#include "platform/numbers.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::tools {

std::array<QString, 5> BrowserPreview::texts() const {
    return {QString::number(count), fmt7(maxX), fmt7(minX), fmt7(maxY), fmt7(minY)};
}

PointTable BrowserPreview::table() const {
    PointTable t(int(rows.size()), 2);
    for (int i = 0; i < int(rows.size()); ++i) {
        t.setNumber(i + 1, 1, rows[i].X);
        t.setNumber(i + 1, 2, rows[i].Y);
    }
    return t;
}

BrowserPreview previewLines(const QStringList& lines) {
    BrowserPreview p;
    // The lines as the main window reads them; a file it refuses (a number
    // beyond the range of a double included) shows nothing.
    try {
        // The reader turns the lines down as a whole by throwing, so the half-filled p is given up
        // in the catch below.
        const geometry::DatReading r = geometry::readDat(lines);
        for (int i = 1; i <= r.points.rowCount(); ++i) {
            const double x = r.points.number(i, 1), y = r.points.number(i, 2);
            ++p.count;
            p.rows.push_back({x, y});
            // The extents start from 0, so X values from 0.2 to 1 show Max X 1 and Min X 0.
            if (x > p.maxX) p.maxX = round7(x);
            if (x < p.minX) p.minX = round7(x);
            if (y > p.maxY) p.maxY = round7(y);
            if (y < p.minY) p.minY = round7(y);
        }
    } catch (const VxError& e) {
        BrowserPreview refuse;
        // Only a format refusal brings its text; another error gives the same empty preview as an
        // unreadable file.
        if (e.number() == geometry::kErrorInvalidFormat) refuse.refus = e.text();
        return refuse;
    }
    return p;
}

BrowserPreview previewFile(const QString& path) {
    const auto lines = textfile::readLines(path);
    if (!lines) return {};
    return previewLines(*lines);
}

BrowserFiles::BrowserFiles(QString folder) : folder_(std::move(folder)) { refresh(); }

void BrowserFiles::setFolder(const QString& folder) {
    folder_ = folder;
    refresh();
}

void BrowserFiles::setPattern(const QString& extension) {
    extension_ = extension;
    refresh();
}

void BrowserFiles::refresh() {
    files_.clear();
    if (folder_.isEmpty()) return;
    const QDir dir(folder_);
    const QString suffix = u'.' + extension_.toUpper();
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (name.toUpper().endsWith(suffix)) files_ << name;
    // A selection still listed is kept along with its preview, which is not read again here.
    if (!files_.contains(selected_)) {
        selected_.clear();
        preview_ = {};
    }
}

QString BrowserFiles::fullPath(const QString& name) const { return QDir(folder_).filePath(name); }

void BrowserFiles::select(const QString& name) {
    if (!files_.contains(name)) return;
    selected_ = name;
    preview_ = previewFile(fullPath(name));
}

QString BrowserFiles::rightPress(const QString& clicked) {
    if (!files_.contains(clicked)) return QString();
    select(clicked);
    const QString question = Lit_Chaine_Langue(QStringLiteral("AskFor"), QStringLiteral("2"));
    const QString titre =
        Texte_Langue(QStringLiteral("BROWSER"), QStringLiteral("Attention"), QStringLiteral("ATTENTION"));
    if (!reports().ask(question + u'\n' + clicked, titre)) return QString();
    const QString path = fullPath(clicked);
    if (!QFile::remove(path)) {
        const QString echec = Texte_Langue(QStringLiteral("BROWSER"), QStringLiteral("Err_Suppression"),
                                           QStringLiteral("Suppression impossible :"));
        reports().warn(echec + u'\n' + path, QStringLiteral("VORLIX"));
        return QString();
    }
    // The list is read again before the next selection: select() would otherwise accept the name
    // just deleted. An empty list leaves nothing selected.
    refresh();
    selected_.clear();
    preview_ = {};
    if (!files_.isEmpty()) select(files_.front());
    return clicked;
}

} // namespace vx::tools

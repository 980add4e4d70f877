#include "tools/browser.h"

#include "tools/numformat.h"

#include "core/language.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::tools {

bool isPreviewDataLine(const QString& t) {
    if (!t.contains(u',') && !t.contains(u'.')) return false;
    for (QChar c : t)
        if (c >= u'A' && c <= u'P') return false;
    return true;
}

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
    QChar sep;   // none until a data line holds one
    double x = 0, y = 0;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (!isPreviewDataLine(t)) continue;
        if (t.contains(u' ')) sep = u' ';
        else if (t.contains(u'\t')) sep = u'\t';
        else if (t.contains(u';')) sep = u';';
        const int at = sep.isNull() ? -1 : t.indexOf(sep);
        const QString xt = at < 0 ? t : t.left(at);
        const QString yt = at < 0 ? QString() : t.mid(at + 1);
        if (t.contains(u',')) {
            // The system notation; a text that is no number keeps the value before.
            if (const auto v = num::system(xt)) x = *v;
            if (const auto v = num::system(yt)) y = *v;
        } else {
            x = num::leading(xt);
            y = num::leading(yt);
        }
        ++p.count;
        p.rows.push_back({x, y});
        if (x > p.maxX) p.maxX = round7(x);
        if (x < p.minX) p.minX = round7(x);
        if (y > p.maxY) p.maxY = round7(y);
        if (y < p.minY) p.minY = round7(y);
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
    if (dialogs().message(question + u'\n' + clicked, titre, Buttons::YesNo, Icon::Question) != answer::Yes)
        return QString();
    const QString path = fullPath(clicked);
    if (!QFile::remove(path)) {
        const QString echec = Texte_Langue(QStringLiteral("BROWSER"), QStringLiteral("Err_Suppression"),
                                           QStringLiteral("Suppression impossible :"));
        dialogs().message(echec + u'\n' + path, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
        return QString();
    }
    refresh();
    selected_.clear();
    preview_ = {};
    if (!files_.isEmpty()) select(files_.front());
    return clicked;
}

} // namespace vx::tools

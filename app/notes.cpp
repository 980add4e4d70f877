/*
 * Works out where a project's notes document lives, builds its opening summary and writes it as
 * OpenDocument text. The summary and the writer are tied by line position: the writer picks
 * headings, centring and pictures by line number, and a trailing "\r" on a line asks it for an
 * empty paragraph. The document is composed with one cursor moving forward, then saved through a
 * buffer.
 */
#include "app/notes.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/numbers.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrameFormat>
#include <QTextImageFormat>
#include <QTextTable>
#include <QDir>
#include <QUrl>

namespace vx {

QString Chemin_Document_Projet(const QString& projet, const QString& programFolder) {
    const QString p = projet.trimmed();
    if (p.isEmpty()) return QString();
    const QFileInfo fi(p);
    // A path without a base name, such as "aile/" or ".cvb", gives no document.
    if (fi.completeBaseName().isEmpty()) return QString();
    // Either kind of slash makes the name a path; only a name with neither goes to the program
    // folder.
    const bool bare = !p.contains(u'/') && !p.contains(u'\\');
    const QString folder = bare ? programFolder.trimmed() : fi.path();
    return QDir(folder).filePath(fi.completeBaseName() + QStringLiteral(".odt"));
}

QString Coupe_Apres(const QString& path, const QString& ext) {
    // The extension is found in any case (the program itself saves ".cvb");
    // the path shown keeps its own letters.
    const qsizetype at = path.toUpper().indexOf(ext.toUpper());
    // For "aile1.cvb" and ".CVB" the place found is 5, so the first 5 + 4 = 9 characters are kept.
    if (at < 0) return path;
    return path.left(at + ext.size());
}

QStringList Resume_Projet() {
    const Globals& G = g();
    FormModel& m = form(QStringLiteral("Main"));
    const Config_Machine& c = config();
    auto t = [&](const char* name) { return m[QLatin1String(name)].text(); };
    const QString cr = QStringLiteral("\r");
    const QString mm = QStringLiteral(" m/m");
    const QString deg = QStringLiteral(" °");
    return {
        QStringLiteral("PROJET : ") + Coupe_Apres(G.Projet_Courant, QStringLiteral(".CVB")),
        QString(),
        QString(),
        QStringLiteral("EMPLANTURE") + cr,
        QStringLiteral("Profil    : ") + Coupe_Apres(G.Fichier_Emplanture, QStringLiteral(".DAT")),
        QStringLiteral("Corde     : ") + t("Text2") + mm + cr,
        QStringLiteral("Epaisseur : ") + t("Text1") + mm + cr,
        QStringLiteral("Peau      : ") + t("Text22") + mm + cr,
        QString(),
        QStringLiteral("SAUMON"),
        QStringLiteral("Profil    : ") + Coupe_Apres(G.Fichier_Saumon, QStringLiteral(".DAT")),
        QStringLiteral("Corde     : ") + t("Text3") + mm,
        QStringLiteral("Epaisseur : ") + t("Text4") + mm,
        QStringLiteral("Peau      : ") + t("Text28") + mm + cr,
        QStringLiteral("Vrillage  : ") + t("Text15") + deg,
        QString(),
        QStringLiteral("Panneau : ") + t("Text17") + mm,
        QStringLiteral("Flèche  : ") + t("zFleche") + deg,
        QStringLiteral("Dièdre  : ") + t("Text27") + deg,
        QString(),
        QStringLiteral("TABLE : "),
        QStringLiteral("Table actuelle   : ") + Coupe_Apres(c.Table_Courante, QStringLiteral(".TAB")),
        QStringLiteral("Largeur          : ") + num::general(c.Machine_Largeur) + mm,
        QStringLiteral("Longueur         : ") + num::general(c.Machine_Longueur) + mm,
        QStringLiteral("Hauteur Potences : ") + num::general(c.Machine_Hauteur) + mm,
        QStringLiteral("Type carte       : ") + c.Carte,
        QStringLiteral("Pin Moteur       : ") + QString::number(c.Pin_Moteur),
        QStringLiteral("Pin Timer        : ") + QString::number(c.Pin_Timer),
        QStringLiteral("Pin Chauffe      : ") + QString::number(c.Pin_Chauffe),
        QString(),
        QString(),
        QStringLiteral("COMMENTAIRES"),
    };
}

bool Ecrit_Document_Projet(const QString& path, const QStringList& lines, const QImage& root, const QImage& tip) {
    QTextDocument doc;
    QTextCursor cur(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("DejaVu Sans")});
    plain.setFontPointSize(11);
    QTextCharFormat title = plain;
    title.setFontFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    title.setFontPointSize(14);
    title.setFontWeight(QFont::Bold);
    // Line numbers counted from 1, compared with n and not with the index i.
    const int headings[] = {1, 4, 10, 21, 32};
    auto picture = [&](const QImage& img, const QString& name) {
        if (img.isNull()) return;
        // The image is registered under its name first, because the inserted image format refers
        // to it by that name alone. The name is a key inside this document, not a place on disk.
        doc.addResource(QTextDocument::ImageResource, QUrl(name), img);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(img.width() * 0.6);
        f.setHeight(img.height() * 0.6);
        cur.insertImage(f, QTextFrameFormat::FloatRight);
    };
    for (int i = 0; i < lines.size(); ++i) {
        const int n = i + 1;
        QString text = lines[i];
        const bool extra = text.endsWith(u'\r');
        // The mark is taken off before the text is inserted and becomes an empty block after it.
        if (extra) text.chop(1);
        QTextBlockFormat block;
        if (n == 1 || n == 32) block.setAlignment(Qt::AlignHCenter);
        // A new document already holds one block. The first line reuses it, since inserting
        // another would leave an empty paragraph on top.
        if (i == 0) cur.setBlockFormat(block);
        else cur.insertBlock(block);
        const bool heading = std::find(std::begin(headings), std::end(headings), n) != std::end(headings);
        if (n == 1) {
            // A thin border around the title: a one-cell table.
            QTextTableFormat border;
            border.setBorder(0.5);
            border.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            border.setCellPadding(4);
            border.setAlignment(Qt::AlignHCenter);
            QTextTable* table = cur.insertTable(1, 1, border);
            QTextCursor in = table->cellAt(0, 0).firstCursorPosition();
            in.setBlockFormat(block);
            in.insertText(text, title);
            cur = table->lastCursorPosition();
            // Steps out of the table to the block that follows it; otherwise the remaining lines
            // would go inside the bordered cell.
            cur.movePosition(QTextCursor::NextBlock);
            continue;
        }
        // The picture is anchored in the heading's paragraph, before its text, and floats right so
        // that the section's lines run beside it.
        if (n == 4) picture(root, QStringLiteral("vorlix://root"));
        if (n == 10) picture(tip, QStringLiteral("vorlix://tip"));
        cur.insertText(text, heading ? title : plain);
        if (extra) cur.insertBlock();
    }
    // The whole document is made in memory, then saved at once: a failure
    // leaves nothing behind.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    // A failed conversion returns before the target path is touched.
    if (!writer.write(&doc)) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(buffer.data()) != buffer.data().size()) {
        file.cancelWriting();
        return false;
    }
    // QSaveFile writes to a temporary file and puts it at the path only here, so an earlier
    // document survives any failure up to this point.
    return file.commit();
}

} // namespace vx

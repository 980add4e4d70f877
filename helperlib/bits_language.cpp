// Language-file access, the yes/no question and the escapes of language texts.
#include "helperlib/bits.h"
#include "helperlib/bits_convert.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

namespace {

constexpr int kBuffer = 128;   // language values are used up to 127 characters

// The library's own name without extension: the default section and file.
QString libraryName() { return QStringLiteral("VORLIX"); }

// A path whose file name (and the folder just above it) may be spelt in other
// capitals than on disk: the existing entries are used, compared without case.
QString findPathNoCase(const QString& path) {
    const QString p = folder::fromStored(path);
    if (p.isEmpty() || QFileInfo::exists(p)) return p;
    const QFileInfo fi(p);
    QString dir = fi.path();
    if (!QFileInfo::exists(dir)) {
        const QFileInfo di(dir);
        dir = folder::findNoCase(di.path(), di.fileName());
    }
    return folder::findNoCase(dir, fi.fileName());
}

} // namespace

QString Bits::INIProfileRead(QString& strNomCle, QString& strDonneeDefault, QString& strKey, QString& strFile) {
    QString value;
    try {
        const QString file = strFile.isEmpty()
            ? folder::inProgram(libraryName() + QStringLiteral(".lng"))
            : findPathNoCase(strFile);
        const QString section = strKey.isEmpty() ? libraryName() : strKey;
        value = ini::readShared(file, section, strNomCle, strDonneeDefault, kBuffer);
    } catch (const std::exception& e) {
        dialogs().message(QStringLiteral("ERREUR INIProfileRead ") + QString::fromUtf8(e.what()), QStringLiteral("VORLIX"), Buttons::Ok);
    }
    // Nothing read (missing file or key, empty value): the caller's default.
    return value.isEmpty() ? strDonneeDefault : value;
}

QVariant Bits::askfor(std::int16_t& lMode, QVariant& Language) {
    const double index = num::leading(bitsconv::toText(Language));
    QString name;
    if (index == 0) name = QStringLiteral("FRANCAIS.LNG");
    else if (index == 1) name = QStringLiteral("ANGLAIS.LNG");
    else if (index == 2) name = QStringLiteral("ESPAGNOL.LNG");

    QString text = QStringLiteral("0");
    QString titre = QStringLiteral("ATTENTION");
    if (!name.isEmpty()) {
        const QString file = folder::findNoCase(folder::langFolder(), name);
        text = ini::readShared(file, u"AskFor", num::general(double(lMode)), QStringLiteral("0"), kBuffer);
        // The question's title in the same language.
        titre = ini::readShared(file, u"AskFor", QStringLiteral("Titre"), titre, kBuffer);
    }
    // Escape or the window's close button answer No.
    const int a = dialogs().message(text, titre, Buttons::YesNo, Icon::None);
    return QVariant(a == answer::Yes ? answer::Yes : answer::No);
}

QString Bits::StringUnEscape(QString& strMsg) {
    QString s = strMsg;
    s.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    s.replace(QStringLiteral("\\f"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return s;
}

QString Bits::StringEscape(QString& strMsg) {
    QString s = strMsg;
    s.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    s.replace(QStringLiteral("\r"), QStringLiteral("\\r"));
    s.replace(QStringLiteral("\n"), QStringLiteral("\\f"));
    return s;
}

} // namespace vx

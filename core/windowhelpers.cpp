#include "windowhelpers.h"

#include "core/language.h"

#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/progfolder.h"
#include "platform/textbox.h"
#include "platform/vxerror.h"

#include <QFileInfo>
#include <QLocale>

namespace vx {

// "All Files" is "*": on Linux "*.*" would hide files without an extension.
namespace {
// A filter's description from the section "Dialogues" of the current
// language file; the designed English text when the file has none.
QString descriptionFiltre(const QString& key, const QString& designed) {
    const QString v = Lit_Chaine_Langue(QStringLiteral("Dialogues"), key);
    return v.isEmpty() || v == QLatin1String("0") ? designed : v;
}
} // namespace

QString filtresDialogue(const QString& pattern) {
    return descriptionFiltre(QStringLiteral("Fichiers_Texte"), QStringLiteral("Text Files")) + QStringLiteral(" (") +
           pattern + QStringLiteral(");;") +
           descriptionFiltre(QStringLiteral("Tous_Fichiers"), QStringLiteral("All Files")) + QStringLiteral(" (*)");
}

QString Dialogue_Fichier(const QString& pattern, const QString& title, int mode, QWidget* owner) {
    QWidget* previous = dialogParent();
    if (owner) setDialogParent(owner);
    // The folder of the last accepted dialog (at first the program folder).
    const QString start = folder::current();
    QString chosen;
    try {
        chosen = mode == 0 ? dialogs().openFile(title, start, filtresDialogue(pattern))
                           : dialogs().saveFile(title, start, filtresDialogue(pattern));
    } catch (...) {
        if (owner) setDialogParent(previous);
        throw;
    }
    if (owner) setDialogParent(previous);
    if (chosen.isEmpty()) return QString();
    if (QFileInfo(chosen).isRelative()) chosen = QFileInfo(start + u'/' + folder::fromStored(chosen)).absoluteFilePath();
    folder::setCurrent(QFileInfo(chosen).absolutePath());
    return chosen;
}

QString Nom_Fichier(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return cut < 0 ? path : path.mid(cut + 1);
}

int Pourcentage(int position, int maximum) {
    if (maximum == 0) throw VxError(err::DivisionByZero, QStringLiteral("Division by zero"));
    std::int64_t n = std::int64_t(position) * 100, d = maximum;
    if (d < 0) { n = -n; d = -d; }
    std::int64_t q = n / d;
    if (n % d != 0 && n < 0) --q;   // downwards, also below zero
    return int(q);
}

namespace {
// The first character of a format that is not a letter or a quote.
QString separatorIn(const QString& format, const QString& fallback) {
    for (QChar c : format)
        if (!c.isLetterOrNumber() && c != u'\'' && !c.isSpace()) return QString(c);
    return fallback;
}
} // namespace

void Get_Separateurs(QString& decimal, QString& thousands, QString& date, QString& time) {
    const QLocale loc = QLocale::system();
    decimal = QStringLiteral(",");
    const QString group = loc.groupSeparator();
    thousands = group.isEmpty() ? QStringLiteral(" ") : group.left(1);
    date = separatorIn(loc.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    time = separatorIn(loc.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

std::int16_t Filtre_Touche_Numerique(std::int16_t key, bool allowMinus) {
    const TextBoxRef* box = activeTextBox();
    if (!box) throw VxError(err::NotAvailable, QStringLiteral("Object doesn't support this property or method"));
    QString dec, thousands, date, time;
    Get_Separateurs(dec, thousands, date, time);
    return keys::numericKeyFilter(key, *box, allowMinus, dec.at(0));
}

} // namespace vx

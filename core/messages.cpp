#include "messages.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"

#include <cmath>

namespace vx {

namespace {

const QString kTitle = QStringLiteral("VORLIX");

QString readMessage(const QString& file, const QString& key) {
    if (file.isEmpty()) return QStringLiteral("0");
    return ini::readShared(file, QStringLiteral("Messages"), key, QStringLiteral("0"), ini::kDefaultSize);
}

} // namespace

QString Texte_Message(const QString& folder, int n, const QString& langue, const QString& insert) {
    QString text = readMessage(lang::filePath(folder, langue), QString::number(n));
    const qsizetype at = text.indexOf(QStringLiteral("**"));
    if (at >= 0) text = text.left(at) + u' ' + insert + text.mid(at + 2);
    return text;
}

QString Texte_Message(const QString& key, const QString& insert, const QString& builtIn) {
    const QString file = lang::currentFile();
    QString text = file.isEmpty() ? QString() : ini::readShared(file, QStringLiteral("Messages"), key, QString(), ini::kDefaultSize * 4);
    if (text.isEmpty()) text = builtIn;
    const qsizetype at = text.indexOf(QStringLiteral("**"));
    if (at >= 0) text = text.left(at) + u' ' + insert + text.mid(at + 2);
    return text;
}

QString Texte_Erreur_Champ(int number, const QString& text, const QString& fieldCaption, const QString& value) {
    QString champ = fieldCaption.trimmed();
    champ.remove(u'&');
    if (!value.isNull()) champ += QStringLiteral(" \"") + value + u'"';
    return Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Erreur_Numero"), QStringLiteral("Erreur %1 : %2"),
                        {QString::number(number), Mots_Utilisateur(text)}) +
           u'\n' + Texte_Message(QStringLiteral("Champ_Erreur"), champ, QStringLiteral("Champ :**"));
}

namespace {
std::function<void(bool, SaveChoice)>& saveQuestionObserver() {
    static std::function<void(bool, SaveChoice)> o;
    return o;
}

// The run-time library's own words for an error, as its text names them, and
// the key of the user's words in the section "Messages" of the language file.
struct MotsErreur {
    const char* outil;
    const char* cle;
};
constexpr MotsErreur kMotsErreur[] = {
    {"Subscript out of range", "Erreur_Hors_Limites"},
    {"Type mismatch", "Erreur_Pas_Un_Nombre"},
    {"File not found", "Erreur_Fichier_Absent"},
    {"Path/File access error", "Erreur_Acces_Fichier"},
    {"Invalid property value", "Erreur_Valeur_Refusee"},
};

// The file failures of the lowest layer are worded in the user's language,
// and so are the run-time library's error words in every message shown.
[[maybe_unused]] const bool kFailureWording = [] {
    setMessageWording([](const QString& text) { return Mots_Utilisateur(text); });
    textfile::setFailureWording([](textfile::Failure kind) {
        const char* cle = "Lecture_Impossible";
        switch (kind) {
        case textfile::Failure::Write: cle = "Enregistrement_Impossible"; break;
        case textfile::Failure::Read: cle = "Lecture_Impossible"; break;
        case textfile::Failure::NotText: cle = "Pas_Du_Texte"; break;
        case textfile::Failure::LineBreak: cle = "Saut_De_Ligne"; break;
        }
        return Texte_Message(QString::fromLatin1(cle), QString(), QString());
    });
    return true;
}();
} // namespace

QString Mots_Utilisateur(const QString& text) {
    QString out = text;
    for (const MotsErreur& m : kMotsErreur) {
        const QString outil = QString::fromLatin1(m.outil);
        if (!out.contains(outil)) continue;
        // Kept as they are when the language file has no words for them.
        const QString mots = Texte_Message(QString::fromLatin1(m.cle), QString(), QString());
        if (!mots.isEmpty()) out.replace(outil, mots);
    }
    return out;
}

void setSaveQuestionObserver(std::function<void(bool, SaveChoice)> observer) {
    saveQuestionObserver() = std::move(observer);
}

bool Confirme_Abandon(bool modified, const QString& document, const std::function<bool()>& save) {
    auto tell = [&](SaveChoice c) {
        if (saveQuestionObserver()) saveQuestionObserver()(modified, c);
    };
    if (!modified) {
        tell(SaveChoice::None);
        return true;
    }
    const QString text =
        Texte_Message(QStringLiteral("Question_Enregistrer"), document, QStringLiteral("Enregistrer les modifications de** ?"));
    const QStringList captions = {
        Texte_Message(QStringLiteral("Bouton_Enregistrer"), QString(), QStringLiteral("&Enregistrer")),
        Texte_Message(QStringLiteral("Bouton_Ne_Pas_Enregistrer"), QString(), QStringLiteral("&Ne pas enregistrer")),
        Texte_Message(QStringLiteral("Bouton_Annuler"), QString(), QStringLiteral("Annuler")),
    };
    const int a = dialogs().askSave(text, kTitle, captions);
    if (a == answer::Yes) {
        tell(SaveChoice::Save);
        return save && save();
    }
    if (a == answer::No) {
        tell(SaveChoice::Discard);
        return true;
    }
    tell(SaveChoice::Cancel);
    return false;
}

namespace {
std::function<void(int)>& messageObserver() {
    static std::function<void(int)> o;
    return o;
}
} // namespace

void setMessageObserver(std::function<void(int n)> observer) { messageObserver() = std::move(observer); }

void Affiche_Message(const QString& folder, int n, const QString& langue, const QString& insert) {
    if (messageObserver()) messageObserver()(n);
    dialogs().message(Texte_Message(folder, n, langue, insert), kTitle, Buttons::Ok, Icon::Information);
}

QString texteNonNombre(const QString& formName, const QString& field, const QString& text) {
    return QStringLiteral("Type mismatch: ") +
           Texte_Message(folder::program(), 60, g().Langue,
                         formName + u'.' + field + QStringLiteral(" « ") + text + QStringLiteral(" »"));
}

void Affiche_Message(int n, const QString& insert) { Affiche_Message(folder::program(), n, g().Langue, insert); }

QString Texte_Message_Bloc(const QString& n, double a, double b) {
    const QString value = readMessage(lang::currentFile(), n.trimmed() + QStringLiteral("BL"));
    const qsizetype at = value.indexOf(QStringLiteral("**"));
    QString text = at >= 0 ? value.left(at) : value;
    if (value.contains(QStringLiteral("pp")) && std::floor(a) != std::floor(b))
        text += u' ' + num::general(num::roundHalfEven(std::fabs(b - a)));
    if (value.contains(QStringLiteral("(mm)"))) text += QStringLiteral(" mm");
    return text;
}

void Message_Bloc(const QString& n, double a, double b) {
    FormModel& bloc = form(QStringLiteral("BLOC"));
    const bool idle = bloc.value(QStringLiteral("Tag")).toString() == QLatin1String("0");
    const auto code = num::system(bloc[QStringLiteral("T_Perreur")].text());
    const bool fitError = code && *code == 99;
    if (!idle && !fitError) return;
    const QString text = Texte_Message_Bloc(n, a, b);
    if (text.isEmpty()) return;
    dialogs().message(text, kTitle, Buttons::Ok, Icon::None);
}

void Message_Bloc(int n, double a, double b) { Message_Bloc(QString::number(n), a, b); }

QString titreQuestion() {
    return Texte_Langue(QStringLiteral("AskFor"), QStringLiteral("Titre"), QStringLiteral("ATTENTION"));
}

int askFor(std::int16_t n) {
    if (IBits* b = g().Lib_Bits) {
        QVariant langue = g().Langue;
        return b->askfor(n, langue).toInt();
    }
    const QString text = Lit_Chaine_Langue(QStringLiteral("AskFor"), QString::number(n));
    return dialogs().message(text, titreQuestion(), Buttons::YesNo, Icon::None) == answer::Yes
               ? answer::Yes
               : answer::No;
}

} // namespace vx

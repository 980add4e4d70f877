// The three language files shipped with the program.
#include "core/language.h"
#include "core/messages.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList kFiles = {QStringLiteral("FRANCAIS.LNG"), QStringLiteral("ANGLAIS.LNG"), QStringLiteral("ESPAGNOL.LNG")};

QString langDir() { return QString::fromUtf8(VX_SOURCE_LANG_DIR); }
QString pathOf(const QString& name) { return langDir() + u'/' + name; }

// Lower-cased "section/key" names of a file, sorted.
QStringList keysOf(const vx::ini::IniFile& f) {
    QStringList keys;
    for (const QString& s : f.sectionNames())
        for (const QString& k : f.keyNames(s)) keys << s.trimmed().toLower() + u'/' + k.trimmed().toLower();
    keys.sort();
    return keys;
}

TEST(LanguageFiles, SameSectionsAndKeysInAllThree) {
    const vx::ini::IniFile fr(pathOf(kFiles[0]));
    ASSERT_TRUE(fr.existed());
    QStringList frKeys = keysOf(fr);
    EXPECT_EQ(frKeys.removeDuplicates(), 0);   // a repeated key would hide its second value
    for (const QString& name : kFiles.mid(1)) {
        const vx::ini::IniFile other(pathOf(name));
        ASSERT_TRUE(other.existed()) << name.toStdString();
        const QStringList keys = keysOf(other);
        for (const QString& k : frKeys) EXPECT_TRUE(keys.contains(k)) << name.toStdString() << " lacks " << k.toStdString();
        for (const QString& k : keys) EXPECT_TRUE(frKeys.contains(k)) << name.toStdString() << " has extra " << k.toStdString();
    }
}

TEST(LanguageFiles, Utf8WithCrLfAndValuesWithinTheBuffer) {
    static const QRegularExpression dataText(QStringLiteral("_Text(_\\d+)?$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : kFiles) {
        QFile f(pathOf(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        EXPECT_FALSE(utf8.hasError()) << name.toStdString();
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << name.toStdString();
        const vx::ini::IniFile ini(pathOf(name));
        for (const QString& s : ini.sectionNames())
            for (const QString& k : ini.keyNames(s)) {
                const QString v = *ini.find(s, k);
                EXPECT_LE(v.size(), 127) << name.toStdString() << ' ' << k.toStdString();
                // a translation must never overwrite what the user typed
                EXPECT_FALSE(dataText.match(k).hasMatch()) << name.toStdString() << ' ' << k.toStdString();
            }
    }
}

TEST(LanguageFiles, EveryNumberQuestionActionAndExtraKeyIsThere) {
    const QStringList messages = {"1", "2", "3", "4", "5", "7", "8", "9", "10", "12", "15", "16", "18", "20", "21",
                                  "25", "26", "29", "30", "31", "32", "36", "38"};
    const QStringList withInsert = {"2", "4", "5", "20", "21", "26", "30"};
    for (const QString& name : kFiles) {
        const vx::ini::IniFile ini(pathOf(name));
        const std::string n = name.toStdString();
        for (const QString& m : messages) {
            const auto v = ini.find(u"Messages", m);
            ASSERT_TRUE(v.has_value()) << n << " message " << m.toStdString();
            EXPECT_FALSE(v->trimmed().isEmpty());
            EXPECT_EQ(v->contains(QStringLiteral("**")), withInsert.contains(m)) << n << " message " << m.toStdString();
        }
        for (const QString& bl : {QStringLiteral("2BL"), QStringLiteral("200BL")}) {
            const auto v = ini.find(u"Messages", bl);
            ASSERT_TRUE(v.has_value()) << n;
            // the shown text stands before "**"; no distance is passed, so no "pp" flag
            EXPECT_TRUE(v->endsWith(QStringLiteral("**"))) << n;
            EXPECT_FALSE(v->contains(QStringLiteral("pp"))) << n;
        }
        for (const QString& q : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")})
            EXPECT_TRUE(ini.find(u"AskFor", q).has_value()) << n << " question " << q.toStdString();
        for (int a = 1; a <= 12; ++a) EXPECT_TRUE(ini.find(u"SAP", QString::number(a)).has_value()) << n << " action " << a;
        for (const QString& k : {QStringLiteral("TB1"), QStringLiteral("TB10"), QStringLiteral("TB2"), QStringLiteral("TB20"),
                                QStringLiteral("TB3"), QStringLiteral("TB30")})
            EXPECT_TRUE(ini.find(u"Main", k).has_value()) << n << ' ' << k.toStdString();
        for (const QString& k : {QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3"), QStringLiteral("C1"), QStringLiteral("C2")})
            EXPECT_TRUE(ini.find(u"BLOC", k).has_value()) << n << ' ' << k.toStdString();
    }
}

TEST(LanguageFiles, FrenchActionNamesAreTheDesignedOnes) {
    const vx::ini::IniFile fr(pathOf(kFiles[0]));
    const QStringList names = {"Avance Gauche", "Recule Gauche", "Monte Gauche", "Descend Gauche", "Avance Droit", "Recule Droit",
                               "Monte Droit", "Descend Droit", "Carré", "Pause (sec.)", "Passage circulaire", "Retour Origine"};
    for (int a = 1; a <= 12; ++a) EXPECT_EQ(fr.read(u"SAP", QString::number(a)), names[a - 1]);
}

// A message with a file name in it reads in each language, the name inserted
// where its text says; a text the program builds takes its values the same
// way, an inserted name holding a marker left as it is.
TEST(LanguageFiles, MessagesWithAnInsertedNameInEachLanguage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Lang")));
    for (const QString& name : kFiles) ASSERT_TRUE(QFile::copy(pathOf(name), dir.path() + QStringLiteral("/Lang/") + name));
    const QString fichier = QStringLiteral("/home/u/ailes/F3B 2025.cvb");
    const char* const attendus[3] = {"Fichier introuvable : ", "File not found: ", "Archivo no encontrado: "};
    QStringList vus;
    for (int lang = 0; lang < 3; ++lang) {
        const QString t = vx::Texte_Message(dir.path(), 26, QString::number(lang), fichier);
        EXPECT_EQ(t, QString::fromUtf8(attendus[lang]) + fichier) << lang;
        vus << t;
    }
    vus.removeDuplicates();
    EXPECT_EQ(vus.size(), 3);

    vx::folder::setProgram(dir.path());
    const QString nom = QStringLiteral("Dur %2");
    const char* const refus[3] = {"Le nom « Dur %2 » n'est pas accepté", "The name “Dur %2” is not accepted",
                                  "El nombre «Dur %2» no se acepta"};
    for (int lang = 0; lang < 3; ++lang) {
        vx::g().Langue = QString::number(lang);
        const QString t = vx::Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Materiau_Nom_Refuse"), QStringLiteral("?"), {nom});
        EXPECT_TRUE(t.startsWith(QString::fromUtf8(refus[lang]))) << t.toStdString();
    }
    // A key the file does not have gives the program's own French text.
    vx::g().Langue = QStringLiteral("1");
    EXPECT_EQ(vx::Texte_Langue(QStringLiteral("Messages"), QStringLiteral("Absent"), QStringLiteral("Pas de %1"), {QStringLiteral("x")}),
              QStringLiteral("Pas de x"));
    vx::g().Langue = QStringLiteral("0");
    vx::folder::setProgram(QString());
}

// The French file repeats the designed texts, so a translation into French
// puts back what the form shows at design. The main window's toggle buttons
// are unticked at design and then read "découpes", "Points On" and "Axes On":
// those are the released captions "TB1", "TB20" and "TB30".
TEST(LanguageFiles, FrenchTextsAreTheDesignedOnes) {
    const vx::ini::IniFile fr(pathOf(kFiles[0]));
    struct Case { const char* section; const char* key; const char* text; };
    const Case cases[] = {
        {"Main", "TB1", "découpes"},
        {"Main", "TB20", "Points On"},
        {"Main", "TB30", "Axes On"},
        {"EDIT_PROFIL", "Caption", "Editeur de Profils"},
        {"SAP", "Caption", "Script d'Actions Programmées"},
        {"BLOC", "Caption", "Paramètres du Bloc"},
        {"TEST_Avance", "Check1_ToolTipText", "Butées Min"},
        {"WARN_DECOUPE", "Caption", "CARACTERISTIQUES DE LA DECOUPE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fr.read(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.text))
            << c.section << ' ' << c.key;
}

} // namespace

// The failure of a save, the question before changes are lost and its three
// buttons, and an error naming its field, as the user reads them in each
// language: taken from the shipped language files, never built in French.
TEST(LanguageFiles, FailuresAndTheSaveQuestionSpeakTheChosenLanguage) {
    struct Case {
        const char* langue;
        const char* echec;
        const char* question;
        const char* boutons;
        const char* champ;
    };
    const Case cases[] = {
        {"0", "Enregistrement impossible :\n/p/a.cvb\nDisque plein", "Enregistrer les modifications de /p/a.cvb ?",
         "&Enregistrer|&Ne pas enregistrer|Annuler", "Erreur 13 : Valeur qui n'est pas un nombre\nChamp : Corde"},
        {"1", "Cannot save:\n/p/a.cvb\nDisque plein", "Save the changes to /p/a.cvb?", "&Save|&Discard|Cancel",
         "Error 13: Value that is not a number\nField: Corde"},
        {"2", "No se puede guardar:\n/p/a.cvb\nDisque plein", "¿Guardar los cambios de /p/a.cvb?",
         "&Guardar|&Descartar|Cancelar", "Error 13: Valor que no es un número\nCampo: Corde"},
    };
    // Records the question and its captions, and answers Cancel.
    struct Questions : vx::ScriptedDialogs {
        QStringList vus;
        int askSave(const QString& text, const QString&, const QStringList& captions) override {
            vus << text << captions.join(u'|');
            return vx::answer::Cancel;
        }
    } dlg;
    vx::ScopedDialogs scope(&dlg);
    vx::folder::setProgram(QFileInfo(langDir()).absolutePath());
    for (const Case& c : cases) {
        vx::g().Langue = QString::fromLatin1(c.langue);
        EXPECT_EQ(vx::textfile::writeFailureText(QStringLiteral("/p/a.cvb"), QStringLiteral("Disque plein")),
                  QString::fromUtf8(c.echec));
        dlg.vus.clear();
        bool saved = false;
        EXPECT_FALSE(vx::Confirme_Abandon(true, QStringLiteral("/p/a.cvb"), [&] { return saved = true; }));
        EXPECT_FALSE(saved);
        EXPECT_EQ(dlg.vus, (QStringList{QString::fromUtf8(c.question), QString::fromUtf8(c.boutons)}));
        EXPECT_EQ(vx::Texte_Erreur_Champ(13, QStringLiteral("Type mismatch"), QStringLiteral("&Corde")),
                  QString::fromUtf8(c.champ));
    }
    vx::g().Langue = QStringLiteral("0");
    vx::folder::setProgram(QString());
}

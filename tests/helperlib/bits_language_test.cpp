// Language-file reading, the yes/no question and the escapes.
#include "helperlib/bits.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the parent folder first, since opening a QFile for writing does not create folders. A
// failed open is recorded as a fatal failure but only leaves this helper; the calling test runs
// on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A temporary program folder for the duration of a test.
struct ProgramFolder {
    QTemporaryDir dir;
    ProgramFolder() { vx::folder::setProgram(dir.path()); }
    // This body runs before the member dir is destroyed, so the program folder is reset while the
    // temporary folder still exists.
    ~ProgramFolder() { vx::folder::setProgram(QString()); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// Hands the call local copies and checks that key and default come back as they went in; section
// and file are not compared.
QString iniRead(const QString& key, const QString& def, const QString& section, const QString& file) {
    vx::Bits b;
    QString k = key, d = def, s = section, f = file;
    const QString r = b.INIProfileRead(k, d, s, f);
    EXPECT_EQ(k, key);
    EXPECT_EQ(d, def);
    return r;
}

} // namespace

TEST(BitsLanguage, IniProfileRead) {
    ProgramFolder pf;
    const QString lng = pf.file("Lang/FRANCAIS.LNG");
    writeBytes(lng, "[Main]\r\nLabel1=Corde\r\nEmpty=\r\nLong=" + QByteArray(200, 'x') + "\r\n");
    writeBytes(pf.file("vorlix.LNG"), "[VORLIX]\r\nK=from the library's own file\r\n");

    // Key and section are found whatever their capitals: label1 in MAIN reads Label1 in [Main].
    EXPECT_EQ(iniRead("label1", "", "MAIN", lng), "Corde");
    // The file holds 200 characters for this key; a read returns at most 127 of them.
    EXPECT_EQ(iniRead("Long", "", "Main", lng).size(), 127);
    EXPECT_EQ(iniRead("Empty", "dflt", "Main", lng), "dflt");      // empty value: the default
    EXPECT_EQ(iniRead("Missing", "dflt", "Main", lng), "dflt");
    EXPECT_EQ(iniRead("Missing", "", "Main", lng), "");
    EXPECT_EQ(iniRead("Missing", " ", "Main", lng), " ");          // nothing read: the default as given
    EXPECT_EQ(iniRead("Label1", "d", "Main", pf.file("nope.lng")), "d");
    // K stands only in vorlix.LNG, so this text can have come from no other file.
    EXPECT_EQ(iniRead("K", "", "", ""), "from the library's own file");
    // the same file spelt in other capitals, folder included
    EXPECT_EQ(iniRead("Label1", "", "Main", pf.file("lang/Francais.lng")), "Corde");
}

TEST(BitsLanguage, AskForReadsTheQuestionAndReturnsTheAnswer) {
    ProgramFolder pf;
    // The doubled backslash puts two characters, a backslash and an r, into the file, not a
    // carriage return. The check of shown[0].text relies on this to prove that askfor does not
    // unescape the question.
    writeBytes(pf.file("Lang/anglais.lng"), "[AskFor]\r\n5=Heat is off.\\rCut anyway?\r\n");
    vx::ScriptedDialogs d;
    // Declared after d, so it is destroyed first and never outlives the dialogs it points to.
    vx::ScopedDialogs scoped(&d);
    vx::Bits b;

    // One answer is used per question, in this order: Yes gives 6, No gives 7 and Cancel also
    // gives 7.
    d.answers = {vx::answer::Yes, vx::answer::No, vx::answer::Cancel};
    std::int16_t mode = 5;
    QVariant lang = QStringLiteral("1");
    EXPECT_EQ(b.askfor(mode, lang).toInt(), 6);
    EXPECT_EQ(b.askfor(mode, lang).toInt(), 7);
    EXPECT_EQ(b.askfor(mode, lang).toInt(), 7);   // Escape or the close button: No
    // Fatal on purpose: the lines below index shown[0].
    ASSERT_EQ(d.shown.size(), 3u);
    EXPECT_EQ(d.shown[0].text, QStringLiteral("Heat is off.\\rCut anyway?"));   // shown as read
    EXPECT_EQ(d.shown[0].title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(d.shown[0].buttons, int(vx::Buttons::YesNo));
    EXPECT_EQ(mode, 5);
    EXPECT_EQ(lang.toString(), QStringLiteral("1"));
}

TEST(BitsLanguage, AskForWithoutTextShowsZero) {
    ProgramFolder pf;
    writeBytes(pf.file("Lang/ANGLAIS.LNG"), "[AskFor]\r\n5=Cut?\r\n");
    vx::ScriptedDialogs d;
    vx::ScopedDialogs scoped(&d);
    vx::Bits b;
    const std::pair<int, QVariant> cases[] = {
        {3, QVariant(QStringLiteral("1"))},   // missing key
        {5, QVariant(QStringLiteral("0"))},   // missing file
        {5, QVariant(QStringLiteral("7"))},   // no such language
        {5, QVariant(QStringLiteral("1,5"))}, // leading number 1... of "1,5" is 1: the English file
    };
    for (auto [m, l] : cases) {
        std::int16_t mode = std::int16_t(m);
        QVariant lang = l;
        b.askfor(mode, lang);
    }
    // One dialogs object gathers the messages of all four cases in order, so the first three show
    // 0 and only the last finds its question.
    EXPECT_EQ(d.messages(), QStringList({"0", "0", "0", "Cut?"}));
}

TEST(BitsLanguage, Escapes) {
    vx::Bits b;
    const std::pair<QString, QString> unescape[] = {
        {QStringLiteral("a\\rb"), QStringLiteral("a\rb")},
        {QStringLiteral("a\\fb"), QStringLiteral("a\nb")},
        {QStringLiteral("\\\\"), QStringLiteral("\\")},
        {QStringLiteral("\\\\r"), QStringLiteral("\\\r")},   // the first replacement takes the second backslash
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto& [in, out] : unescape) {
        QString s = in;
        EXPECT_EQ(b.StringUnEscape(s), out) << in.toStdString();
        // The argument is passed as a variable but must keep its text; the result is a new string.
        EXPECT_EQ(s, in);
    }
    // Holds one of each character to escape: the backslash is doubled, the carriage return becomes
    // \r and the line feed \f.
    QString text = QStringLiteral("a\\b\rc\nd");
    const QString escaped = b.StringEscape(text);
    EXPECT_EQ(escaped, QStringLiteral("a\\\\b\\rc\\fd"));
    QString e = escaped;
    // The way back works here because b follows the doubled backslash, so the pair folds to one
    // backslash and forms no \r or \f.
    EXPECT_EQ(b.StringUnEscape(e), text);
}

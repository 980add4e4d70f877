#include "platform/inifile.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using vx::ini::IniFile;

namespace {
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString p = dir.filePath(QString::fromLatin1(name));
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return p;
}
QByteArray readBytes(const QString& p) {
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(IniFile, ReadsLikeProfileStrings) {
    QTemporaryDir dir;
    const QString p = writeFile(dir, "a.ini",
        "[Pas]\r\nX1_Pas=200\r\n x1_pas = 999\r\nEmpty=\r\n 1=one\r\n[ pas ]\r\nOther=2\r\n[Long]\r\nV=" + QByteArray(200, 'x') + "\r\n");
    IniFile f(p);
    EXPECT_EQ(f.read(u"PAS", u"x1_PAS", QStringLiteral("d")), QStringLiteral("200"));  // first match wins
    EXPECT_EQ(f.read(u"Pas", u"Empty", QStringLiteral("d")), QString());               // present but empty
    EXPECT_EQ(f.read(u"Pas", u"1"), QStringLiteral("one"));                            // blanks around names ignored
    EXPECT_EQ(f.read(u"Pas", u"Other", QStringLiteral("d")), QStringLiteral("d"));     // second section never reached
    EXPECT_EQ(f.read(u"Nope", u"X", QStringLiteral(" ")), QString());                  // one-blank default is empty
    EXPECT_EQ(f.read(u"Long", u"V").size(), 127);                                      // cut to the buffer less one
    EXPECT_EQ(f.read(u"Long", u"V", QString(), 10).size(), 9);
    EXPECT_EQ(vx::ini::read(dir.filePath("missing.ini"), u"A", u"B", QStringLiteral("def")), QStringLiteral("def"));
}

TEST(IniFile, WritesInPlaceAppendsAndCreates) {
    QTemporaryDir dir;
    const QString p = writeFile(dir, "b.ini", "[A]\nk1=1\nk2=2\n\n[B]\nx=1\n");
    ASSERT_TRUE(vx::ini::write(p, u"a", u"K1", QStringLiteral("10")));
    ASSERT_TRUE(vx::ini::write(p, u"A", u"k3", QStringLiteral("3")));
    ASSERT_TRUE(vx::ini::write(p, u"C", u" 1", QStringLiteral("c")));
    // New lines take the file's own line end; the others keep theirs.
    EXPECT_EQ(readBytes(p), QByteArray("[A]\nK1=10\nk2=2\nk3=3\n\n[B]\nx=1\n[C]\n 1=c\n"));
    const QString created = dir.filePath("new.ini");
    ASSERT_TRUE(vx::ini::write(created, u"S", u"K", QStringLiteral("v")));
    EXPECT_EQ(readBytes(created), QByteArray("[S]\r\nK=v\r\n"));
}

TEST(IniFile, OddLinesRoundTripWithoutDuplicates) {
    QTemporaryDir dir;
    const QString p = writeFile(dir, "c.ini", "[Recent]\r\n=\r\n = \r\n");
    IniFile f(p);
    f.write(u"Recent", u"", QString());
    f.write(u"Recent", u" ", QString());
    ASSERT_TRUE(f.save());
    EXPECT_EQ(readBytes(p).count("="), 2);
}

TEST(IniFile, FailedWriteIsReported) {
    EXPECT_FALSE(vx::ini::write(QStringLiteral("/nonexistent-dir/x.ini"), u"A", u"B", QStringLiteral("C")));
}

TEST(IniFile, Windows1252AndLineEnds) {
    QTemporaryDir dir;
    const QString p = writeFile(dir, "d.ini", "[Main]\rLabel2=Corde \xe9paisseur\r[Other]\nK=\x80\n");
    IniFile f(p);
    EXPECT_EQ(f.read(u"Main", u"Label2"), QString::fromUtf8("Corde épaisseur"));
    EXPECT_EQ(f.read(u"Other", u"K"), QString::fromUtf8("€"));
}

// A key written replaces the bytes of its own line only: a settings file
// that is not valid UTF-8 as a whole (one Windows-1252 line among UTF-8
// lines) keeps every other line's bytes, and writing the value a key already
// holds leaves the file untouched.
TEST(IniFile, AWriteTouchesItsOwnLineOnly) {
    QTemporaryDir dir;
    const QByteArray mixed = "[Projet]\r\nMachine=Default\r\nTitre=D\xC3\xA9" "coupe\r\n[Bloc]\nNote=\xE9t\xE9\r\nX=1";
    const QString p = writeFile(dir, "VORLIX.INI", mixed);

    // (a save replaces the file, so an unchanged inode shows it was not saved)
    struct stat before {}, after {};
    ::stat(QFile::encodeName(p).constData(), &before);
    ASSERT_TRUE(vx::ini::write(p, u"Projet", u"Machine", QStringLiteral("Default")));
    ASSERT_TRUE(vx::ini::write(p, u"Projet", u"Titre", QString::fromLatin1("D\xC3\xA9" "coupe")));
    ::stat(QFile::encodeName(p).constData(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readBytes(p), mixed);

    ASSERT_TRUE(vx::ini::write(p, u"projet", u"MACHINE", QStringLiteral("/m/A.TAB")));
    EXPECT_EQ(readBytes(p), QByteArray("[Projet]\r\nMACHINE=/m/A.TAB\r\nTitre=D\xC3\xA9" "coupe\r\n[Bloc]\nNote=\xE9t\xE9\r\nX=1"));

    // The file reads as Windows-1252: a new accented value is written so, and
    // reads back as written. A key added after a last line without an end
    // gives that line the file's line end.
    ASSERT_TRUE(vx::ini::write(p, u"Bloc", u"Y", QString::fromUtf8("Mousse bleue \u00e9")));
    EXPECT_TRUE(readBytes(p).endsWith(QByteArray("\nNote=\xE9t\xE9\r\nX=1\r\nY=Mousse bleue \xE9\r\n")));
    EXPECT_EQ(vx::ini::read(p, u"Bloc", u"Y"), QString::fromUtf8("Mousse bleue \u00e9"));

    // A UTF-8 file stays UTF-8.
    const QString u = writeFile(dir, "u.ini", "[A]\nT=D\xC3\xA9" "coupe\n");
    ASSERT_TRUE(vx::ini::write(u, u"A", u"V", QString::fromUtf8("\u00e9")));
    EXPECT_EQ(readBytes(u), QByteArray("[A]\nT=D\xC3\xA9" "coupe\nV=\xC3\xA9\n"));
}

// A value that would not read back as itself is written in quotes; every
// value saved reads back as it was, after a save and a reopen, and a file of
// plain values is written byte for byte as before.
TEST(IniFile, EveryValueSavedReadsBackAsItWas) {
    QTemporaryDir dir;
    struct Case {
        const char* value;
        const char* line;   // as the file holds it
    };
    const Case cases[] = {
        {" 200 ", "v=\" 200 \""},          // blanks at both ends
        {"200 ", "v=\"200 \""},            // a trailing blank
        {"\t200", "v=\"\t200\""},          // a leading Tab
        {"\"\"", "v=\"\"\"\""},            // two quotes
        {"\"200\"", "v=\"\"200\"\""},      // a value in double quotes
        {"'x'", "v=\"'x'\""},              // in single quotes
        {"\"", "v=\""},                    // one quote reads back as it stands
        {"\"abc", "v=\"abc"},
        {"a \"b\" c", "v=a \"b\" c"},      // quotes inside
        {"", "v="},
        {"200", "v=200"},
        {"1 2", "v=1 2"},
    };
    for (const Case& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        const QString p = dir.filePath(QStringLiteral("q.ini"));
        QFile::remove(p);
        ASSERT_TRUE(vx::ini::write(p, u"S", u"v", value)) << c.value;
        EXPECT_EQ(readBytes(p), QByteArray("[S]\r\n") + c.line + "\r\n") << c.value;
        EXPECT_EQ(vx::ini::read(p, u"S", u"v"), value) << c.value;
        // Written again: the line keeps its bytes.
        ASSERT_TRUE(vx::ini::write(p, u"S", u"v", value)) << c.value;
        EXPECT_EQ(readBytes(p), QByteArray("[S]\r\n") + c.line + "\r\n") << c.value;
        // Reopened and saved through a document: still the same value.
        IniFile f(p);
        f.write(u"S", u"w", QStringLiteral("1"));
        ASSERT_TRUE(f.save());
        EXPECT_EQ(IniFile(p).read(u"S", u"v"), value) << c.value;
    }
    // A file read with quoted values and saved after a change elsewhere keeps them.
    const QByteArray quoted = "[Aile]\r\nCorde Emplanture=\" 200 \"\r\nCorde Saumon=\"\"\"\"\r\nEnvergure=600\r\n";
    const QString p = writeFile(dir, "projet.ini", quoted);
    IniFile f(p);
    EXPECT_EQ(f.read(u"Aile", u"Corde Emplanture"), QStringLiteral(" 200 "));
    EXPECT_EQ(f.read(u"Aile", u"Corde Saumon"), QStringLiteral("\"\""));
    f.write(u"Aile", u"Corde Emplanture", f.read(u"Aile", u"Corde Emplanture"));
    f.write(u"Aile", u"Corde Saumon", f.read(u"Aile", u"Corde Saumon"));
    f.write(u"Aile", u"Envergure", QStringLiteral("650"));
    ASSERT_TRUE(f.save());
    EXPECT_EQ(readBytes(p), QByteArray("[Aile]\r\nCorde Emplanture=\" 200 \"\r\nCorde Saumon=\"\"\"\"\r\nEnvergure=650\r\n"));
}

// The shared reading of a file often read (the language files): the same
// answers as a reading of the file, and the file read again once it changed,
// through this module or behind its back, also while other threads read it.
TEST(IniFile, ASharedFileAnswersAsTheFileStands) {
    QTemporaryDir dir;
    const QString p = writeFile(dir, "lang.lng",
                                "x=before any section\r\n[Messages]\r\n 82 = Plusieurs contours**\r\nq=\" 1 \"\r\n"
                                "82=second\r\n[MESSAGES]\r\nautre=never reached\r\n[Main]\r\nTB1=Découpes\r\n");
    const IniFile f(p);
    const std::pair<const char*, const char*> keys[] = {
        {"messages", "82"}, {"Messages", "Q"}, {"Messages", "autre"}, {"main", "tb1"}, {"", "x"}, {"Nope", "1"},
    };
    for (const auto& [section, key] : keys) {
        const QString s = QString::fromLatin1(section), k = QString::fromLatin1(key);
        EXPECT_EQ(vx::ini::readShared(p, s, k, QStringLiteral("d")), f.read(s, k, QStringLiteral("d"))) << key;
        EXPECT_EQ(vx::ini::findShared(p, s, k), f.find(s, k)) << key;
    }
    EXPECT_EQ(vx::ini::readShared(p, u"Messages", u"82", QString(), 6), QStringLiteral("Plusi"));
    EXPECT_EQ(vx::ini::readShared(dir.filePath("none.lng"), u"A", u"B", QStringLiteral("d ")), QStringLiteral("d"));

    // Written through this module: the next lookup sees it.
    ASSERT_TRUE(vx::ini::write(p, u"Main", u"TB1", QStringLiteral("Cuts")));
    EXPECT_EQ(vx::ini::readShared(p, u"Main", u"TB1"), QStringLiteral("Cuts"));
    // Rewritten by another program in place.
    writeFile(dir, "lang.lng", "[Main]\r\nTB1=Cortes y más\r\n");
    EXPECT_EQ(vx::ini::readShared(p, u"Main", u"TB1"), QStringLiteral("Cortes y más"));
    // Removed: the defaults.
    QFile::remove(p);
    EXPECT_EQ(vx::ini::readShared(p, u"Main", u"TB1", QStringLiteral("0")), QStringLiteral("0"));

    // Readers on other threads while the file changes: every answer is one
    // of the values the file held.
    ASSERT_TRUE(vx::ini::write(p, u"Main", u"TB1", QStringLiteral("v0")));
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                const QString v = vx::ini::readShared(p, u"Main", u"TB1");
                if (v.size() < 2 || v[0] != u'v') ++wrong;
            }
        });
    for (int i = 1; i <= 50; ++i) ASSERT_TRUE(vx::ini::write(p, u"Main", u"TB1", QStringLiteral("v%1").arg(i)));
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(vx::ini::readShared(p, u"Main", u"TB1"), QStringLiteral("v50"));
}

namespace {

QByteArray utf16(const QString& text, bool bigEndian) {
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

struct Lu {
    QString section, key;
};

// A settings file saved as "Unicode" by another program reads as its UTF-8
// twin, little or big endian, and a save writes it back in UTF-8 (every
// value, the new one too, reading back as before).
TEST(IniFile, AFileWithAByteOrderMarkReadsInItsEncoding) {
    QTemporaryDir dir;
    const QString text = QString::fromUtf8("[Avance]\r\nX1_mm=0,00625\r\nY1_mm=0,0125\r\n[Projet]\r\nCVB=/home/zoë/Łódź/aile.cvb\r\n");
    const Lu keys[] = {{"Avance", "X1_mm"}, {"Avance", "Y1_mm"}, {"Projet", "CVB"}, {"Projet", "Machine"}};
    const QString twin = writeFile(dir, "twin.ini", text.toUtf8());
    const QString marked = writeFile(dir, "marked.ini", "\xEF\xBB\xBF" + text.toUtf8());
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "UTF-16 BE" : "UTF-16 LE");
        const QString p = writeFile(dir, "VORLIX.INI", utf16(text, bigEndian));
        IniFile f(p);
        ASSERT_TRUE(f.isText());
        EXPECT_EQ(f.bytes(), readBytes(p));   // unchanged, it would be saved as it is
        for (const Lu& k : keys) {
            EXPECT_EQ(f.read(k.section, k.key, QStringLiteral("d"), vx::ini::kWhole),
                      IniFile(twin).read(k.section, k.key, QStringLiteral("d"), vx::ini::kWhole));
            EXPECT_EQ(vx::ini::readShared(p, k.section, k.key, QStringLiteral("d"), vx::ini::kWhole),
                      IniFile(marked).read(k.section, k.key, QStringLiteral("d"), vx::ini::kWhole));
        }
        ASSERT_TRUE(vx::ini::write(p, u"Projet", u"Machine", QStringLiteral("/m/Łódź.TAB")));
        EXPECT_EQ(readBytes(p), text.toUtf8() + QString::fromUtf8("Machine=/m/Łódź.TAB\r\n").toUtf8());
    }
    EXPECT_EQ(vx::textfile::decode(utf16(QStringLiteral("é\r\n"), true)), QStringLiteral("é\r\n"));
}

// A file that does not read as text (a broken UTF-16 file, a binary file)
// reads as empty, and no save puts what was read of it (nothing) in its
// place: the save fails and says why.
TEST(IniFile, AFileThatIsNoTextIsNeverWrittenOver) {
    QTemporaryDir dir;
    const QByteArray cases[] = {
        QByteArray("\xFF\xFE[\0A\0]\0", 7),                        // odd length
        QByteArray("\xFF\xFE\x00\xD8[\0A\0]\0\r\0\n\0", 14),       // a lone surrogate
        QByteArray("[A]\r\nk=1\r\n\0\0\0\x01\x02", 15),            // NUL bytes
        QByteArray("[\0A\0]\0\r\0\n\0k\0=\0001\0", 16),            // UTF-16 without its mark
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString p = writeFile(dir, "VORLIX.INI", bytes);
        IniFile f(p);
        EXPECT_TRUE(f.existed());
        EXPECT_FALSE(f.isText());
        EXPECT_EQ(f.bytes(), bytes);
        EXPECT_EQ(f.read(u"A", u"k", QStringLiteral("d")), QStringLiteral("d"));
        f.write(u"A", u"k", QStringLiteral("2"));
        QString reason;
        EXPECT_FALSE(f.save(&reason));
        EXPECT_EQ(reason, vx::textfile::failureWords(vx::textfile::Failure::NotText));
        EXPECT_FALSE(vx::ini::write(p, u"A", u"k", QStringLiteral("2")));
        EXPECT_EQ(readBytes(p), bytes);
    }
}

// A value with no byte in Windows-1252 saved into a Windows-1252 file: the
// whole file is written in UTF-8, so that the old accented values and the
// new one all read back as they were. A line that was already UTF-8 keeps
// its bytes.
TEST(IniFile, AValueBeyondWindows1252RewritesTheFileInUtf8) {
    QTemporaryDir dir;
    const QByteArray old = "[Profil\xE9s]\r\nRacine=C:\\Profil\xE9s\\clark.dat\r\nNote=D\xC3\xA9" "coupe\r\n[Aile]\r\nEnvergure=600\r\n";
    const QString p = writeFile(dir, "aile.cvb", old);
    IniFile f(p);
    const QString racine = f.read(QString::fromUtf8("Profilés"), u"Racine");
    EXPECT_EQ(racine, QString::fromUtf8("C:\\Profilés\\clark.dat"));
    const QString lodz = QString::fromUtf8("/home/zoë/Łódź/root.dat");
    f.write(u"Aile", u"Emplanture", lodz);
    f.write(u"Aile", u"Envergure", QStringLiteral("650"));
    ASSERT_TRUE(f.save());
    const QByteArray saved = readBytes(p);
    EXPECT_TRUE(vx::textfile::isUtf8(saved));
    EXPECT_EQ(saved, QString::fromUtf8("[Profilés]\r\nRacine=C:\\Profilés\\clark.dat\r\nNote=Découpe\r\n[Aile]\r\nEnvergure=650\r\n"
                                       "Emplanture=/home/zoë/Łódź/root.dat\r\n").toUtf8());
    const IniFile back(p);
    EXPECT_EQ(back.read(QString::fromUtf8("Profilés"), u"Racine"), racine);
    EXPECT_EQ(back.read(u"Aile", u"Emplanture", QString(), vx::ini::kWhole), lodz);
    EXPECT_EQ(back.read(QString::fromUtf8("Profilés"), u"Note"), QString::fromUtf8("Découpe"));
}

// A name or value holding a line break would read back as two lines: it is
// not written, and the save says which key and writes nothing.
TEST(IniFile, AValueWithALineBreakIsRefused) {
    QTemporaryDir dir;
    const QByteArray old = "[Aile]\r\nEnvergure=600\r\n";
    const QString p = writeFile(dir, "aile.cvb", old);
    for (const QString& value : {QStringLiteral("/a/b\n.dat"), QStringLiteral("1\r2"), QStringLiteral("x\r\n")}) {
        IniFile f(p);
        f.write(u"Aile", u"Envergure", QStringLiteral("650"));
        EXPECT_FALSE(f.write(u"Aile", u"Emplanture", value));
        EXPECT_EQ(f.read(u"Aile", u"Emplanture", QStringLiteral("none")), QStringLiteral("none"));
        QString reason;
        EXPECT_FALSE(f.save(&reason));
        EXPECT_EQ(reason, vx::textfile::failureWords(vx::textfile::Failure::LineBreak) + QStringLiteral(" [Aile] Emplanture"));
        EXPECT_EQ(readBytes(p), old);
    }
    IniFile f(p);
    EXPECT_FALSE(f.write(u"Ai\nle", u"k", QStringLiteral("v")));
    EXPECT_FALSE(f.write(u"Aile", u"k\r", QStringLiteral("v")));
    EXPECT_FALSE(f.save());
    EXPECT_EQ(readBytes(p), old);
}

// A save through a chain of links (absolute and relative) replaces the file
// at the end of the chain; every link stays a link. A chain that ends
// nowhere creates the file it points at.
TEST(IniFile, ASaveThroughLinksReplacesTheirFinalTarget) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("b")));
    const QString real = writeFile(dir, "b/real.INI", "[Projet]\r\nCVB=0\r\n");
    ASSERT_EQ(::symlink("../b/real.INI", QFile::encodeName(dir.filePath("a/rel.INI")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("a/rel.INI")).constData(),
                        QFile::encodeName(dir.filePath("chain.INI")).constData()), 0);
    const QString chain = dir.filePath("chain.INI");
    EXPECT_EQ(vx::textfile::finalTarget(chain), real);
    ASSERT_TRUE(vx::ini::write(chain, u"Projet", u"CVB", QStringLiteral("/p/aile.cvb")));
    EXPECT_EQ(readBytes(real), QByteArray("[Projet]\r\nCVB=/p/aile.cvb\r\n"));
    EXPECT_TRUE(QFileInfo(chain).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath("a/rel.INI")).isSymLink());
    EXPECT_EQ(vx::ini::read(chain, u"Projet", u"CVB"), QStringLiteral("/p/aile.cvb"));
    QStringList left = QDir(dir.filePath("a")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{QStringLiteral("rel.INI")});

    ASSERT_EQ(::symlink("b/new.INI", QFile::encodeName(dir.filePath("dangling.INI")).constData()), 0);
    ASSERT_TRUE(vx::ini::write(dir.filePath("dangling.INI"), u"A", u"k", QStringLiteral("1")));
    EXPECT_TRUE(QFileInfo(dir.filePath("dangling.INI")).isSymLink());
    EXPECT_EQ(readBytes(dir.filePath("b/new.INI")), QByteArray("[A]\r\nk=1\r\n"));
}

} // namespace

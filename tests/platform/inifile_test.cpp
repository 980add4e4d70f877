#include "platform/inifile.h"
#include "platform/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    EXPECT_EQ(readBytes(p), QByteArray("[A]\r\nK1=10\r\nk2=2\r\nk3=3\r\n\r\n[B]\r\nx=1\r\n[C]\r\n 1=c\r\n"));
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

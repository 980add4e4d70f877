// Step lines and run lines: composing, reading, the fixed moves' texts, and
// the step file's writing and life.
#include "drive/stepfile.h"
#include "platform/stepcompact.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vx::drive;

// A file that cannot be opened gives an empty array, so a missing file fails a comparison with
// expected bytes instead of stopping the test. Opening without the Text flag keeps "\r\n" as it is
// on disk.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The initialiser order is direction byte, step byte, heat value, labels, fixed-move flag,
// comment. The flag alone decides whether ";99" stands between the labels and " !".
TEST(StepLine, ComposesOutlineAndFixedLines) {
    EXPECT_EQ(composeLignePas({1, 34, 19, "X1AY1M", false, "37"}), "1;34*19:X1AY1M !37");
    // Empty labels still leave the ":" in place; the reader needs it to find where the heat value
    // ends.
    EXPECT_EQ(composeLignePas({0, 0, 10, "", false, "0"}), "0;0*10: !0");
    EXPECT_EQ(composeLignePas({255, 255, 10, "X1AX2A", true, "degagement horiz avance"}),
              "255;255*10:X1AX2A;99 !degagement horiz avance");
    // A run line is the step line with its repeat count and "-" in front, here 12 repeats of
    // "1;2*15:X1A !37".
    EXPECT_EQ(composeLigneBlocPas(12, {1, 2, 15, "X1A", false, "37"}), "12-1;2*15:X1A !37");
}

TEST(StepLine, FixedMoveEndingsByteForByte) {
    struct Case {
        MouvementFixe m;
        const char* fin;
    };
    // The accented letter is spelled as its two UTF-8 bytes, so the result does not depend on the
    // source file's encoding. The first four texts end in a space and the last four do not; that
    // space is part of the format.
    const Case cases[] = {
        {MouvementFixe::RattrapageAvant, ";99 !rattrappage Saumon "},
        {MouvementFixe::RattrapageRetour, ";99 !retour Saumon "},
        {MouvementFixe::AvanceSynchro, ";99 !avance_synchro vers ext\xC3\xA9rieur "},
        {MouvementFixe::RetourSynchro, ";99 !retour_synchro vers int\xC3\xA9rieur "},
        {MouvementFixe::DegagementDescend, ";99 !degagement vert descend"},
        {MouvementFixe::DegagementAvance, ";99 !degagement horiz avance"},
        {MouvementFixe::DegagementMonte, ";99 !degagement vert monte"},
        {MouvementFixe::DegagementRecule, ";99 !degagement horiz recule"},
    };
    for (const Case& c : cases) {
        Ligne_Pas l{4, 8, kChauffeMouvementFixe, "X2A", true, std::string(texteMouvementFixe(c.m))};
        EXPECT_EQ(composeLignePas(l), std::string("4;8*10:X2A") + c.fin);
    }
}

TEST(StepLine, ReadsBackWhatIsComposed) {
    // The comment has a two-byte letter and a trailing space, so the comparison below fails if
    // either conversion between UTF-8 and QString damages it or the reader trims it.
    const Ligne_Pas in{5, 10, 10, "X1AX2A", true, "avance_synchro vers ext\xC3\xA9rieur "};
    const auto out = lisLignePas(QString::fromStdString(composeLignePas(in)));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->direction, 5);
    EXPECT_EQ(out->pas, 10);
    EXPECT_EQ(out->chauffe, 10);
    EXPECT_EQ(out->labels, "X1AX2A");
    EXPECT_TRUE(out->fixe);
    EXPECT_EQ(out->commentaire, in.commentaire);

    // No ":" means no labels: the whole text after "*" is the heat value.
    const auto sans = lisLignePas(u"3;2*15");
    ASSERT_TRUE(sans);
    EXPECT_EQ(sans->chauffe, 15);
    EXPECT_TRUE(sans->labels.empty());
    QString raison;
    // Without ":" the heat text is "15 !4", which is not a number: the result is empty and the
    // reason is filled in.
    EXPECT_FALSE(lisLignePas(u"3;2*15 !4", &raison));
    EXPECT_FALSE(raison.isEmpty());
    EXPECT_FALSE(lisLignePas(u"3-2*15:X1A !4"));
}

TEST(RunLine, FieldsByTheFirstOccurrenceOfTheirSeparator) {
    // Unlike lisLignePas, this reader leaves ";99 !..." inside the labels and also gives the text
    // after "!" as the comment. The second ";" therefore must not be taken for the one that ends
    // the direction byte.
    const Ligne_Bloc_Pas l = lisLigneBlocPas(u"12-1;2*15:X1AX2A;99 !retour_synchro vers int\u00e9rieur ");
    EXPECT_EQ(l.nombre, 12);
    EXPECT_EQ(l.direction, 1);
    EXPECT_EQ(l.pas, 2);
    EXPECT_EQ(l.chauffe, 15);
    ASSERT_TRUE(l.labels);
    EXPECT_EQ(*l.labels, QStringLiteral("X1AX2A;99 !retour_synchro vers int\u00e9rieur "));
    EXPECT_EQ(l.commentaire, QStringLiteral("retour_synchro vers int\u00e9rieur "));

    // The heat value rounds half to even; without ":" there are no labels.
    EXPECT_EQ(lisLigneBlocPas(u"1-0;8*2,5:X2A !1").chauffe, 2);
    // Taken with 2,5 giving 2 above, this tells half to even from half up, which would give 3
    // there. The decimal sign is a comma.
    EXPECT_EQ(lisLigneBlocPas(u"1-0;8*3,5:X2A !1").chauffe, 4);
    const Ligne_Bloc_Pas sans = lisLigneBlocPas(u"7-0;8*11");
    EXPECT_EQ(sans.chauffe, 11);
    // Labels are an optional: absent here, which differs from a present but empty text.
    EXPECT_FALSE(sans.labels);
    EXPECT_TRUE(sans.commentaire.isEmpty());
    // A comment that holds another separator does not move the fields.
    EXPECT_EQ(lisLigneBlocPas(u"2-1;2*15:X1A !a-b;c*d:e").nombre, 2);
    // The largest signed 32-bit count is still accepted; one more is error 6 in the next test.
    EXPECT_EQ(lisLigneBlocPas(u"2147483647-1;2*15:X1A !1").nombre, 2147483647);
}

// The number tells the kind of failure: 5 for a separator missing or out of order, 13 for a field
// that is not a number, 6 for a number out of range.
TEST(RunLine, BrokenGrammarIsAnErrorNeverACrash) {
    struct Case {
        const char16_t* ligne;
        int numero;
    };
    const Case cases[] = {
        {u"", 5},                         // nothing at all
        {u"121;2*15:X1A !1", 5},          // no "-"
        {u"12-12*15:X1A !1", 5},          // no ";"
        {u"12-1;215:X1A !1", 5},          // no "*"
        {u"12;1-2*15:X1A !1", 5},         // ";" before "-"
        {u"x-1;2*15:X1A !1", 13},         // count not a number
        {u"12-a;2*15:X1A !1", 13},        // direction byte not a number
        {u"12-1;2*chaud:X1A !1", 13},     // heat value not a number
        {u"12-1;2*15 !1", 13},            // no ":": the heat value runs to the end
        {u"12-256;2*15:X1A !1", 6},       // byte above 255
        {u"12-1;999*15:X1A !1", 6},
        {u"2147483648-1;2*15:X1A !1", 6}, // count beyond 32 bits
        {u"99999999999999999999-1;2*15:X1A !1", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.ligne).toStdString());
        try {
            lisLigneBlocPas(QString::fromUtf16(c.ligne));
            // ADD_FAILURE does not leave the test, so the remaining cases still run; SCOPED_TRACE
            // names the line that failed.
            ADD_FAILURE() << "no error";
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), c.numero);
        }
    }
}

TEST(RunFile, ABrokenLineIsReportedWithItsNumber) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DECOUPE.DPC"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two good lines come first, so the reported number must be counted from 1 over the whole
    // file; "1X" is the bad heat value.
    f.write("3-1;2*15:X1A !1\r\n1-1;2*15:X1A !2\r\n4-1;2*1X:X1A !3\r\n");
    f.close();
    try {
        lisFichierRun(path);
        FAIL() << "no error";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_TRUE(e.text().contains(QStringLiteral("line 3"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(path));
    }
    try {
        lisFichierRun(dir.filePath(QStringLiteral("missing.DPC")));
        FAIL() << "no error";
    } catch (const vx::VxError& e) {
        // A missing file has its own number, 53, apart from the grammar errors.
        EXPECT_EQ(e.number(), 53);
    }
}

TEST(StepFileLife, WrittenWithCrLfCompactedAndDeleted) {
    QTemporaryDir dir;
    // An old step file of another case is found and emptied by the next build.
    {
        // The inner block closes this file before FichierPas opens the same one.
        QFile old(dir.filePath(QStringLiteral("decoupe.txt")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("garbage\r\n");
    }
    {
        FichierPas f(dir.path());
        EXPECT_EQ(f.chemin(), dir.filePath(QStringLiteral("decoupe.txt")));
        f.ecris("1;2*15:X1A !7");
        f.ecris("1;2*12:X1A !7");
        f.ecris("4;8*10:X2A;99 !retour Saumon ");
        f.ferme();
        EXPECT_EQ(f.lignes(), 3);
        // After ferme() the line count can still be read, but another write throws rather than
        // being lost silently.
        EXPECT_THROW(f.ecris("1;2*15:X1A !8"), vx::VxError);
    }
    // Neither "garbage" nor the refused fourth line is in the file, and ecris has ended each line
    // with CR LF, the last included.
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("decoupe.txt"))),
              QByteArray("1;2*15:X1A !7\r\n1;2*12:X1A !7\r\n4;8*10:X2A;99 !retour Saumon \r\n"));

    vx::compact::Progress p;
    // The first two lines differ only in heat (15 and 12) and become one run of 2 with heat 12;
    // the third has other bytes and labels and starts a new run. The total of 3 counts step lines,
    // not runs.
    vx::compact::compactStepFile(dir.path(), p);
    EXPECT_EQ(p.total, 3);
    EXPECT_FALSE(QFile::exists(cheminFichierPas(dir.path())));
    const auto run = lisFichierRun(cheminFichierRun(dir.path()));
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[0].nombre, 2);
    EXPECT_EQ(run[0].chauffe, 12);
    EXPECT_EQ(run[1].commentaire, QStringLiteral("retour Saumon "));

    supprimeFichiersDecoupe(dir.path());
    EXPECT_FALSE(QFile::exists(cheminFichierRun(dir.path())));
    supprimeFichiersDecoupe(dir.path());   // nothing left: no error
    // The constructor does not create missing folders: it throws at once, before a line is
    // written.
    EXPECT_THROW(FichierPas(dir.filePath(QStringLiteral("no/such/folder"))), vx::VxError);
}

} // namespace

// The materials file, its table, the material list items and the two laws.
#include "core/materiaux.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to sit in QString's
// own namespace. The Qt macros open that namespace when Qt is built with one and expand to nothing
// otherwise. With it, a failed comparison prints readable quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own temporary
// folder and its own table, and no file carries over.
class Materiaux : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath(QStringLiteral("MATERIAUX.RES")); }
    // Opened without the Text flag, so the line ends reach the disk exactly as given. The QFile
    // closes when the helper returns, which flushes the bytes before the table loads them. A
    // failed ASSERT here leaves only the helper, not the calling test.
    void write(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Rows count from 1. Ten fields give nine bars, so empty fields stay visible: a row with only
    // its first six fields filled ends in "||||".
    QString row(int r) const {
        const vx::Materiau m = table.materiau(r);
        return QStringList(m.begin(), m.end()).join(u'|');
    }
    QTemporaryDir dir;
    vx::TableMateriaux table;
};

TEST_F(Materiaux, FileWrittenByTheTableReadsBackUnchangedWithoutDeletedRows) {
    write("Blanc 20kg;42;2;65;6;50;100;300;1,2;0,8;\r\nBleu;30;1;70;9;40;0;0;0;0;\r\nGris;1;1;1;1;1;;;;;\r\n");
    ASSERT_TRUE(vx::Charge_Materials(table, path()));
    ASSERT_EQ(table.Nb_Materiaux(), 3);
    EXPECT_EQ(row(1), QStringLiteral("Blanc 20kg|42|2|65|6|50|100|300|1,2|0,8"));
    EXPECT_EQ(row(3), QStringLiteral("Gris|1|1|1|1|1||||"));

    ASSERT_TRUE(vx::Save_Materiaux(table, path()));
    EXPECT_EQ(bytes(), QByteArray("Blanc 20kg;42;2;65;6;50;100;300;1,2;0,8;\r\nBleu;30;1;70;9;40;0;0;0;0;\r\n"
                                  "Gris;1;1;1;1;1;;;;;\r\n"));

    // Writing the deletion name into column 1 only marks the row. The save leaves it out, so after
    // the reload Gris has moved up from row 3 to row 2.
    table.setCellule(2, 1, vx::nomSupprime());
    ASSERT_TRUE(vx::Save_Materiaux(table, path()));
    ASSERT_TRUE(vx::Charge_Materials(table, path()));
    ASSERT_EQ(table.Nb_Materiaux(), 2);
    EXPECT_EQ(row(2), QStringLiteral("Gris|1|1|1|1|1||||"));
}

// A field counts only once a semicolon closes it, so "tail" in "A;1;2;tail" is dropped and the
// seven fields after "2" stay empty. Fields past the tenth are dropped as well, and a line without
// a semicolon gives ten empty fields.
TEST_F(Materiaux, LineLevelCases) {
    struct Case {
        const char* line;
        const char* row;
    } cases[] = {
        {"A;1;2;3;4;5;6;7;8;9;", "A|1|2|3|4|5|6|7|8|9"},
        {"A;1;2;3;4;5;6;7;8;9;after the last", "A|1|2|3|4|5|6|7|8|9"},
        {"A;1;2;3;4;5;6;7;8;9;10;11;", "A|1|2|3|4|5|6|7|8|9"},
        {"A;1;2;tail", "A|1|2|||||||"},
        {"no field at all", "|||||||||"},
        {";;;;;;;;;;", "|||||||||"},
    };
    for (const Case& c : cases) {
        const vx::Materiau m = vx::materiaux::decoupe(QString::fromUtf8(c.line));
        EXPECT_EQ(QStringList(m.begin(), m.end()).join(u'|'), QString::fromUtf8(c.row)) << c.line;
    }
}

TEST_F(Materiaux, AnyLineEndBlankLinesSkippedAndEightBitNames) {
    // CR LF, LF and CR alike; blank lines are no material; a name written on
    // Windows in its 8-bit code page reads as the same letters.
    write("\r\nA;1;1;1;1;1;;;;;\n   \r\nB\xE9ton;2;2;2;2;2;;;;;\rC;3;3;3;3;3;;;;;\r\n\r\n");
    ASSERT_TRUE(vx::Charge_Materials(table, path()));
    // The line holding only three spaces counts as blank too, which leaves three rows. The byte E9
    // followed by "t" is not valid UTF-8, so Béton comes out right only through the 8-bit reading.
    ASSERT_EQ(table.Nb_Materiaux(), 3);
    EXPECT_EQ(table.cellule(1, 1), QStringLiteral("A"));
    EXPECT_EQ(table.cellule(2, 1), QStringLiteral("Béton"));
    EXPECT_EQ(table.cellule(3, 1), QStringLiteral("C"));
}

TEST_F(Materiaux, MissingFileIsAnEmptyListAndAnUnreadableOneChangesNothing) {
    // The seeded row tells the two outcomes apart: a failed read must leave it in place, while a
    // missing file succeeds and empties the table.
    table.remplace({vx::Materiau{QStringLiteral("kept")}});
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MATERIAUX.RES")));   // a folder cannot be read as a file
    QString erreur;
    EXPECT_FALSE(vx::Charge_Materials(table, path(), &erreur));
    EXPECT_TRUE(erreur.contains(path())) << erreur.toStdString();
    EXPECT_EQ(table.cellule(1, 1), QStringLiteral("kept"));

    EXPECT_TRUE(vx::Charge_Materials(table, dir.filePath(QStringLiteral("none.res"))));
    EXPECT_EQ(table.Nb_Materiaux(), 0);
}

TEST_F(Materiaux, SaveRefusesASemicolonInANameAndKeepsTheFile) {
    write("Old;1;1;1;1;1;;;;;\r\n");
    // The semicolon separates fields, so "A;B" would read back as two of them. The refusal has to
    // come before the old file is touched.
    table.remplace({vx::Materiau{QStringLiteral("A;B"), QStringLiteral("1")}});
    QString erreur;
    EXPECT_FALSE(vx::Save_Materiaux(table, path(), &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("A;B"))) << erreur.toStdString();
    EXPECT_EQ(bytes(), QByteArray("Old;1;1;1;1;1;;;;;\r\n"));
}

TEST_F(Materiaux, FailedSaveSaysSo) {
    table.remplace({vx::Materiau{QStringLiteral("A")}});
    const QString ailleurs = dir.filePath(QStringLiteral("no/such/folder/MATERIAUX.RES"));
    QString erreur;
    EXPECT_FALSE(vx::Save_Materiaux(table, ailleurs, &erreur));
    EXPECT_TRUE(erreur.contains(ailleurs)) << erreur.toStdString();
    EXPECT_FALSE(QFile::exists(ailleurs));

    // On the program folder's file the failure is shown.
    vx::ScriptedDialogs d;
    vx::ScopedDialogs scoped(&d);
    vx::folder::setProgram(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(vx::Save_Materiaux(table));
    // Reset ahead of the ASSERT below, which returns from the test on failure and would leave the
    // missing folder set for whatever runs next.
    vx::folder::setProgram(QString());
    ASSERT_EQ(d.messages().size(), 1);
    EXPECT_TRUE(d.messages()[0].contains(QStringLiteral("MATERIAUX.RES"))) << d.messages()[0].toStdString();
}

TEST_F(Materiaux, ListItemsSortedWithoutRegardToCase) {
    const QStringList lignes = {QStringLiteral("zinc;1;2;3;4;5;6;7;8;9;"), QStringLiteral("Blanc 20kg;42;2;65;6;50;100;300;1,2;0,8;"),
                                QStringLiteral(""), QStringLiteral("no field"), QStringLiteral("Mousse;1;1;1;1;1;;;;;")};
    // Five lines give four items: the empty line is skipped and the one without a semicolon
    // becomes "libre". The 50 blanks are appended to each name whatever its length, not used to
    // pad it to a width. A case-sensitive sort would put Mousse ahead of "libre".
    const QStringList items = vx::materiaux::items(lignes);
    const QString blancs(50, u' ');
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], QStringLiteral("Blanc 20kg") + blancs + QStringLiteral(";42;2;65;6;50;100;300;1,2;0,8;"));
    EXPECT_EQ(items[1], QStringLiteral("libre"));
    EXPECT_EQ(items[2], QStringLiteral("Mousse") + blancs + QStringLiteral(";1;1;1;1;1;;;;;"));
    EXPECT_EQ(items[3], QStringLiteral("zinc") + blancs + QStringLiteral(";1;2;3;4;5;6;7;8;9;"));
}

TEST_F(Materiaux, FieldsOfAnItemStopAtNine) {
    // The name before the first semicolon is not a field. Reading stops after nine values, and
    // text that no semicolon closes is left out, as in decoupe.
    EXPECT_EQ(vx::materiaux::champsItem(QStringLiteral("A   ;1;2;3;4;5;6;7;8;9;10;11;")),
              QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(vx::materiaux::champsItem(QStringLiteral("A;1;2;rest")), QStringList({"1", "2"}));
    EXPECT_TRUE(vx::materiaux::champsItem(QStringLiteral("libre")).isEmpty());
}

TEST(Lois, StraightLinesThroughTwoPoints) {
    // 40 % at 2 mm/s, 80 % at 8 mm/s.
    EXPECT_DOUBLE_EQ(*vx::Loi_Chauffe(40, 2, 80, 8, 5), 60);
    EXPECT_NEAR(*vx::Loi_Chauffe(40, 2, 80, 8, 4), 53.3333333, 1e-6);
    EXPECT_NEAR(*vx::Loi_Chauffe(40, 2, 80, 8, 10), 93.3333333, 1e-6);
    // The line carries on past its second point: the slope is (70 - 40) / (8 - 2) = 5, so 11 gives
    // 40 + 9 * 5 = 85.
    EXPECT_NEAR(*vx::Loi_Chauffe(40, 2, 70, 8, 11), 85, 1e-12);
    // Two points at the same speed have no slope, so the result is empty rather than a division by
    // zero.
    EXPECT_FALSE(vx::Loi_Chauffe(40, 3, 80, 3, 5).has_value());
    EXPECT_FALSE(vx::Loi_Chauffe(0, 0, 0, 0, 5).has_value());
    // Radiation 1,2 mm at 100 mm and 0,8 mm at 300 mm.
    EXPECT_NEAR(*vx::Loi_Rayonnement(100, 1.2, 300, 0.8, 200), 1.0, 1e-12);
    // The pairs run the other way round from Loi_Chauffe: here the abscissa comes first, so it is
    // the repeated 100 that leaves the law without a value.
    EXPECT_FALSE(vx::Loi_Rayonnement(100, 1, 100, 2, 100).has_value());
}

} // namespace

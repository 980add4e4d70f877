// The action script as data: the file's reader and writer, the save name,
// the reading of a row, the circle and the row operations of the form.
#include "tools/scriptrunner.h"
#include "tools/scripttable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using vx::tools::Ligne_Script;

namespace {

// Takes the cells in their stored order: action, synchro, back, value, heat. Heat defaults to an
// empty string because a line with four fields reads back that way.
Ligne_Script row(const char* a, const char* b, const char* c, const char* d, const char* e = "") {
    Ligne_Script l;
    l.cells = {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d), QString::fromUtf8(e)};
    return l;
}

} // namespace

TEST(ScriptFile, ReaderRules) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<Ligne_Script> rows;
    };
    // A field counts only once a ";" closes it, and a comma outside quotes ends the record. So
    // "[1] A;;;5,5;" gives a first record "[1] A;;;5" whose unclosed 5 is lost, then a record "5;"
    // that becomes a row of its own. Blanks are skipped before a record but kept inside a cell, as
    // in " x ". The accent is read both from UTF-8, as in the first case, and from the single byte
    // e9.
    const std::vector<Case> cases = {
        {"writer's line", "[9] Carré;x;;40;\r\n", {row("[9] Carré", "x", "", "40")}},
        {"fifth field fills heat, later ignored", "[1] A;;x;30;x;zz;yy;\r\n", {row("[1] A", "", "x", "30", "x")}},
        {"text after last ; dropped", "[3] M;;;20;tail", {row("[3] M", "", "", "20")}},
        {"comma splits the line into two rows", "[1] A;;;5,5;\r\n", {row("[1] A", "", "", ""), row("5", "", "", "")}},
        {"comma: the rest is the next record", "[1] A;;;5;,[2] R;;;6;", {row("[1] A", "", "", "5"), row("[2] R", "", "", "6")}},
        {"leading blanks skipped", "   [4] D; x ;;7;\n", {row("[4] D", " x ", "", "7")}},
        {"quoted record keeps its comma", "\"[1] A,b;;;5;\"\n", {row("[1] A,b", "", "", "5")}},
        {"unclosed quote runs to line end", "\"[2] R;;;6;\n[3] M;;;1;\n", {row("[2] R", "", "", "6"), row("[3] M", "", "", "1")}},
        {"text after closing quote dropped", "\"[1] A;;;5;\"junk,[2] R;;;1;\n",
         {row("[1] A", "", "", "5"), row("[2] R", "", "", "1")}},
        {"CR, LF and CR LF alike", "[1] A;;;1;\r[2] R;;;2;\n[3] M;;;3;\r\n",
         {row("[1] A", "", "", "1"), row("[2] R", "", "", "2"), row("[3] M", "", "", "3")}},
        {"record without ; gives an empty row", "hello\r\n", {row("", "", "", "")}},
        {"empty file", "", {}},
        {"Windows-1252 bytes", "[9] Carr\xe9;;;40;\r\n", {row("[9] Carré", "", "", "40")}},
    };
    for (const Case& c : cases) EXPECT_EQ(vx::tools::lireScript(c.bytes), c.rows) << c.name;
}

TEST(ScriptFile, WriterAndRoundTrip) {
    // The second row has nothing but heat, to show that empty cells still write their separators
    // and keep the mark in the fifth field.
    const std::vector<Ligne_Script> rows = {row("[9] Carré", "x", "", "40", "x"), row("", "", "", "", "x"),
                                            row("Avance sans numéro", "", "x", "12.5", "")};
    const QByteArray bytes = vx::tools::ecritScript(rows);
    // A row with heat gets a fifth field "x;"; a row without stays as four fields.
    EXPECT_EQ(bytes, QByteArray("[9] Carré;x;;40;x;\r\n;;;;x;\r\nAvance sans numéro;;x;12.5;\r\n"));
    // The heat cells survive a save and an open; a heat cell that is not
    // "x" (heat off) comes back empty.
    std::vector<Ligne_Script> expected = rows;
    EXPECT_EQ(vx::tools::lireScript(bytes), expected);
    // Heat is compared with its blanks removed, so " x " is written as a plain "x", while "o"
    // counts as off and leaves no fifth field.
    EXPECT_EQ(vx::tools::ecritScript({row("[1] A", "", "", "5", " x ")}), QByteArray("[1] A;;;5;x;\r\n"));
    EXPECT_EQ(vx::tools::lireScript(vx::tools::ecritScript({row("[1] A", "", "", "5", "o")})),
              std::vector<Ligne_Script>{row("[1] A", "", "", "5")});
    EXPECT_TRUE(vx::tools::ecritScript({}).isEmpty());

    // Rows whose text holds a comma or starts with a blank come back as they were.
    const std::vector<Ligne_Script> quoted = {row("[11] Cercle, diamètre", "x", "", "40", ""),
                                              row("  [1] Avance", "", "x", "1,5", ""),
                                              row("a,b", "c,d", "", "", "")};
    const QByteArray q = vx::tools::ecritScript(quoted);
    // The quotes enclose the whole record with its separators, not the single cell. Without them
    // the reader would cut the row at the comma, or drop the blanks in front of "[1] Avance".
    EXPECT_TRUE(q.startsWith("\"[11] Cercle, diamètre;x;;40;\"\r\n")) << q.constData();
    EXPECT_EQ(vx::tools::lireScript(q), quoted);

    QTemporaryDir dir;
    // The blanks round the name are removed before ".SAP" is added; otherwise they would become
    // part of the path.
    const QString path = vx::tools::cheminSauvegardeScript(u' ' + dir.filePath(QStringLiteral("essai")) + u' ');
    EXPECT_EQ(path, dir.filePath(QStringLiteral("essai.SAP")));
    ASSERT_TRUE(vx::tools::sauveScript(path, rows));
    const auto back = vx::tools::chargeScript(path);
    // Stops the test here if the load failed, since the next line dereferences the result.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, expected);

    QString erreur;
    EXPECT_FALSE(vx::tools::chargeScript(dir.filePath(QStringLiteral("absent.SAP")), &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("absent.SAP")));
    // The save does not create the folders it lacks: it returns false and leaves a text in erreur.
    EXPECT_FALSE(vx::tools::sauveScript(dir.filePath(QStringLiteral("no/such/dir/x.SAP")), rows, &erreur));
    EXPECT_FALSE(erreur.isEmpty());
}

TEST(ScriptFile, SaveName) {
    // A name made of blanks gives an empty path, not a file called ".SAP". A name that has an
    // extension keeps it.
    EXPECT_EQ(vx::tools::cheminSauvegardeScript(QStringLiteral("   ")), QString());
    EXPECT_EQ(vx::tools::cheminSauvegardeScript(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a.SAP"));
    EXPECT_EQ(vx::tools::cheminSauvegardeScript(QStringLiteral("/tmp/a.txt")), QStringLiteral("/tmp/a.txt"));
    // A dot in a folder name does not count.
    EXPECT_EQ(vx::tools::cheminSauvegardeScript(QStringLiteral("/home/u/.config/a")), QStringLiteral("/home/u/.config/a.SAP"));
}

TEST(ScriptRow, Readings) {
    struct Case {
        Ligne_Script l;
        const char* code;
        int action;
        int sync;
        bool back;
        double value;
        bool heat;
    };
    // Each cell has its own reading. The action counts only as an exact "[n]" at the start, so
    // "[13]" and "[ 1]" give 0 although code() still returns them. Synchro needs an "x" anywhere
    // in the cell, as in "axb", but heat must be just "x" once trimmed, so "xx" is off; a capital
    // "X" counts for neither. The value is the number at the front: "-3abc" gives -3 and an empty
    // cell 0.
    const std::vector<Case> cases = {
        {row("[1] Avance Gauche", "x", "x", "30", "x"), "[1]", 1, 1, true, 30, true},
        {row("[12] Retour", "", "", "", " x "), "[12]", 12, 0, false, 0, true},
        {row("[13] ?", "axb", "", "2.5", "xx"), "[13]", 0, 1, false, 2.5, false},
        {row("Avance", "", " x", "7,5", ""), "", 0, 0, true, 7.5, false},   // the grid's decimals
        {row("[ 1] A", "X", "", " 1e2", "X"), "[ 1]", 0, 0, false, 100, false},
        {row("[10]] P", "", "", "-3abc", ""), "[10]", 10, 0, false, -3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.l.code(), QString::fromLatin1(c.code)) << c.code;
        EXPECT_EQ(c.l.action(), c.action) << c.code;
        EXPECT_EQ(c.l.synchro(), c.sync) << c.code;
        EXPECT_EQ(c.l.guillotine(), c.back) << c.code;
        EXPECT_DOUBLE_EQ(c.l.valeur(), c.value) << c.code;
        EXPECT_EQ(c.l.chauffe(), c.heat) << c.code;
    }
    // cercle() finds "[11]" anywhere in the text, whereas action() wants it at the start, so the
    // two can disagree on the same row.
    EXPECT_TRUE(row("x [11] y", "", "", "").cercle());
    EXPECT_EQ(row("x [11] y", "", "", "").action(), 0);
}

// The value editor keeps the decimals it was given ("." typed reads as ",");
// its key filter takes a decimal number with a leading sign.
TEST(ScriptRow, ValueEditorKeepsDecimals) {
    // A separator with no digit after it is dropped, so "12," becomes "12"; a lone sign or
    // separator becomes "0".
    const std::pair<const char*, const char*> cases[] = {
        {"2,5", "2,5"}, {"2.5", "2,5"}, {"-7", "-7"}, {"12,", "12"}, {"0,00625", "0,00625"}, {"-", "0"}, {",", "0"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(vx::tools::valeurEditee(QString::fromLatin1(typed)), std::optional<QString>(QString::fromLatin1(kept)))
            << typed;
    // No text gives no value at all, which a caller can tell apart from a typed 0.
    EXPECT_EQ(vx::tools::valeurEditee(QString()), std::nullopt);
    const vx::PlainTextBox at2(QStringLiteral("2"));
    // The filter returns the character to insert, or 0 to refuse the key. A point becomes a comma,
    // and a comma is refused once the text has one.
    EXPECT_EQ(vx::tools::filtreValeur('.', at2), ',');
    EXPECT_EQ(vx::tools::filtreValeur('5', at2), '5');
    EXPECT_EQ(vx::tools::filtreValeur('a', at2), 0);
    EXPECT_EQ(vx::tools::filtreValeur(',', vx::PlainTextBox(QStringLiteral("2,5"))), 0);
    EXPECT_EQ(vx::tools::filtreValeur('-', vx::PlainTextBox(QStringLiteral("5"), 0)), '-');
}

TEST(ScriptCircle, TwentyThreePointsFromTheTop) {
    const auto p = vx::tools::cercleScript(40);
    // The angles run from 30 to 360 degrees by 15, which makes (360 - 30) / 15 + 1 = 23 points;
    // point i is at 30 + 15 i. x is half the sine and y half of the cosine less 1, so the start at
    // the top is (0, 0).
    ASSERT_EQ(p.size(), 23u);
    EXPECT_DOUBLE_EQ(p[0].x, 0.25);                      // 30 degrees
    EXPECT_DOUBLE_EQ(p[0].y, -0.066987298108);           // rounded to 12 decimals
    EXPECT_DOUBLE_EQ(p[4].x, 0.5);                       // 90: the front-most point
    EXPECT_DOUBLE_EQ(p[4].y, -0.5);
    EXPECT_DOUBLE_EQ(p[10].x, 0);                        // 180: the lowest point
    EXPECT_DOUBLE_EQ(p[10].y, -1);
    EXPECT_DOUBLE_EQ(p[16].x, -0.5);                     // 270
    // Compared exactly, because any remainder here would keep the circle from closing. Rounding to
    // 12 decimals removes the tiny sine that floating point gives at 360 degrees.
    EXPECT_EQ(p[22].x, 0);                               // 360: exactly the start
    EXPECT_EQ(p[22].y, 0);
    // Diameter units: the same points whatever the diameter.
    const auto q = vx::tools::cercleScript(7);
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_DOUBLE_EQ(p[i].x, q[i].x);
        EXPECT_DOUBLE_EQ(p[i].y, q[i].y);
    }
}

TEST(ScriptTable, RowOperations) {
    vx::tools::ScriptTable t;
    EXPECT_FALSE(t.supprime(1));
    // Rows are numbered from 1, row 0 being the header. The new row's number is returned, and its
    // heat is on from the start.
    EXPECT_EQ(t.ajoute(QStringLiteral("[1] A")), 1);
    EXPECT_EQ(t.ajoute(QStringLiteral("[2] B")), 2);
    EXPECT_EQ(t.ajoute(QStringLiteral("[3] C")), 3);
    EXPECT_EQ(t.cell(3, 5), QStringLiteral("x"));
    EXPECT_EQ(t.cell(3, 4), QString());
    // Turning one heat cell off makes the rows differ, so the moves below can show whether heat
    // travels with a row.
    t.bascule(1, 5);   // row 1 heat off
    t.setCell(3, 4, QStringLiteral("12"));

    // The third row moved up twice comes first; the heat cells stay.
    auto r = t.monte(3);
    ASSERT_EQ(r, 2);
    EXPECT_EQ(t.cell(2, 0), QStringLiteral(">>"));
    EXPECT_EQ(t.cell(3, 0), QString());
    r = t.monte(*r);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("[3] C"));
    EXPECT_EQ(t.cell(1, 4), QStringLiteral("12"));
    // The action and the value moved up, but heat belongs to the place: "[3] C" had it on and now
    // sits in row 1, where it is off.
    EXPECT_EQ(t.cell(1, 5), QString());          // row 1's heat stayed off
    EXPECT_EQ(t.cell(3, 1), QStringLiteral("[2] B"));
    EXPECT_FALSE(t.monte(1));
    EXPECT_FALSE(t.descend(3));
    EXPECT_EQ(t.descend(1), 2);
    EXPECT_EQ(t.cell(2, 1), QStringLiteral("[3] C"));

    // Cell toggles on columns 2, 3 and 5 only.
    t.bascule(2, 2);
    EXPECT_EQ(t.cell(2, 2), QStringLiteral("x"));
    t.bascule(2, 2);
    EXPECT_EQ(t.cell(2, 2), QString());
    // Only an "x" is cleared by a toggle; other text, like an empty cell, turns into "x".
    t.setCell(2, 3, QStringLiteral("y"));
    t.bascule(2, 3);
    EXPECT_EQ(t.cell(2, 3), QStringLiteral("x"));
    t.bascule(2, 4);
    EXPECT_EQ(t.cell(2, 4), QStringLiteral("12"));

    // Delete: never the header, never the last script row.
    EXPECT_FALSE(t.supprime(0));
    EXPECT_TRUE(t.supprime(1));
    EXPECT_TRUE(t.supprime(1));
    EXPECT_EQ(t.rows(), 1);
    EXPECT_FALSE(t.supprime(1));
    EXPECT_EQ(t.rows(), 1);
    // Unlike supprime, which keeps one script row, raz empties the table down to 0 rows.
    t.raz();
    EXPECT_EQ(t.rows(), 0);
}

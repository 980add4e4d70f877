// The former editor's files: the reader's lines by view, failed loads that
// change nothing, the writer, the former list and its buttons, the hand-over
// through "temp.fus" and the transfer to the main window's charts.
#include "tools/formerdocument.h"
#include "app/wingfields.h"
#include "tools/formerfile.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "editors_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::tools;

namespace {

// The scripted dialogs answer file choices from "files" and record what is displayed in "shown",
// so a test can count messages without a window. scope_ takes the address of dialogs_, which must
// be declared first: members are destroyed in reverse, and the scope then ends while its target
// still lives.
class FormerFileTest : public vxtest::EditorFolders {
protected:
    vx::Control& nameBox(int i) { return vx::form(QStringLiteral("Main")).control(QStringLiteral("Text5"), i); }

    vx::ScriptedDialogs dialogs_;
    vx::ScopedDialogs scope_{&dialogs_};
};

// Each case stands between two good lines, so a count of 3 proves that an empty line becomes a
// point and is not dropped. In " 0.5 0.25" the first blank ends an empty X, so Y is 0.5 and the
// 0.25 is lost. In "0,5 0,25" reading stops at each comma, leaving 0 and 0.
TEST_F(FormerFileTest, ReaderLinesAsATable) {
    struct Case { const char* name; QByteArray line; Point2D point; };
    const Case cases[] = {
        {"as written", "0.1234567 -0.0456000", {0.1234567, -0.0456}},
        {"an empty line is (0, 0)", "", {0, 0}},
        {"a blank line is (0, 0)", "    ", {0, 0}},
        {"decimal commas read as 0", "0,5 0,25", {0, 0}},
        {"a leading blank: X empty, Y with its blanks skipped", " 0.5 0.25", {0, 0.5}},
        {"exponents E and D", "1E-2 5D1", {0.01, 50}},
        {"seven decimals", "0.123456789 2.00000004", {0.1234568, 2}},
        {"a word reads as 0", "abc 0.3", {0, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormerRead r = readFormerBytes("0.5 0.1\r\n" + c.line + "\r\n1.0 -0.2\r\n");
        ASSERT_TRUE(r.content.has_value());
        ASSERT_EQ(r.content->points.size(), 3u);
        EXPECT_DOUBLE_EQ(r.content->points[1].X, c.point.X);
        EXPECT_DOUBLE_EQ(r.content->points[1].Y, c.point.Y);
    }
    // The limits always take in the origin.
    const FormerRead r = readFormerBytes("0.5 0.1\n0.7 0.3\n");
    // Both X values are above 0, yet xmin is 0 and not 0.5, the smallest X read; ymin likewise.
    ASSERT_TRUE(r.content);
    EXPECT_EQ(r.content->xmin, 0.f);
    EXPECT_EQ(r.content->xmax, 0.7f);
    EXPECT_EQ(r.content->ymin, 0.f);
    EXPECT_EQ(r.content->ymax, 0.3f);
}

TEST_F(FormerFileTest, ReaderRefusesWhatItCannotRead) {
    struct Case { const char* name; QByteArray bytes; int number; int line; };
    const Case cases[] = {
        {"empty file", "", 9, 0},
        {"a line without a blank", "0.1 0.2\r\n0.3\r\n", 5, 2},
        {"a tab is not a blank", "0.1\t0.2\r\n", 5, 1},
        {"beyond single precision", "0.1 0.2\r\n1E39 0\r\n", 6, 2},
        {"beyond double precision", "1 1E400\r\n", 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormerRead r = readFormerBytes(c.bytes);
        EXPECT_FALSE(r.content.has_value());
        EXPECT_EQ(r.error.number, c.number);
        EXPECT_EQ(r.error.line, c.line);
    }
}

TEST_F(FormerFileTest, LoadByView) {
    const QByteArray seven = "0 0\r\n0.1 0.2\r\n0.3 0.1\r\n0.5 0.3\r\n0.7 -0.1\r\n0.9 0.2\r\n1 0\r\n";
    const QString file = inDir(QStringLiteral("seven.FUS"), seven);
    {
        SCOPED_TRACE("lower view negates positive Y only");
        FormerDocument d;
        d.setView(FormerView::Lower);
        // GetSeries takes the name by reference and can rewrite it, as the empty name below shows,
        // so it gets a copy of the constant path.
        QString name = file;
        ASSERT_TRUE(d.GetSeries(name));
        EXPECT_EQ(d.Nb_Inferieur, 7);
        EXPECT_EQ(d.Nb_Superieur, 0);
        EXPECT_EQ(d.Points_Inferieur[2], (Point2D{0.3, -0.1}));
        EXPECT_EQ(d.Points_Inferieur[4], (Point2D{0.7, -0.1}));
        EXPECT_EQ((*d.editor().Points_Edites)[2], (Point2D{0.3, -0.1}));
        EXPECT_EQ(d.title, file);
    }
    {
        SCOPED_TRACE("7 lines as a whole former: counts 3.5, lines 0 to 3 in the upper table");
        FormerDocument d;
        d.setView(FormerView::Whole);
        QString name = file;
        ASSERT_TRUE(d.GetSeries(name));
        // The half count keeps its fraction, 7 / 2 = 3.5, so it is not a table size: the upper
        // table holds 4 points, indexes 0 to 3, and the lower one keeps 4 default points.
        EXPECT_EQ(d.Nb_Superieur, 3.5);
        EXPECT_EQ(d.Nb_Inferieur, 3.5);
        ASSERT_EQ(d.Points_Superieur.size(), 4u);
        EXPECT_EQ(d.Points_Superieur[3], (Point2D{0.5, 0.3}));
        EXPECT_EQ(d.Points_Inferieur, Points(4));
        EXPECT_EQ(d.editor().Nb_Points, 7);
        // Row 0 of the grid is the heading, so 7 points make 8 rows and point i stands in row i +
        // 1: row 7 is the last point, X = 1.
        EXPECT_EQ(d.editor().Grille.size(), 8u);
        EXPECT_EQ(d.editor().Grille[7][1], QStringLiteral("1,0000000"));
        EXPECT_EQ(d.editor().Grille[0][1], QStringLiteral("X       "));
        EXPECT_EQ(d.editor().HScroll3Max, 7);
    }
    {
        SCOPED_TRACE("assembly view: only the working list");
        FormerDocument d;
        d.setView(FormerView::Assembly);
        QString name = file;
        ASSERT_TRUE(d.GetSeries(name));
        EXPECT_EQ(d.Points_Superieur, Points(4));
        EXPECT_EQ(d.Points_Inferieur, Points(4));
        EXPECT_EQ((*d.editor().Points_Edites)[4], (Point2D{0.7, -0.1}));
    }
    {
        SCOPED_TRACE("an empty name reads TUBE.FUS from the program folder, never the current one");
        // The two files differ in length, 3 lines against 2, so the count of 3 below tells which
        // was read. The lower-case name also shows that the search ignores case.
        writeFile(prog_.filePath(QStringLiteral("tube.fus")), "0 0\r\n0.5 0.5\r\n1 0\r\n");
        inDir(QStringLiteral("TUBE.FUS"), "0 0\r\n1 0\r\n");
        FormerDocument d;
        QString name;
        ASSERT_TRUE(d.GetSeries(name));
        EXPECT_EQ(name, QStringLiteral("TUBE.FUS"));
        EXPECT_EQ(d.title, QStringLiteral("TUBE.FUS"));
        EXPECT_EQ(d.Nb_Superieur, 3);
    }
}

TEST_F(FormerFileTest, AFailedLoadKeepsThePreviousFormer) {
    FormerDocument d;
    d.setView(FormerView::Upper);
    QString first = inDir(QStringLiteral("first.FUS"), "0 0\r\n0.5 0.2\r\n1 0\r\n");
    ASSERT_TRUE(d.GetSeries(first));
    // These copies are the reference for each failed load: a reader that filled the grid or tables
    // line by line before meeting the error would differ from them.
    const auto grid = d.editor().Grille;
    const auto upper = d.Points_Superieur;
    const QString bad[] = {inDir(QStringLiteral("empty.FUS"), ""), inDir(QStringLiteral("noblank.FUS"), "0 0\r\n0.5\r\n"),
                           inDir(QStringLiteral("huge.FUS"), "0 0\r\n1E40 0\r\n"), dir_.filePath(QStringLiteral("none.FUS"))};
    for (const QString& path : bad) {
        SCOPED_TRACE(path.toStdString());
        dialogs_.shown.clear();
        QString name = path;
        EXPECT_FALSE(d.GetSeries(name));
        ASSERT_EQ(dialogs_.messages().size(), 1);
        EXPECT_TRUE(dialogs_.messages()[0].contains(path));
        EXPECT_EQ(d.title, first);
        EXPECT_EQ(d.Nb_Superieur, 3);
        EXPECT_EQ(d.editor().Nb_Points, 3);
        EXPECT_EQ(d.editor().Grille, grid);
        EXPECT_EQ(d.Points_Superieur, upper);
    }
    // "&Ouvrir" of a bad file keeps the view too.
    dialogs_.files.push_back(bad[1]);
    // A successful open switches to the whole view, as SaveAndReload checks, so the switch must
    // not happen before the file has been read.
    EXPECT_FALSE(d.open());
    EXPECT_EQ(d.view, FormerView::Upper);
}

TEST_F(FormerFileTest, SaveAndReload) {
    FormerDocument d;
    dialogs_.files.push_back(inDir(QStringLiteral("src.FUS"), "0 0\r\n0.25 0.125\r\n1 -0.0456\r\n"));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.view, FormerView::Whole);
    EXPECT_EQ(d.Nb_Superieur, 0);
    EXPECT_TRUE(d.listButtonsVisible);
    // Only the grid cell changes here, not the point list; the "1.0000000" that opens the saved
    // file shows that the writer takes the grid's text.
    d.editor().Grille[1][1] = QStringLiteral(" 1 ");   // a typed whole number
    dialogs_.files.push_back(dir_.filePath(QStringLiteral("out")));
    ASSERT_TRUE(d.saveAs());
    const QString out = dir_.filePath(QStringLiteral("out.FUS"));
    EXPECT_EQ(d.Tampon, out);
    // The file has decimal points, seven decimals and CR LF, while the grid shows commas.
    // Reloading depends on this: the reader stops at a comma, so "0,25" would come back as 0.
    EXPECT_EQ(readFile(out), QByteArray("1.0000000 0.0000000\r\n0.2500000 0.1250000\r\n1.0000000 -0.0456000\r\n"));
    FormerDocument back;
    dialogs_.files.push_back(out);
    ASSERT_TRUE(back.open());
    EXPECT_EQ(*back.editor().Points_Edites, (Points{{1, 0}, {0.25, 0.125}, {1, -0.0456}}));

    // Names: ".FUS" only when the file name has no "."; a bare name goes to the current folder.
    EXPECT_EQ(formerSavePath(QStringLiteral("/a/v1.2/nez")), QStringLiteral("/a/v1.2/nez.FUS"));
    EXPECT_EQ(formerSavePath(QStringLiteral("C:\\V1.2\\nez")), QStringLiteral("C:\\V1.2\\nez.FUS"));
    EXPECT_EQ(formerSavePath(QStringLiteral("nez.fus")), QStringLiteral("nez.fus"));
    EXPECT_EQ(formerSavePath(QStringLiteral("  ")), QString());
    dialogs_.files.push_back(QStringLiteral("bare"));
    ASSERT_TRUE(d.saveAs());
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("bare.FUS"))));
}

TEST_F(FormerFileTest, AFailedSaveSaysSoAndLeavesTheFile) {
    FormerDocument d;
    dialogs_.files.push_back(inDir(QStringLiteral("src.FUS"), "0 0\r\n1 0\r\n"));
    ASSERT_TRUE(d.open());
    dialogs_.shown.clear();
    dialogs_.files.push_back(dir_.filePath(QStringLiteral("no/such/dir/x.FUS")));
    EXPECT_FALSE(d.saveAs());
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].contains(QStringLiteral("x.FUS")));
    dialogs_.files.push_back(QString());
    EXPECT_FALSE(d.saveAs());
    EXPECT_EQ(dialogs_.messages().size(), 1);
}

// The name lies between the last separator, "/" or "\", and the dot after it. "Couple1" has no dot
// and gives an empty name, which fits the refusal of "Couple2" by "<<" in the next test.
TEST_F(FormerFileTest, ListNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Formes\\A12.FUS", "A12"}, {"C:\\V1.2\\A12.FUS", "A12"}, {"A12.FUS", "A12"},
        {"/home/u/v1.2/nez.fus", "nez"}, {"Couple1", ""}};
    for (auto [in, want] : cases) EXPECT_EQ(formerListName(QString::fromLatin1(in)), QString::fromLatin1(want)) << in;
}

TEST_F(FormerFileTest, TheListAndItsButtons) {
    // The list's formers are the program's own files: in the program folder.
    writeFile(prog_.filePath(QStringLiteral("Couple1.FUS")), "0 0\r\n0.5 0.3\r\n1 0\r\n");
    inDir(QStringLiteral("Couple1.FUS"), "0 0\r\n1 0\r\n");
    const QString list = prog_.filePath(QStringLiteral("COUPLES.REP"));
    {
        SCOPED_TRACE("a missing list is created with Couple1, without a message");
        FormerDocument d;
        // Creating the list file does not fill this document's box, which stays empty and
        // disabled; Couple1 appears when the next document loads the file.
        d.load();
        EXPECT_EQ(readFile(list), QByteArray("Couple1\r\n"));
        EXPECT_TRUE(d.Combo1.isEmpty());
        EXPECT_FALSE(d.Combo1Enabled);
        EXPECT_TRUE(dialogs_.messages().isEmpty());
    }
    FormerDocument d;
    d.load();
    ASSERT_EQ(d.Combo1, QStringList{QStringLiteral("Couple1")});
    EXPECT_TRUE(d.Combo1Enabled);
    EXPECT_EQ(d.title, QStringLiteral("Couple1.FUS"));
    EXPECT_EQ(d.Nb_Superieur, 3);
    EXPECT_EQ(d.Text4, QStringLiteral("1"));
    // Loading from the list leaves the bare entry in Tampon, without the extension shown in the
    // title. "<<" takes its path from this same field.
    EXPECT_EQ(d.Tampon, QStringLiteral("Couple1"));

    // "<<": a path without "." adds nothing; the name is cut from the last file name.
    d.Tampon = QStringLiteral("Couple2");
    EXPECT_FALSE(d.addToList());
    d.Tampon = QStringLiteral("C:\\V1.2\\A12.FUS");
    ASSERT_TRUE(d.addToList());
    EXPECT_EQ(d.Combo1, (QStringList{QStringLiteral("Couple1"), QStringLiteral("A12")}));
    EXPECT_EQ(d.combo1Text(), QStringLiteral("A12"));
    EXPECT_EQ(d.title, QStringLiteral("Couple1.FUS"));   // nothing loaded
    EXPECT_EQ(readFile(list), QByteArray("Couple1\r\nA12\r\n"));
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].contains(QStringLiteral("A12")));

    // ">>" twice: an empty list and an empty file; the next opening starts again with Couple1.
    ASSERT_TRUE(d.removeFromList());
    d.Combo1Index = 0;
    ASSERT_TRUE(d.removeFromList());
    EXPECT_TRUE(d.Combo1.isEmpty());
    EXPECT_EQ(readFile(list), QByteArray());
    EXPECT_TRUE(dialogs_.messages().back().contains(QStringLiteral("Couple1")));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Couple1.FUS"))));   // no former file deleted
    FormerDocument next;
    next.load();
    EXPECT_EQ(readFile(list), QByteArray("Couple1\r\n"));
}

// A former opened with "&Ouvrir" is the list's chosen former: the entry
// naming that very file, else its name shown in the list for this session
// (the list file is written by "<<" and ">>" only, never with an entry it
// does not hold). Its halves are read from the file opened.
TEST_F(FormerFileTest, AnOpenedFormerIsTheListsChosenFormer) {
    writeFile(prog_.filePath(QStringLiteral("Couple1.FUS")), "0 0\r\n0.5 0.3\r\n1 0\r\n");
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("autres")));
    const QString nez = inDir(QStringLiteral("autres/Nez.FUS"), "0 0\r\n0.25 0.2\r\n0.5 0.4\r\n0.75 0.2\r\n1 0\r\n");
    const QString list = prog_.filePath(QStringLiteral("COUPLES.REP"));
    writeFile(list, "Couple1\r\n");
    FormerDocument d;
    d.load();

    dialogs_.files = {nez};
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.Combo1, (QStringList{QStringLiteral("Couple1"), QStringLiteral("Nez")}));
    EXPECT_EQ(d.combo1Text(), QStringLiteral("Nez"));
    EXPECT_TRUE(d.Combo1Enabled);
    // The lower half is shown: positive Y is negated, so (0.5, 0.4) becomes (0.5, -0.4). The
    // program folder holds no Nez.FUS, so looking the entry up there by name would find nothing.
    d.clickImage6();
    EXPECT_EQ(d.Nb_Inferieur, 5);
    EXPECT_EQ(d.Points_Inferieur[2], (Point2D{0.5, -0.4}));

    // The list's own entry for the same file is chosen; the session's entry goes.
    dialogs_.files = {prog_.filePath(QStringLiteral("Couple1.FUS"))};
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.Combo1, QStringList{QStringLiteral("Couple1")});
    EXPECT_EQ(d.Combo1Index, 0);

    // "<<" writes the opened former's entry once.
    dialogs_.files = {nez};
    ASSERT_TRUE(d.open());
    // Nez is already in Combo1 as the session's entry, so "<<" must not append it twice; what
    // changes is the file, which gets its line now.
    ASSERT_TRUE(d.addToList());
    EXPECT_EQ(d.Combo1, (QStringList{QStringLiteral("Couple1"), QStringLiteral("Nez")}));
    EXPECT_EQ(readFile(list), QByteArray("Couple1\r\nNez\r\n"));

    // ">>" on a session's entry leaves the file alone; ">>" on another keeps
    // the session's entry out of the file.
    const QString queue = inDir(QStringLiteral("autres/Queue.FUS"), "0 0\r\n1 0\r\n");
    dialogs_.files = {queue};
    ASSERT_TRUE(d.open());
    ASSERT_TRUE(d.removeFromList());
    EXPECT_EQ(d.Combo1, (QStringList{QStringLiteral("Couple1"), QStringLiteral("Nez")}));
    EXPECT_EQ(readFile(list), QByteArray("Couple1\r\nNez\r\n"));
    dialogs_.files = {queue};
    ASSERT_TRUE(d.open());
    // With Couple1 chosen, Queue is only a bystander: writing Combo1 out as it stands would put
    // Queue into the file, so "Nez" alone is expected.
    d.Combo1Index = 0;
    ASSERT_TRUE(d.removeFromList());
    EXPECT_EQ(d.Combo1, (QStringList{QStringLiteral("Nez"), QStringLiteral("Queue")}));
    EXPECT_EQ(readFile(list), QByteArray("Nez\r\n"));
}

TEST_F(FormerFileTest, ListFailuresChangeNothing) {
    const QString list = prog_.filePath(QStringLiteral("COUPLES.REP"));
    // A list that is there but cannot be read is named and left alone.
    QDir(prog_.path()).mkpath(QStringLiteral("COUPLES.REP/inside"));
    // A folder in the list's place makes reading and writing fail without relying on permissions,
    // which a privileged user could bypass. The folder inside keeps it from being empty, so it
    // cannot simply be removed and replaced.
    FormerDocument d;
    d.load();
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].contains(list));
    EXPECT_TRUE(QFileInfo(list).isDir());
    // A list that cannot be written: "<<" and ">>" say so and keep the entries.
    d.Combo1 = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    d.Combo1Index = 0;
    // This path has a dot and yields the name C, so the refusal must come from the failed write.
    // The entries may change only once the file is written.
    d.Tampon = QStringLiteral("/x/C.FUS");
    EXPECT_FALSE(d.addToList());
    EXPECT_FALSE(d.removeFromList());
    EXPECT_EQ(d.Combo1, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(d.Combo1Tag.isEmpty());
    EXPECT_EQ(dialogs_.messages().size(), 3);
}

TEST_F(FormerFileTest, TheListFileIsFoundWithoutRegardToCase) {
    writeFile(prog_.filePath(QStringLiteral("couples.rep")), "Tube\r\n");
    writeFile(prog_.filePath(QStringLiteral("tube.fus")), "0 0\r\n0.5 0.5\r\n1 0\r\n");
    FormerDocument d;
    d.load();
    EXPECT_EQ(d.Combo1, QStringList{QStringLiteral("Tube")});
    EXPECT_EQ(d.Nb_Superieur, 3);
    EXPECT_FALSE(QFile::exists(prog_.filePath(QStringLiteral("COUPLES.REP"))));
}

TEST_F(FormerFileTest, TheRootChartIsTakenOverThroughTempFus) {
    vx::PointTable t(3, 2);
    // The cells mix whole numbers, decimal commas and a negative value; temp.fus gets them with
    // points and seven decimals. Table rows and columns count from 1, hence the + 1 in the loop.
    const char* cells[3][2] = {{"1", "0"}, {"0,5", "0,0612345"}, {"0", "-0,04"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) t.set(r + 1, c + 1, QString::fromLatin1(cells[r][c]));
    vx::rootChart().setChartData(t);
    FormerDocument d;
    // This Tag is the request that activate acts on. The call clears it, so the second activate
    // must not write temp.fus again.
    d.Tag = QStringLiteral("1");
    d.activate();
    EXPECT_TRUE(d.Tag.isEmpty());
    const QString temp = prog_.filePath(QStringLiteral("temp.fus"));
    EXPECT_EQ(readFile(temp), QByteArray("1.0000000 0.0000000\r\n0.5000000 0.0612345\r\n0.0000000 -0.0400000\r\n"));
    EXPECT_EQ(d.title, temp);
    EXPECT_EQ(d.Nb_Superieur, 3);   // the upper view at the first opening
    // Without a request nothing is written.
    QFile::remove(temp);
    d.activate();
    EXPECT_FALSE(QFile::exists(temp));
}

TEST_F(FormerFileTest, TransferToTheMainWindow) {
    FormerDocument d;
    int mainCalls = 0;
    d.mainChanged = [&] { ++mainCalls; };
    {
        SCOPED_TRACE("an empty grid sends nothing and says why");
        vx::rootChart().setVisible(false);
        nameBox(0).setText(QStringLiteral("ROOT.DAT"));
        // The heading row alone means no points. The chart is hidden and its name filled
        // beforehand, so a transfer that touched either before checking the grid would be noticed.
        d.editor().Grille.resize(1);
        EXPECT_FALSE(d.avant());
        EXPECT_FALSE(d.arriere());
        EXPECT_EQ(dialogs_.messages().size(), 2);
        EXPECT_FALSE(vx::rootChart().isVisible());
        EXPECT_EQ(nameBox(0).text(), QStringLiteral("ROOT.DAT"));
        EXPECT_EQ(mainCalls, 0);
    }
    dialogs_.files.push_back(inDir(QStringLiteral("f.FUS"), "0 0\r\n0.5 0.25\r\n1 0\r\n"));
    ASSERT_TRUE(d.open());
    {
        SCOPED_TRACE("Arrière with a hidden root chart fills both");
        // "Arrière" goes by the root chart's visibility: hidden, the former is sent to both ends;
        // shown, to the tip alone, as the next block checks.
        vx::rootChart().setVisible(false);
        vx::tipChart().setVisible(false);
        ASSERT_TRUE(d.arriere());
        EXPECT_TRUE(vx::rootChart().isVisible());
        EXPECT_TRUE(vx::tipChart().isVisible());
        // Chart rows count from 1 and the grid has its heading in row 0, so row 2 is the second
        // point in both; column 2 is its Y.
        EXPECT_EQ(vx::rootChart().cell(2, 2), QStringLiteral("0,2500000"));
        EXPECT_EQ(vx::tipChart().cell(2, 2), QStringLiteral("0,2500000"));
        EXPECT_EQ(nameBox(0).text(), d.title);
        EXPECT_EQ(nameBox(1).text(), d.title);
        EXPECT_EQ(vx::g().Fichier_Emplanture, d.title);
        EXPECT_EQ(vx::g().Fichier_Saumon, d.title);
    }
    {
        SCOPED_TRACE("Arrière with the root chart shown changes the tip only");
        // The point list still has 0.25, so "0,3000000" in the tip shows that the transfer reads
        // the grid and brings its text to seven decimals.
        d.editor().Grille[2][2] = QStringLiteral("0,3");
        ASSERT_TRUE(d.arriere());
        EXPECT_EQ(vx::rootChart().cell(2, 2), QStringLiteral("0,2500000"));
        EXPECT_EQ(vx::tipChart().cell(2, 2), QStringLiteral("0,3000000"));
    }
    // avAr writes the root chart although it is shown, where "Arrière" has just left it at 0.25.
    EXPECT_TRUE(d.avAr());
    EXPECT_EQ(vx::rootChart().cell(2, 2), QStringLiteral("0,3000000"));
    EXPECT_GT(mainCalls, 0);
}

TEST_F(FormerFileTest, ZoomWindowsAndAFormerOnTheYAxis) {
    // A window is X low, X high, Y low, Y high. For zoom v both lows are -0.2 + v/10 and the highs
    // 1.01 - v/10 and 0.6 - v/10, so 3 gives 0.1, 0.71, 0.1 and 0.3.
    const std::tuple<int, std::array<float, 4>> cases[] = {
        {3, {0.1f, 0.71f, 0.1f, 0.3f}}, {-5, {-0.7f, 1.51f, -0.7f, 1.1f}}, {0, {-0.2f, 1.01f, -0.2f, 0.6f}}};
    for (const auto& [v, w] : cases) {
        const auto got = PointEditor::zoomWindow(v, PointEditorConfig::former());
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], w[i], 1e-6) << v << ' ' << i;
    }
    // Every X at 0: no axes for the file's limits, and the load ends.
    FormerDocument d;
    QString name = inDir(QStringLiteral("axis.FUS"), "0 0\r\n0 0.5\r\n0 1\r\n");
    // Good axes are drawn first, so a false axes.ok afterwards is the load's doing. With X at 0
    // throughout, both X limits are 0 and the window has no width; the next Zoom restores one that
    // has.
    d.Zoom();
    ASSERT_TRUE(d.editor().axes.ok);
    ASSERT_TRUE(d.GetSeries(name));
    EXPECT_FALSE(d.editor().axes.ok);
    EXPECT_TRUE(dialogs_.messages().isEmpty());
    d.Zoom();
    EXPECT_TRUE(d.editor().axes.ok);
}

} // namespace

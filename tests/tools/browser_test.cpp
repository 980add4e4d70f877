// The file browser: the preview's data lines and extents, and the deletion
// from the right button.
#include "tools/browser.h"

#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::tools;

namespace {

// Checks how the browser turns text lines into a preview and what a right press does to the file
// list. The preview tests compare the count, the rows, the formatted texts and the table that come
// from one parsed result. The file tests open a BrowserFiles on a temporary folder that SetUp has
// filled, and queue an answer in the scripted dialogs before rightPress, which asks its question
// during the call. They then compare the returned name with the list, the selection or the disk.
TEST(BrowserPreview, DataLines) {
    struct Case { const char* name; QStringList lines; Points rows; };
    // In "Q 0.5 0.3" the letter takes the place of X and counts as 0, so the point is (0, 0.5) and
    // 0.3 is left over. A refused file keeps no rows, not even those of its good first line.
    const Case cases[] = {
        {"a title with letters A to P is skipped", {"PROFILE 12.5", "0.5 0.02"}, {{0.5, 0.02}}},
        {"Q and lower-case letters do not disqualify", {"Q 0.5 0.3", "0.25 0.5 x"}, {{0, 0.5}, {0.25, 0.5}}},
        {"the point-count line 61. 61.", {"61. 61."}, {{61, 61}}},
        {"comma with ';', point with blank, point with tab", {"0,5;0,02", "0.5 0.02", "0.5\t0.02"},
         {{0.5, 0.02}, {0.5, 0.02}, {0.5, 0.02}}},
        {"no mark, empty and blank lines are skipped", {"", "  ", "12 5", "1.0 2.0"}, {{1, 2}}},
        {"a line without the separator in use is skipped", {"0,5;0,02", "0,75"}, {{0.5, 0.02}}},
        {"a comma text that is no number: the file is refused", {"0,5 0,02", "x,1 0,04"}, {}},
        {"capital exponents and negative Y, as other programs write them",
         {"MY TEST FOIL", "  1.00000  0.12600E-02", "  0.50000  0.61234E-01", "  0.00000  0.00000",
          "  0.50000 -0.40000E-01"},
         {{1, 0.00126}, {0.5, 0.0612340}, {0, 0}, {0.5, -0.04}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BrowserPreview p = previewLines(c.lines);
        EXPECT_EQ(p.count, int(c.rows.size()));
        // A size mismatch must end the test here, as the loop below indexes both lists.
        ASSERT_EQ(p.rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(p.rows[i].X, c.rows[i].X) << i;
            EXPECT_DOUBLE_EQ(p.rows[i].Y, c.rows[i].Y) << i;
        }
    }
}

TEST(BrowserPreview, ExtentsStartAtZero) {
    const BrowserPreview p = previewLines({"1.0 0.00126", "0.5 0.0612345678", "0.1 0.01"});
    // The order is count, largest X, smallest X, largest Y, smallest Y. The extremes start from 0,
    // so the smallest X is 0 although the points stop at 0.1.
    const auto t = p.texts();
    EXPECT_EQ(t[0], QStringLiteral("3"));
    EXPECT_EQ(t[1], QStringLiteral("1,0000000"));
    EXPECT_EQ(t[2], QStringLiteral("0,0000000"));   // every X above 0
    EXPECT_EQ(t[3], QStringLiteral("0,0612346"));
    EXPECT_EQ(t[4], QStringLiteral("0,0000000"));   // every Y above 0
    EXPECT_EQ(p.table().at(2, 2), QStringLiteral("0,0612346"));   // as the main window loads it
    EXPECT_EQ(previewLines({"1.0 -0.0123", "0.0 0.0"}).texts()[4], QStringLiteral("-0,0123000"));
}

TEST(BrowserPreview, AFileThatCannotBeReadGivesZeros) {
    // A missing file; a number beyond the range of a double after a point
    // read first.
    for (const BrowserPreview& p :
         {previewFile(QStringLiteral("/nonexistent/none.dat")), previewLines({"1.00 0.0", "0.5 0.29E702"})}) {
        const auto t = p.texts();
        EXPECT_EQ(t[0], QStringLiteral("0"));
        for (int i = 1; i < 5; ++i) EXPECT_EQ(t[i], QStringLiteral("0,0000000"));
        EXPECT_EQ(p.table().rowCount(), 0);
    }
}

class BrowserFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::g().Langue = QStringLiteral("0");
        vx::folder::setProgram(qEnvironmentVariable("VX_PROGRAM_DIR"));
        // Three names end in "dat" in differing case; the other two must stay out of the default
        // list. The two data lines written to each file give the preview count of 2 checked after
        // a deletion.
        for (const char* n : {"a.dat", "B.DAT", "c.Dat", "d.FUS", "e.txt"}) {
            QFile f(dir_.filePath(QString::fromLatin1(n)));
            f.open(QIODevice::WriteOnly);
            f.write("1.0 0.0\r\n0.5 0.1\r\n");
        }
    }
    // The program folder is global state and would otherwise carry over into later tests.
    void TearDown() override { vx::folder::setProgram(QString()); }
    QTemporaryDir dir_;
    vx::ScriptedDialogs dialogs_;
    // Declared after dialogs_ because it holds its address: members are destroyed in reverse
    // order, so the scope ends first.
    vx::ScopedDialogs scope_{&dialogs_};
};

TEST_F(BrowserFilesTest, PatternsIgnoreCase) {
    BrowserFiles f(dir_.path());
    EXPECT_EQ(f.files(), (QStringList{"a.dat", "B.DAT", "c.Dat"}));
    f.setPattern(QStringLiteral("FUS"));
    EXPECT_EQ(f.files(), QStringList{"d.FUS"});
}

TEST_F(BrowserFilesTest, RightPressAsksAboutTheClickedFileAndNoDeletesNothing) {
    BrowserFiles f(dir_.path());
    // Selecting another file first shows that the question concerns the clicked name, not the
    // selected one.
    f.select(QStringLiteral("a.dat"));
    dialogs_.answers = {vx::answer::No};
    EXPECT_EQ(f.rightPress(QStringLiteral("c.Dat")), QString());
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_TRUE(dialogs_.shown[0].text.endsWith(QStringLiteral("\nc.Dat")));
    EXPECT_EQ(dialogs_.shown[0].title, QStringLiteral("ATTENTION"));
    // The press moves the selection even when the answer is No.
    EXPECT_EQ(f.selected(), QStringLiteral("c.Dat"));
    EXPECT_EQ(f.files().size(), 3);

    dialogs_.answers = {vx::answer::Yes};
    EXPECT_EQ(f.rightPress(QStringLiteral("B.DAT")), QStringLiteral("B.DAT"));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("B.DAT"))));
    EXPECT_EQ(f.files(), (QStringList{"a.dat", "c.Dat"}));
    // Once B.DAT is gone the selection falls on a.dat, and the preview follows it.
    EXPECT_EQ(f.selected(), QStringLiteral("a.dat"));
    EXPECT_EQ(f.preview().count, 2);
}

TEST_F(BrowserFilesTest, AFileThatCannotBeDeletedIsReported) {
    BrowserFiles f(dir_.path());
    QFile::remove(dir_.filePath(QStringLiteral("a.dat")));   // gone behind the list's back
    dialogs_.answers = {vx::answer::Yes};
    // A failed deletion returns the same empty name as a No, so the second message is what tells
    // them apart.
    EXPECT_EQ(f.rightPress(QStringLiteral("a.dat")), QString());
    ASSERT_EQ(dialogs_.messages().size(), 2);
    EXPECT_TRUE(dialogs_.messages()[1].startsWith(QStringLiteral("Suppression impossible")));
}

} // namespace

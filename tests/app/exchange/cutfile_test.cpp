// CUT files: the lines an export writes, the split of a CUT file into a
// root and a tip profile, and the names of the files made.
#include "app/cutfile.h"
#include "platform/vxerror.h"

#include <QDir>
#include <gtest/gtest.h>

using vx::CellPair;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

std::vector<CellPair> rows(std::initializer_list<std::pair<const char*, const char*>> r) {
    std::vector<CellPair> v;
    for (const auto& [x, y] : r) v.emplace_back(QString::fromUtf8(x), QString::fromUtf8(y));
    return v;
}

} // namespace

TEST(CutExport, LinesWorkedOutByHand) {
    // Root of 5 rows (4 written), tip of 6 rows (5 written): the root's
    // fifth line is "0" and "0".
    const auto root = rows({{"10", "0"}, {"10,0096", "0"}, {"0", "0"}, {"10", "24"}, {"5", "5"}});
    const auto tip = rows({{"1,5", "0,25"}, {"2", "1"}, {"3", "-1"}, {"4", "0"}, {"5", "0,5"}, {"9", "9"}});
    const QStringList lines = vx::cutExportLines(root, tip);
    const QStringList expected{
        // From row 4 (10, 24) to (10, 0): 24 / 2.4 = 10.
        QStringLiteral("T:10,00 XG:10 YG:0 XD:1,5 YD:0,25 "),
        // 0.0096 / 2.4 = 0.004.
        QStringLiteral("T:0,00 XG:10,0096 YG:0 XD:2 YD:1 "),
        // 10.0096 / 2.4 = 4.1706...
        QStringLiteral("T:4,17 XG:0 YG:0 XD:3 YD:-1 "),
        // sqrt(10^2 + 24^2) = 26; 26 / 2.4 = 10.8333...
        QStringLiteral("T:10,83 XG:10 YG:24 XD:4 YD:0 "),
        // Past the root's last written row: 0 and 0, back from (10, 24).
        QStringLiteral("T:10,83 XG:0 YG:0 XD:5 YD:0,5 "),
    };
    EXPECT_EQ(lines, expected);
}

TEST(CutExport, RowCountsDecideTheLineCount) {
    std::vector<CellPair> root, tip;
    for (int i = 0; i < 40; ++i) root.emplace_back(QStringLiteral("1"), QStringLiteral("2"));
    for (int i = 0; i < 50; ++i) tip.emplace_back(QStringLiteral("3"), QStringLiteral("4"));
    const QStringList lines = vx::cutExportLines(root, tip);
    ASSERT_EQ(lines.size(), 49);
    EXPECT_EQ(lines[38], QStringLiteral("T:0,00 XG:1 YG:2 XD:3 YD:4 "));
    for (int i = 39; i < 49; ++i) EXPECT_TRUE(lines[i].contains(QStringLiteral(" XG:0 YG:0 XD:3 YD:4 "))) << i;
    // The other way round the tip runs out.
    const QStringList swapped = vx::cutExportLines(tip, root);
    ASSERT_EQ(swapped.size(), 49);
    EXPECT_TRUE(swapped.back().endsWith(QStringLiteral(" XD:0 YD:0 ")));
    // One row on each side writes nothing.
    EXPECT_TRUE(vx::cutExportLines(rows({{"1", "1"}}), rows({{"1", "1"}})).isEmpty());
}

TEST(CutExport, ShortRootStartsFromItsFirstRowAndBadCellsFail) {
    // Fewer than four rows: the first time is measured from row 1.
    EXPECT_EQ(vx::cutExportLines(rows({{"0", "0"}, {"1", "1"}}), rows({{"0", "0"}, {"0", "0"}})),
              QStringList{QStringLiteral("T:0,00 XG:0 YG:0 XD:0 YD:0 ")});
    // A root cell that is not a number in the comma notation (or empty) fails.
    for (const char* bad : {"1.5", "", "abc"}) {
        try {
            vx::cutExportLines(rows({{"0", "0"}, {bad, "0"}, {"0", "0"}}), {});
            ADD_FAILURE() << bad;
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), 13) << bad;
        }
    }
}

TEST(CutExport, NameIsTheRootBaseName) {
    EXPECT_EQ(vx::cutExportName(QStringLiteral("NACA0012.DAT")), QStringLiteral("NACA0012.CUT"));
    EXPECT_EQ(vx::cutExportName(QStringLiteral("  E387.DAT ")), QStringLiteral("E387.CUT"));
    EXPECT_EQ(vx::cutExportName(QStringLiteral("CLARK.Y.DAT")), QStringLiteral("CLARK.Y.CUT"));
    EXPECT_EQ(vx::cutExportName(QStringLiteral("DATUM.DAT")), QStringLiteral("DATUM.CUT"));
    EXPECT_EQ(vx::cutExportName(QStringLiteral("TUBE.FUS")), QStringLiteral("TUBE.CUT"));
    EXPECT_EQ(vx::cutExportName(QStringLiteral("WING.PLT")), QStringLiteral("WING.CUT"));
    EXPECT_EQ(vx::cutExportName(QString()), QString());
}

TEST(CutSplit, ExportedLinesKeepTheirBlanks) {
    const auto s = vx::splitCutLines({QStringLiteral("T:0,21 XG:1,0000000 YG:0,0500000 XD:0,9000000 YD:-0,0100000 ")});
    EXPECT_FALSE(s.tooLong);
    // Root X, its blank, one blank, root Y and its blank.
    EXPECT_EQ(s.root, QStringList{QStringLiteral("1,0000000  0,0500000 ")});
    EXPECT_EQ(s.tip, QStringList{QStringLiteral("0,9000000  -0,0100000 ")});
}

TEST(CutSplit, ShortLongHwAndOddLines) {
    const QString l99 = QStringLiteral("T:0 XG:1 YG:2 XD:3 YD:4") + QString(99 - 23, u'5');
    const QStringList lines{
        QStringLiteral("Hw 12"),                           // skipped
        QStringLiteral("T:0 XG:1 YG:2 XD:3 YD:4"),         // short, no closing blank
        QStringLiteral("T:0 XG:1 YG:2 Hw XD:3 YD:4 "),     // holds Hw: skipped
        QString(),                                         // no tags: skipped
        QStringLiteral("; a comment"),                     // no tags: skipped
        QStringLiteral("T:0 YG:2 XG:1 XD:3 YD:4 "),        // tags out of order: skipped
        QStringLiteral("   ") + l99 + QStringLiteral("   "), // 99 characters once trimmed
        QStringLiteral("T:1 XG:7 YG:8 XD:9 YD:10 ") + QString(75, u'0'),   // 100: stops
        QStringLiteral("T:0 XG:11 YG:12 XD:13 YD:14 "),    // never read
    };
    const auto s = vx::splitCutLines(lines);
    EXPECT_TRUE(s.tooLong);
    ASSERT_EQ(s.root.size(), 2);
    EXPECT_EQ(s.root[0], QStringLiteral("1  2 "));
    EXPECT_EQ(s.tip[0], QStringLiteral("3  4"));
    EXPECT_EQ(s.root[1], QStringLiteral("1  2 "));
    EXPECT_EQ(s.tip[1], QStringLiteral("3  4") + QString(99 - 23, u'5') + QStringLiteral("   "));
}

TEST(CutSplit, ProfileFilesAreNamedFromTheFileNotFromTheFolder) {
    const auto p = vx::cutProfilePaths(QStringLiteral("/tmp/MY CUTS/Wing.cut"));
    EXPECT_EQ(p.root, QDir::toNativeSeparators(QStringLiteral("/tmp/MY CUTS/WINGe.dat")));
    EXPECT_EQ(p.tip, QDir::toNativeSeparators(QStringLiteral("/tmp/MY CUTS/WINGs.dat")));
    // A folder named CUT, a name holding "cut", a name with two dots.
    EXPECT_EQ(vx::cutProfilePaths(QStringLiteral("/data/CUT/a.CUT")).root, QStringLiteral("/data/CUT/Ae.dat"));
    EXPECT_EQ(vx::cutProfilePaths(QStringLiteral("/data/cutter.cut")).tip, QStringLiteral("/data/CUTTERs.dat"));
    EXPECT_EQ(vx::cutProfilePaths(QStringLiteral("/data/w.v2.cut")).root, QStringLiteral("/data/W.V2e.dat"));
}

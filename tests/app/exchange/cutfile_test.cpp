// CUT files: the lines an export writes, the split of a CUT file into a
// root and a tip profile, and the names of the files made.
#include "app/cutfile.h"
#include "exchange_fixture.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using vx::CellPair;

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

// --- Export and import with the profile charts ---

using CutFiles = ExchangeTest;

TEST_F(CutFiles, ExportWritesBothChartsIntoTheFolderTheUserChose) {
    show(vx::rootChart(), table({"1,0000000;0,0000000", "0,5000000;0,0600000", "0,0000000;0,0000000",
                                 "0,5000000;-0,0400000", "1,0000000;0,0000000"}));
    show(vx::tipChart(), table({"0,9000000;0,0000000", "0,4500000;0,0500000", "0,0000000;0,0000000",
                                "0,4500000;-0,0300000", "0,9000000;0,0000000"}));
    const QString out = vx::Export_CUT(QStringLiteral("NACA.DAT"));
    EXPECT_EQ(out, QDir::toNativeSeparators(work() + QStringLiteral("/NACA.CUT")));
    // Times: from row 4 (0.5, -0.04) to (1, 0): sqrt(0.25 + 0.0016) / 2.4 = 0.2090...;
    // then sqrt(0.25 + 0.0036) / 2.4 = 0.2098...; 0.5036 / 2.4 ...
    EXPECT_EQ(readBytes(out), QByteArray("T:0,21 XG:1,0000000 YG:0,0000000 XD:0,9000000 YD:0,0000000 \r\n"
                                         "T:0,21 XG:0,5000000 YG:0,0600000 XD:0,4500000 YD:0,0500000 \r\n"
                                         "T:0,21 XG:0,0000000 YG:0,0000000 XD:0,0000000 YD:0,0000000 \r\n"
                                         "T:0,21 XG:0,5000000 YG:-0,0400000 XD:0,4500000 YD:-0,0300000 \r\n"));
    // The message names where the file was written.
    EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("CUT écrit : ") + out});
    // Nothing in the program folder or the process's working folder.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("NACA.CUT"))));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("NACA.CUT"))));
}

TEST_F(CutFiles, ExportRefusesHiddenChartsBadCellsAndUnwritableFolders) {
    const QString out = work() + QStringLiteral("/W.CUT");
    writeBytes(out, "old\r\n");
    show(vx::rootChart(), table({"1;0", "0;0", "1;0"}));
    vx::tipChart().setChartData(table({"1;0", "0;0", "1;0"}));   // hidden
    EXPECT_TRUE(vx::Export_CUT(QStringLiteral("W.DAT")).isEmpty());
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(readBytes(out), QByteArray("old\r\n"));

    // A root cell that is not a number: its error is shown, the old file stays.
    vx::tipChart().setVisible(true);
    show(vx::rootChart(), table({"1;0", "0.5;0", "1;0"}));
    EXPECT_TRUE(vx::Export_CUT(QStringLiteral("W.DAT")).isEmpty());
    EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Type mismatch")});
    EXPECT_EQ(readBytes(out), QByteArray("old\r\n"));

    // A folder that does not exist: the failure is shown, no success message.
    dialogs_.shown.clear();
    show(vx::rootChart(), table({"1;0", "0;0", "1;0"}));
    vx::folder::setCurrent(path(QStringLiteral("missing")));
    EXPECT_TRUE(vx::Export_CUT(QStringLiteral("W.DAT")).isEmpty());
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages().front().startsWith(QStringLiteral("Enregistrement impossible")));
}

TEST_F(CutFiles, ImportSplitsBesideTheCutFileAndLoadsBothCharts) {
    QDir(tmp_.path()).mkdir(QStringLiteral("CUT files"));
    const QString cut = path(QStringLiteral("CUT files/wing.cut"));
    writeBytes(cut, "Hw 10 20\r\n"
                    "T:0,21 XG:1,0000000 YG:0,0000000 XD:0,9000000 YD:0,0000000 \r\n"
                    "T:0 XG:0.5 YG:0.06 XD:0.45 YD:0.05\n"
                    "T:0,21 XG:0,0000000 YG:0,0000000 XD:0,0000000 YD:0,0000000 \r"
                    "T:0,21 XG:0,5000000 YG:-0,0400000 XD:0,4500000 YD:-0,0300000 \r\n");
    QString arg = cut;
    ASSERT_TRUE(vx::Import_CUT(arg));
    EXPECT_EQ(arg, cut.toUpper());   // the caller's variable, for the name boxes

    const QString rootFile = QDir::toNativeSeparators(path(QStringLiteral("CUT files/WINGe.dat")));
    const QString tipFile = QDir::toNativeSeparators(path(QStringLiteral("CUT files/WINGs.dat")));
    EXPECT_EQ(readBytes(rootFile), QByteArray("1,0000000  0,0000000 \r\n0.5  0.06 \r\n0,0000000  0,0000000 \r\n"
                                              "0,5000000  -0,0400000 \r\n"));
    EXPECT_EQ(readBytes(tipFile), QByteArray("0,9000000  0,0000000 \r\n0.45  0.05\r\n0,0000000  0,0000000 \r\n"
                                             "0,4500000  -0,0300000 \r\n"));
    EXPECT_EQ(vx::g().Fichier_Emplanture, rootFile);
    EXPECT_EQ(vx::g().Fichier_Saumon, tipFile);
    EXPECT_EQ(vx::rootChart().chartData(), table({"1,0000000;0,0000000", "0,5000000;0,0600000", "0,0000000;0,0000000",
                                                   "0,5000000;-0,0400000"}));
    EXPECT_EQ(vx::tipChart().rowCount(), 4);
    EXPECT_EQ(vx::tipChart().cell(2, 1), QStringLiteral("0,4500000"));
    EXPECT_TRUE(vx::rootChart().isVisible());
    EXPECT_TRUE(vx::tipChart().isVisible());
    EXPECT_EQ(main("Check6").value(), 0);
    EXPECT_EQ(main("Check7").value(), 0);
    EXPECT_TRUE(dialogs_.shown.empty());
    // Nothing named after the folder.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("e.dat"))));
}

TEST_F(CutFiles, ImportAsksBeforeReplacingProfileFiles) {
    const QString cut = work() + QStringLiteral("/W.CUT");
    writeBytes(cut, "T:0,00 XG:1,0 YG:0,0 XD:1,0 YD:0,0 \r\nT:0,00 XG:0,0 YG:0,1 XD:0,0 YD:0,1 \r\n"
                    "T:0,00 XG:0,5 YG:0,0 XD:0,5 YD:0,0 \r\n");
    const QString rootFile = work() + QStringLiteral("/We.dat");
    writeBytes(rootFile, "mine\r\n");
    // No: nothing written, nothing loaded.
    dialogs_.answers.push_back(vx::answer::No);
    QString arg = cut;
    EXPECT_FALSE(vx::Import_CUT(arg));
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("Remplacer ?"));
    EXPECT_EQ(dialogs_.shown[0].title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(dialogs_.shown[0].buttons, int(vx::Buttons::YesNo));
    EXPECT_EQ(readBytes(rootFile), QByteArray("mine\r\n"));
    EXPECT_FALSE(QFileInfo::exists(work() + QStringLiteral("/Ws.dat")));
    EXPECT_EQ(vx::rootChart().rowCount(), 0);
    // Yes: both replaced and loaded.
    dialogs_.answers.push_back(vx::answer::Yes);
    arg = cut;
    EXPECT_TRUE(vx::Import_CUT(arg));
    EXPECT_EQ(readBytes(rootFile), QByteArray("1,0  0,0 \r\n0,0  0,1 \r\n0,5  0,0 \r\n"));
    EXPECT_EQ(vx::rootChart().rowCount(), 3);
    EXPECT_EQ(vx::tipChart().rowCount(), 3);
}

// The whole CUT file is checked before anything is written: a line of 100
// characters or more shows message 3 and leaves both profile files as they
// were (here: missing, then present), without the question before replacing.
TEST_F(CutFiles, ALongLineStopsTheImportBeforeAnythingIsWritten) {
    show(vx::rootChart(), table({"9;9"}));
    const QString cut = work() + QStringLiteral("/L.CUT");
    writeBytes(cut, "T:0,00 XG:1,0 YG:0,0 XD:1,0 YD:0,0 \r\n"
                    "T:0,00 XG:0,0 YG:0,1 XD:0,0 YD:0,1 " + QByteArray(70, '0') + "\r\n"
                    "T:0,00 XG:0,5 YG:0,0 XD:0,5 YD:0,0 \r\n");
    QString arg = cut;
    EXPECT_FALSE(vx::Import_CUT(arg));
    EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Ligne trop longue")});
    EXPECT_FALSE(QFileInfo::exists(work() + QStringLiteral("/Le.dat")));
    EXPECT_FALSE(QFileInfo::exists(work() + QStringLiteral("/Ls.dat")));
    EXPECT_EQ(vx::rootChart().chartData(), table({"9;9"}));
    EXPECT_TRUE(vx::g().Fichier_Emplanture.isEmpty());

    writeBytes(work() + QStringLiteral("/Le.dat"), "root\r\n");
    writeBytes(work() + QStringLiteral("/Ls.dat"), "tip\r\n");
    dialogs_.shown.clear();
    arg = cut;
    EXPECT_FALSE(vx::Import_CUT(arg));
    EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Ligne trop longue")});
    EXPECT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(readBytes(work() + QStringLiteral("/Le.dat")), QByteArray("root\r\n"));
    EXPECT_EQ(readBytes(work() + QStringLiteral("/Ls.dat")), QByteArray("tip\r\n"));
}

// A CUT file that cannot be read is named in a message; nothing is written or loaded.
TEST_F(CutFiles, AFileThatCannotBeReadIsNamed) {
    QString missing = work() + QStringLiteral("/none.cut");
    EXPECT_FALSE(vx::Import_CUT(missing));
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].startsWith(QStringLiteral("Lecture impossible :\n") + work() +
                                                  QStringLiteral("/none.cut\n")))
        << dialogs_.messages()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(work() + QStringLiteral("/NONEe.dat")));
    EXPECT_EQ(vx::rootChart().rowCount(), 0);
}

TEST_F(CutFiles, ExportThenImportGivesTheProfilesBack) {
    const vx::PointTable root = table({"1,0000000;0,0000000", "0,5000000;0,0600000", "0,0000000;0,0000000",
                                       "0,5000000;-0,0400000", "1,0000000;0,0010000", "1,0000000;0,0000000"});
    const vx::PointTable tip = table({"0,8000000;0,0000000", "0,4000000;0,0500000", "0,0000000;0,0000000",
                                      "0,4000000;-0,0300000", "0,8000000;0,0010000", "0,8000000;0,0000000"});
    show(vx::rootChart(), root);
    show(vx::tipChart(), tip);
    QString cut = vx::Export_CUT(QStringLiteral("RT.DAT"));
    ASSERT_FALSE(cut.isEmpty());
    vx::resetCharts();
    ASSERT_TRUE(vx::Import_CUT(cut));
    // Every row but the last comes back.
    vx::PointTable rootBack = root, tipBack = tip;
    rootBack.resize(5, 2);
    tipBack.resize(5, 2);
    EXPECT_EQ(vx::rootChart().chartData(), rootBack);
    EXPECT_EQ(vx::tipChart().chartData(), tipBack);
}

// A CUT file cut off in the middle of its last line is reported and nothing
// is imported: no half profile, no file written, the charts as they were.
TEST_F(CutFiles, AFileCutOffMidLineIsReportedAndNothingIsImported) {
    show(vx::rootChart(), table({"9;9"}));
    const QString cut = work() + QStringLiteral("/H.CUT");
    writeBytes(cut, "T:0,00 XG:1,0 YG:0,0 XD:1,0 YD:0,0 \r\nT:0,00 XG:0,0 YG:0,1 XD:0,0 YD:0,1 \r\nT:0,00 XG:0,5 YG:0,");
    QString arg = cut;
    EXPECT_FALSE(vx::Import_CUT(arg));
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].contains(cut)) << dialogs_.messages()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(work() + QStringLiteral("/He.dat")));
    EXPECT_FALSE(QFileInfo::exists(work() + QStringLiteral("/Hs.dat")));
    EXPECT_EQ(vx::rootChart().chartData(), table({"9;9"}));
}

// The profile editor: its file reader and writer, the save name, a failed
// load, and "&Maj" to a hidden tip chart.
#include "tools/profileeditor.h"
#include "tools/profilefile.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/extents.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::tools;

namespace {

// Tests the profile editor's model without a window: reading and writing profile files, loading
// from a file or from the root chart, and sending points to the tip chart. The forms, charts,
// folders and globals are shared by the process, so SetUp puts them back before each test. File
// dialogs are answered from a queue in dialogs_, which must be filled before the call that asks,
// and the messages shown are gathered there too.
class ProfileEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Forms and charts are reset first, so what an earlier test left cannot reach this one;
        // the main fields are filled in last, once the folders are set.
        vx::resetForms();
        vx::resetCharts();
        vx::g().Langue = QStringLiteral("0");
        vx::folder::setProgram(qEnvironmentVariable("VX_PROGRAM_DIR"));
        // Bare file names are looked up in the test's own folder.
        vx::folder::setCurrent(dir_.path());
        vx::geometry::initMainFields();
    }
    // Undoes the program folder, which would otherwise outlive the fixture.
    void TearDown() override { vx::folder::setProgram(QString()); }

    // Replaces a file of the same name and returns its full path. The QFile closes on return, so
    // the bytes are on disk before the caller opens the path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString p = dir_.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    // Index 0 is the root's name, 1 the tip's.
    vx::Control& nameBox(int i) { return vx::form(QStringLiteral("Main")).control(QStringLiteral("Text5"), i); }

    QTemporaryDir dir_;
    // Declared before scope_, which holds its address: members are destroyed in reverse order, so
    // the scope ends while the dialogs still exist.
    vx::ScriptedDialogs dialogs_;
    vx::ScopedDialogs scope_{&dialogs_};
};

// The editor reads a file as the main window loads it.
TEST_F(ProfileEditorTest, ReaderLines) {
    // A case without a point is a line the reader must skip without failing.
    struct Case { const char* name; QByteArray line; std::optional<Point2D> point; };
    const Case cases[] = {
        {"as written", "1.0000000 0.0012600", Point2D{1, 0.00126}},
        {"leading and double blanks", "  1.000000  -0.001260", Point2D{1, -0.00126}},
        {"both rounded to seven decimals", "0.123456789 -0.123456789", Point2D{0.1234568, -0.1234568}},
        {"exponents, small or capital", "0.9917995   0.2947775E-02", Point2D{0.9917995, 0.0029478}},
        {"decimal commas and ';'", "0,5;0,125", Point2D{0.5, 0.125}},
        {"a title is skipped", "NACA 1.5", std::nullopt},
        {"a title without a dot is skipped", "NACA 2412", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second, valid line follows the one under test. A line that is read gives two points
        // and a skipped one gives one, while the load succeeds either way.
        const QString p = writeFile(QStringLiteral("one.dat"), c.line + "\r\n0.5 0.25\r\n");
        const auto pts = readProfilePoints(p);
        ASSERT_TRUE(pts.has_value());
        if (c.point) {
            ASSERT_EQ(pts->size(), 2u);
            // The tested line comes first. Values are rounded on reading: 0.2947775E-02 is
            // 0.002947775 and becomes 0.0029478.
            EXPECT_DOUBLE_EQ(pts->front().X, c.point->X);
            EXPECT_DOUBLE_EQ(pts->front().Y, c.point->Y);
        } else {
            EXPECT_EQ(pts->size(), 1u);
        }
    }
    // A file with titles alone is a failure, not an empty list.
    EXPECT_FALSE(readProfilePoints(writeFile(QStringLiteral("title.dat"), "NACA 2412\r\n")));
    // A blank after the semicolon makes the line unreadable and the whole file with it, while
    // "0,5;0,125" above is read.
    EXPECT_FALSE(readProfilePoints(writeFile(QStringLiteral("bad.dat"), "1,0; 0,5\r\n")));
    // An exponent beyond the range of a double, after a point the file gives.
    EXPECT_FALSE(readProfilePoints(writeFile(QStringLiteral("huge.dat"), "1.00 0.0\r\n0.5 0.29E702\r\n")));
    EXPECT_FALSE(readProfilePoints(dir_.filePath(QStringLiteral("missing.dat"))));
}

TEST_F(ProfileEditorTest, SaveNameGetsDatOnlyWhenTheFileNameHasNoDot) {
    // The dot in the folder a.b does not count as an extension. Blanks around the name are cut,
    // and a name of blanks alone gives an empty path.
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/a.b/wing", "/tmp/a.b/wing.DAT"}, {"/tmp/wing", "/tmp/wing.DAT"},
        {"/tmp/wing.dat", "/tmp/wing.dat"},     {" /tmp/x.y ", " /tmp/x.y "}, {"  ", ""}};
    for (auto [in, want] : cases) EXPECT_EQ(profileSavePath(QString::fromLatin1(in)), QString::fromLatin1(want).trimmed()) << in;
}

TEST_F(ProfileEditorTest, SaveAndReopenGiveTheSamePoints) {
    ProfileEditorModel m;
    // No value has more than seven decimals, the precision of the file, so the points can be
    // compared exactly after the round trip.
    m.editor().loadPoints({{1, 0}, {0.5, 0.0612345}, {0, 0}, {0.5, -0.04}}, QStringLiteral("wing"));
    // The answer the save dialog will give, without an extension.
    dialogs_.files.push_back(dir_.filePath(QStringLiteral("saved")));
    ASSERT_TRUE(m.save());
    const QString path = dir_.filePath(QStringLiteral("saved.DAT"));
    // A save makes the chosen file the editor's current path, with the added .DAT.
    EXPECT_EQ(m.chemin, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1.0000000 0.0000000\r\n0.5000000 0.0612345\r\n0.0000000 0.0000000\r\n"
                                      "0.5000000 -0.0400000\r\n"));
    // A second model, so the points can only come from the file.
    ProfileEditorModel back;
    back.chemin = path;
    ASSERT_TRUE(back.Charge_Fichier_Profil(1));
    // Compares the points themselves, not the pointers to them.
    EXPECT_EQ(*back.editor().Points_Edites, *m.editor().Points_Edites);
    EXPECT_EQ(back.editor().Label1, QStringLiteral("saved.DAT"));
    EXPECT_EQ(back.editor().HScroll3Max, 4);
}

TEST_F(ProfileEditorTest, AFailedSaveSaysSoAndACancelledOneDoesNothing) {
    ProfileEditorModel m;
    m.editor().loadPoints({{1, 0}, {0, 0}}, QStringLiteral("wing"));
    // An empty name is a cancelled dialog: the save fails without a message.
    dialogs_.files.push_back(QString());
    EXPECT_FALSE(m.save());
    EXPECT_TRUE(dialogs_.messages().isEmpty());
    // The folder does not exist, so the file cannot be opened; this failure must name it in one
    // message.
    dialogs_.files.push_back(dir_.filePath(QStringLiteral("no/such/folder/w.dat")));
    EXPECT_FALSE(m.save());
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].contains(QStringLiteral("w.dat")));
}

TEST_F(ProfileEditorTest, AFailedLoadLeavesTheEditorAsItWas) {
    ProfileEditorModel m;
    m.editor().loadPoints({{1, 0}, {0.5, 0.1}, {0, 0}}, QStringLiteral("first"));
    // A copy taken before the load, to compare the grid cell by cell afterwards.
    const auto grid = m.editor().Grille;
    m.chemin = writeFile(QStringLiteral("bad.dat"), "1,0; 0,0\r\n0,5 0,1\r\n");
    EXPECT_FALSE(m.Charge_Fichier_Profil(1));
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].contains(m.chemin));
    EXPECT_EQ(m.editor().Nb_Points, 3);
    EXPECT_EQ(m.editor().Label1, QStringLiteral("first"));
    EXPECT_EQ(m.editor().Grille, grid);
}

TEST_F(ProfileEditorTest, BareNamesResolveAgainstTheProgramsCurrentFolder) {
    writeFile(QStringLiteral("bare.dat"), "1.0 0.0\r\n0.0 0.0\r\n");
    ProfileEditorModel m;
    m.chemin = QStringLiteral("bare.dat");
    EXPECT_TRUE(m.Charge_Fichier_Profil(1));
    EXPECT_EQ(m.editor().Nb_Points, 2);
}

// Opened on the root chart while it shows something else than the profile
// (the cut outline of the features), the editor shows the profile exactly
// as it was loaded: every row, the trailing edge included.
TEST_F(ProfileEditorTest, TheRootChartGivesTheProfileAsLoaded) {
    const QByteArray file = "NACA 0010\r\n1.0000000 0.0010000\r\n0.5000000 0.0500000\r\n0.0000000 0.0000000\r\n"
                            "0.5000000 -0.0500000\r\n1.0000000 -0.0010000\r\n";
    // The root's file name has to be set before Charge_Profil reads it.
    vx::g().Fichier_Emplanture = writeFile(QStringLiteral("naca.dat"), file);
    ASSERT_EQ(vx::geometry::Charge_Profil(1, vx::rootChart(), 1), vx::geometry::ProfileLoad::Loaded);
    // The chart now shows an outline of its own.
    vx::PointTable outline(7, 2);
    // Seven rows that match none of the five points of the file, so an editor that took its points
    // from the chart would show it at once.
    for (int r = 1; r <= 7; ++r) {
        outline.setText7(r, 1, r == 1 ? 0.5 : 0.9);
        outline.setText7(r, 2, r > 3 ? 0.02 : 0.01);
    }
    vx::rootChart().setChartData(outline);
    ProfileEditorModel m;
    // Set before load(), which goes by it to take the root's profile.
    m.rootChartCurrent = true;
    m.load();
    const Points expected = {{1, 0.001}, {0.5, 0.05}, {0, 0}, {0.5, -0.05}, {1, -0.001}};
    ASSERT_EQ(m.editor().Nb_Points, 5);
    // Only the first Nb_Points entries are compared.
    EXPECT_EQ(std::vector<Point2D>(m.editor().Points_Edites->begin(), m.editor().Points_Edites->begin() + 5), expected);
    // Points start at row 1 of the grid, so row 5 is the last one, the lower side of the trailing
    // edge.
    EXPECT_EQ(m.editor().Grille[5][1], QStringLiteral("1,0000000"));
    EXPECT_EQ(m.editor().Grille[5][2], QStringLiteral("-0,0010000"));
}

TEST_F(ProfileEditorTest, MajToAHiddenTipShowsItAndNamesItAfterTheRoot) {
    nameBox(0).setText(QStringLiteral("ROOT.DAT"));
    nameBox(1).setText(QStringLiteral("OLD.DAT"));
    vx::tipChart().setVisible(false);
    ProfileEditorModel m;
    // Sends the points to the tip instead of the root.
    m.Option1 = false;
    m.editor().loadPoints({{1, 0}, {0, 0.05}, {0.5, 0}}, QStringLiteral("edited"));
    ASSERT_TRUE(m.maj());
    EXPECT_TRUE(vx::tipChart().isVisible());
    // The hidden tip takes the root's name, neither its old one nor the label of the edited
    // points.
    EXPECT_EQ(nameBox(1).text(), QStringLiteral("ROOT.DAT"));
    EXPECT_EQ(vx::tipChart().rowCount(), 3);
    // Row 2, column 2 is the Y of the second point, 0.05.
    EXPECT_EQ(vx::tipChart().cell(2, 2), QStringLiteral("0,0500000"));
    // A visible tip keeps its name.
    nameBox(1).setText(QStringLiteral("TIP.DAT"));
    // The first call made the tip visible, so this one takes the other path.
    ASSERT_TRUE(m.maj());
    EXPECT_EQ(nameBox(1).text(), QStringLiteral("TIP.DAT"));
    // Without a name nothing is sent.
    m.editor().Label1.clear();
    EXPECT_FALSE(m.maj());
}

} // namespace

// The editors without a window: what they show, ask and choose goes through
// their reports, and what they hand over (file names, the main window's name
// boxes) is theirs to keep, whoever asks next.
#include "tools/browser.h"
#include "tools/formerdocument.h"
#include "tools/profileeditor.h"
#include "tools/quadro.h"
#include "tools/toolreports.h"

#include "app/wingfields.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/progfolder.h"

#include "editors_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::tools;

namespace {

class RecordedEditors : public vxtest::EditorFolders {
protected:
    // The kinds shown, in order.
    QStringList kinds() const {
        QStringList k;
        for (const auto& s : rec_.shown) k << s.kind;
        return k;
    }

    RecordedReports rec_;
    ScopedReports scope_{&rec_};
};

TEST_F(RecordedEditors, ProfileEditorOpensSavesAndKeepsItsPath) {
    ProfileEditorModel m;
    const QString src = inDir(QStringLiteral("src.dat"), "1.0 0.0\r\n0.5 0.1\r\n0.0 0.0\r\n");
    rec_.files = {src};
    ASSERT_TRUE(m.Charge_Fichier_Profil(0));
    EXPECT_EQ(m.chemin, src);
    ASSERT_EQ(rec_.shown.size(), 1u);
    EXPECT_EQ(rec_.shown[0].kind, QStringLiteral("file"));
    EXPECT_EQ(rec_.shown[0].text, QStringLiteral("*.dat 0"));
    EXPECT_EQ(rec_.shown[0].title, QStringLiteral("Fichiers Profils"));
    EXPECT_EQ(m.editor().Label1, QStringLiteral("src.dat"));

    // A cancelled choice keeps the editor and says nothing more.
    EXPECT_FALSE(m.Charge_Fichier_Profil(0));
    EXPECT_EQ(kinds(), (QStringList{"file", "file"}));
    EXPECT_EQ(m.editor().Nb_Points, 3);

    // The save dialog's name gets ".DAT"; mode 1 reads that file back.
    rec_.files = {dir_.filePath(QStringLiteral("out"))};
    ASSERT_TRUE(m.save());
    EXPECT_EQ(m.chemin, dir_.filePath(QStringLiteral("out.DAT")));
    EXPECT_EQ(rec_.shown.back().text, QStringLiteral("*.DAT 1"));
    ProfileEditorModel back;
    back.chemin = m.chemin;
    ASSERT_TRUE(back.Charge_Fichier_Profil(1));
    EXPECT_EQ(back.editor().Grille, m.editor().Grille);

    // A file that cannot be read: message 26 naming it, the editor unchanged.
    rec_.shown.clear();
    back.chemin = inDir(QStringLiteral("bad.dat"), "1,0; 0,0\r\n0,5 0,1\r\n");
    EXPECT_FALSE(back.Charge_Fichier_Profil(1));
    ASSERT_EQ(rec_.shown.size(), 1u);
    EXPECT_EQ(rec_.shown[0].kind, QStringLiteral("message"));
    EXPECT_EQ(rec_.shown[0].text, QStringLiteral("26"));
    EXPECT_EQ(rec_.shown[0].title, back.chemin);
    EXPECT_EQ(back.editor().Label1, QStringLiteral("out.DAT"));

    // A write that fails is a warning titled "VORLIX" naming the file; the path is kept as chosen.
    rec_.shown.clear();
    rec_.files = {dir_.filePath(QStringLiteral("no/such/w.dat"))};
    EXPECT_FALSE(m.save());
    ASSERT_EQ(kinds(), (QStringList{"file", "warn"}));
    EXPECT_EQ(rec_.shown[1].title, QStringLiteral("VORLIX"));
    EXPECT_TRUE(rec_.shown[1].text.contains(QStringLiteral("w.dat")));
}

TEST_F(RecordedEditors, ProfileEditorAsksBeforeDroppingChangesAndSendsTheNames) {
    ProfileEditorModel m;
    m.chemin = inDir(QStringLiteral("wing.dat"), "1.0 0.0\r\n0.5 0.1\r\n0.0 0.0\r\n");
    ASSERT_TRUE(m.Charge_Fichier_Profil(1));
    EXPECT_TRUE(m.confirmeAbandon());  // nothing changed: nothing asked
    EXPECT_TRUE(rec_.shown.empty());
    m.editor().Grille[2][2] = QStringLiteral("0,2");
    struct Case { int answer; bool goesOn; };
    for (const Case c : {Case{2, false}, Case{1, true}}) {
        rec_.discardAnswers = {c.answer};
        EXPECT_EQ(m.confirmeAbandon(), c.goesOn) << c.answer;
    }
    EXPECT_EQ(kinds(), (QStringList{"discard", "discard"}));
    EXPECT_EQ(rec_.shown[0].text, QStringLiteral("wing.dat"));

    // "&Maj" to a hidden tip chart shows it and gives it the root's name.
    rec_.names[0] = QStringLiteral("ROOT.DAT");
    vx::tipChart().setVisible(false);
    m.setOption2();
    ASSERT_TRUE(m.maj());
    EXPECT_TRUE(vx::tipChart().isVisible());
    EXPECT_EQ(rec_.names[1], QStringLiteral("ROOT.DAT"));
    EXPECT_FALSE(m.modifie());
    // To the root chart: its name box takes the editor's name.
    m.setOption1();
    m.editor().Label1 = QStringLiteral("wing.dat");
    ASSERT_TRUE(m.maj());
    EXPECT_EQ(rec_.names[0], QStringLiteral("wing.dat"));
}

TEST_F(RecordedEditors, TheRootChartIsTakenOnlyWhenItIsTheChartWorkedOn) {
    vx::g().Fichier_Emplanture = inDir(QStringLiteral("naca.dat"), "NACA\r\n1.0 0.0\r\n0.5 0.05\r\n0.0 0.0\r\n");
    ASSERT_EQ(vx::Charge_Profil(1, vx::rootChart(), 1), vx::ProfileLoad::Loaded);
    vx::tipChart().setVisible(false);
    rec_.names[0] = QStringLiteral("NACA.DAT");
    rec_.extents[0] = ChartExtents{0, 1, 0, 0.05};
    for (const bool current : {true, false}) {
        ProfileEditorModel m;
        m.rootChartCurrent = current;
        m.load();
        EXPECT_EQ(m.editor().Nb_Points, current ? 3 : 6) << current;
        EXPECT_EQ(m.editor().Label1, current ? QStringLiteral("NACA.DAT") : QString()) << current;
        if (current) {
            // The window comes from the side's extents, 0.04 around them.
            EXPECT_FLOAT_EQ(m.editor().Fenetre_Xmin, -0.04f);
            EXPECT_FLOAT_EQ(m.editor().Fenetre_Ymax, 0.09f);
        }
    }
}

TEST_F(RecordedEditors, FormerListTakesTheFileLastOpenedAndTransfersNameTheSide) {
    FormerDocument d;
    const QString f = inDir(QStringLiteral("Nez.FUS"), "0 0\r\n0.5 0.25\r\n1 0\r\n");
    rec_.files = {f};
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.Tampon, f);
    EXPECT_EQ(rec_.shown.back().text, QStringLiteral("*.FUS 0"));
    ASSERT_TRUE(d.addToList());
    EXPECT_EQ(d.Combo1.back(), QStringLiteral("Nez"));
    EXPECT_EQ(rec_.shown.back().kind, QStringLiteral("message"));
    EXPECT_EQ(rec_.shown.back().text, QStringLiteral("20"));
    EXPECT_EQ(rec_.shown.back().title, QStringLiteral("Nez"));

    ASSERT_TRUE(d.Maj_Couple(2));
    EXPECT_EQ(rec_.names[1], d.title);
    EXPECT_TRUE(rec_.names[0].isEmpty());
    // A cancelled save keeps nothing: the list's next entry would be empty.
    EXPECT_FALSE(d.saveAs());
    EXPECT_TRUE(d.Tampon.isEmpty());
    EXPECT_FALSE(d.addToList());
}

TEST_F(RecordedEditors, QuestionsAnsweredNoChangeNothing) {
    // The point editor: a deletion asked and refused keeps the point.
    FormerDocument d;
    rec_.files = {inDir(QStringLiteral("c.FUS"), "0 0\r\n0.2 0.1\r\n0.5 0.25\r\n0.8 0.1\r\n1 0\r\n")};
    ASSERT_TRUE(d.open());
    d.setFocusDessin();
    rec_.shown.clear();
    rec_.answers = {false};
    const Point2D p = (*d.editor().Points_Edites)[2];
    d.editor().mousePress(MouseButton::Right, p.X, p.Y);
    ASSERT_EQ(kinds(), QStringList{"ask"});
    EXPECT_EQ(d.editor().Nb_Points, 5);

    // The browser: a deletion refused keeps the file; the title is the window's.
    inDir(QStringLiteral("a.dat"), "1.0 0.0\r\n0.0 0.0\r\n");
    BrowserFiles files(dir_.path());
    rec_.shown.clear();
    EXPECT_EQ(files.rightPress(QStringLiteral("a.dat")), QString());
    ASSERT_EQ(kinds(), QStringList{"ask"});
    EXPECT_EQ(rec_.shown[0].title, QStringLiteral("ATTENTION"));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("a.dat"))));

    // Without the program's reports every question is a "No".
    {
        ScopedReports none(nullptr);
        EXPECT_EQ(files.rightPress(QStringLiteral("a.dat")), QString());
    }
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("a.dat"))));
}

TEST_F(RecordedEditors, AScaleErrorIsAFailureTitledQuadro) {
    AxesRequest r;
    r.xmin = 2;
    r.xmax = 2;
    EXPECT_FALSE(Quadro(r, FixedAxesMetrics()).ok);
    ASSERT_EQ(kinds(), QStringList{"fail"});
    EXPECT_EQ(rec_.shown[0].text, QStringLiteral("Erreur sur Echelle X."));
    EXPECT_EQ(rec_.shown[0].title, QStringLiteral("Quadro"));
}

} // namespace

// The former editor's halves: views and counts, "Symétrie", the notches, the
// doubler, "Report", the highlight buttons and the picture's mouse.
#include "tools/formerdocument.h"
#include "tools/numformat.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::tools;

namespace {

class FormerDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::resetForms();
        vx::resetCharts();
        vx::folder::setProgram(dir_.path());
        vx::folder::setCurrent(dir_.path());
    }
    void TearDown() override {
        vx::folder::setProgram(QString());
        vx::folder::setCurrent(QString());
    }

    // A former file in the current folder named by the list's only entry.
    void listFormer(FormerDocument& d, const Points& pts) {
        QByteArray bytes;
        for (const Point2D& p : pts) bytes += QByteArray::number(p.X, 'f', 7) + ' ' + QByteArray::number(p.Y, 'f', 7) + "\r\n";
        QFile f(dir_.filePath(QStringLiteral("F.FUS")));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        d.Combo1 = QStringList{QStringLiteral("F")};
        d.Combo1Index = 0;
    }
    // Both halves loaded from the list's former as the pictures load them.
    void halves(FormerDocument& d, const Points& upper, const Points& lower) {
        d.Points_Superieur = upper;
        d.Nb_Superieur = double(upper.size());
        d.Points_Inferieur = lower;
        d.Nb_Inferieur = double(lower.size());
    }
    static Points line(int n, double y = 0.1) {
        Points p;
        for (int i = 0; i < n; ++i) p.push_back({i / double(n - 1), y * (1 + i % 3)});
        return p;
    }
    const Points& W(FormerDocument& d) { return *d.editor().Points_Edites; }

    QTemporaryDir dir_;
    vx::ScriptedDialogs dialogs_;
    vx::ScopedDialogs scope_{&dialogs_};
};

TEST_F(FormerDocumentTest, ViewsFillTheWorkingListFromTheHalves) {
    FormerDocument d;
    listFormer(d, {{0, 0}, {0.3, 0.1}, {0.5, 0.2}, {0.7, -0.1}, {1, 0}});
    // First use of each view loads the list's former; the lower one negates positive Y.
    d.clickImage5();
    EXPECT_EQ(d.view, FormerView::Upper);
    EXPECT_EQ(d.Nb_Superieur, 5);
    EXPECT_EQ(d.Frame3, QStringLiteral("Demi couple supérieur"));
    EXPECT_TRUE(d.zFrame1Visible);
    EXPECT_FALSE(d.listButtonsVisible);
    d.clickImage6();
    EXPECT_EQ(d.Nb_Inferieur, 5);
    EXPECT_EQ(d.Points_Inferieur[1], (Point2D{0.3, -0.1}));
    EXPECT_EQ(d.Points_Inferieur[3], (Point2D{0.7, -0.1}));
    EXPECT_EQ(d.Label1, QStringLiteral("Couple Inférieur"));
    // The assembly: upper then lower, in a window that takes in both.
    d.clickImage7();
    EXPECT_EQ(d.view, FormerView::Assembly);
    ASSERT_EQ(d.editor().Nb_Points, 10);
    EXPECT_EQ(W(d)[5], (Point2D{0, 0}));
    EXPECT_EQ(W(d)[6], (Point2D{0.3, -0.1}));
    EXPECT_EQ(d.editor().Grille[0][1], QStringLiteral("X       "));
    // The view is the enum, whatever caption a language gives the label.
    d.Label1 = QStringLiteral("Assembly");
    d.clickImage5();
    EXPECT_EQ(d.view, FormerView::Upper);
}

// Each view's window takes in every point it shows at the zoom's start: the
// lower half below the axis, the assembly above and below it.
TEST_F(FormerDocumentTest, EachViewShowsItsPointsWhole) {
    FormerDocument d;
    listFormer(d, {{0, 0}, {0.2, 0.3}, {0.5, 0.35}, {0.8, 0.3}, {1, 0}});
    auto dedans = [&](const char* vue) {
        const PointEditor& e = d.editor();
        for (const Point2D& p : W(d)) {
            EXPECT_GE(p.Y, e.Fenetre_Ymin) << vue;
            EXPECT_LE(p.Y, e.Fenetre_Ymax) << vue;
        }
    };
    d.clickImage5();
    dedans("upper");
    d.clickImage6();
    ASSERT_EQ(d.view, FormerView::Lower);
    EXPECT_EQ(W(d)[2].Y, -0.35);
    dedans("lower");
    d.clickImage7();
    ASSERT_EQ(d.view, FormerView::Assembly);
    dedans("assembly");
}

TEST_F(FormerDocumentTest, ACountHoldingAHalfShowsAllItsLoadedPoints) {
    FormerDocument d;
    listFormer(d, {{0, 0}, {0.1, 0.2}, {0.3, 0.1}, {0.5, 0.3}, {0.7, -0.1}, {0.9, 0.2}, {1, 0}});
    d.setView(FormerView::Whole);
    d.selectFormer(0);
    EXPECT_EQ(d.Nb_Superieur, 3.5);
    d.clickImage5();
    ASSERT_EQ(d.editor().Nb_Points, 4);
    EXPECT_EQ(W(d)[3], (Point2D{0.5, 0.3}));
    // The lower half of 3.5 holds only (0, 0) points.
    d.clickImage6();
    EXPECT_EQ(d.editor().Nb_Points, 4);
    EXPECT_EQ(W(d), Points(4));
}

TEST_F(FormerDocumentTest, ListSelectionInTheAssemblyReloadsBothHalves) {
    FormerDocument d;
    listFormer(d, {{0, 0}, {0.5, 0.2}, {1, 0}});
    halves(d, line(6), line(6));
    d.setView(FormerView::Assembly);
    d.HScroll3 = 4;
    d.selectFormer(0);
    EXPECT_EQ(d.view, FormerView::Assembly);
    EXPECT_EQ(d.Nb_Superieur, 3);
    EXPECT_EQ(d.Nb_Inferieur, 3);
    EXPECT_EQ(d.editor().Nb_Points, 6);
    EXPECT_EQ(W(d)[4], (Point2D{0.5, -0.2}));
    EXPECT_EQ(d.HScroll3, 2);
    EXPECT_EQ(d.Doublage_Precedent, 2);
}

TEST_F(FormerDocumentTest, Symmetry) {
    const Points seven = {{0, 0}, {0.2, 0.11}, {0.4, 0.12}, {0.5, 0.13}, {0.6, 0.14}, {0.8, 0.15}, {1.0, 0.16}};
    struct Case { const char* name; Points in; Points out; };
    const Case cases[] = {
        {"the right side onto the left", seven,
         {{0, 0}, {0.2, 0.15}, {0.4, 0.14}, {0.5, 0.13}, {0.6, 0.14}, {0.8, 0.15}, {1.0, 0.16}}},
        {"every X below 0.5 mirrors nothing", {{0, 0}, {0.1, 0.1}, {0.2, 0.2}, {0.3, 0.1}, {0.4, 0}},
         {{0, 0}, {0.1, 0.1}, {0.2, 0.2}, {0.3, 0.1}, {0.4, 0}}},
        {"more on the right than fits on the left", {{0, 0}, {0.5, 0.1}, {0.6, 0.2}, {0.7, 0.3}, {0.8, 0.4}, {0.9, 0.5}},
         {{0.4, 0.2}, {0.5, 0.1}, {0.6, 0.2}, {0.7, 0.3}, {0.8, 0.4}, {0.9, 0.5}}},
        {"a first point right of 0.5", {{0.6, 0.1}, {0.7, 0.2}, {0.4, 0}, {0.45, 0}},
         {{0.6, 0.1}, {0.4, 0.1}, {0.4, 0}, {0.45, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormerDocument d;
        halves(d, c.in, {});
        d.clickImage5();
        d.Symetrie();
        EXPECT_EQ(W(d), c.out);
        EXPECT_EQ(d.Points_Superieur, c.out);
        EXPECT_EQ(d.editor().Grille[2][1], vx::num::text7(c.out[1].X));
    }
    // In the assembly the scans run but nothing moves.
    FormerDocument d;
    halves(d, seven, seven);
    d.clickImage7();
    const Points before = W(d);
    d.Symetrie();
    EXPECT_EQ(W(d), before);
}

TEST_F(FormerDocumentTest, NotchesOfTheUpperHalf) {
    // Y: 0.2 .. 0.23, 0.5, 0.1, 0.26, 0.27, 0.05, 0.05, 0.3, 0.31
    Points half;
    for (int i = 0; i < 12; ++i) half.push_back({i / 11.0, 0.2 + 0.01 * i});
    half[4].Y = 0.5;
    half[5].Y = 0.1;
    half[8].Y = half[9].Y = 0.05;
    FormerDocument d;
    halves(d, half, {});
    d.clickImage5();
    const Points w0 = W(d);
    d.setCheckBox1(true);
    const Points& w = W(d);
    // M = 6: halved X, the next point takes it and rises; E = 11 half way to point 0.
    EXPECT_DOUBLE_EQ(w[6].X, w0[6].X / 2);
    EXPECT_DOUBLE_EQ(w[7].X, w[6].X);
    EXPECT_DOUBLE_EQ(w[11].X, 0.5);
    EXPECT_DOUBLE_EQ(w[10].X, 0.5);
    // After the first step 9, 10 and 11 are raised to 0.32 (the raising stops at
    // the half's end); the second step lifts 10 to 0.37 and raises 9 down to 5.
    EXPECT_NEAR(w[11].Y, 0.32, 1e-12);
    for (int i = 5; i <= 10; ++i) EXPECT_NEAR(w[std::size_t(i)].Y, 0.37, 1e-12) << i;
    EXPECT_DOUBLE_EQ(w[4].Y, 0.5);
    // The table and the grid follow from point M - 1 on.
    EXPECT_EQ(d.Points_Superieur[5], (Point2D{round7(w[5].X), round7(w[5].Y)}));
    EXPECT_EQ(d.Points_Superieur[4], half[4]);
    EXPECT_EQ(d.editor().Grille[12][1], QStringLiteral("0,5000000"));
    // Checking a notched half again changes nothing.
    const Points cut = W(d);
    d.CheckBox1 = false;
    d.setCheckBox1(true);
    EXPECT_EQ(W(d), cut);
    // Unchecking gives the X back; points 7 and 10 become copies of 6 and 11.
    d.setCheckBox1(false);
    EXPECT_NEAR(W(d)[6].X, w0[6].X, 1e-12);
    EXPECT_NEAR(W(d)[11].X, 1, 1e-12);
    EXPECT_EQ(W(d)[7], W(d)[6]);
    EXPECT_EQ(W(d)[10], W(d)[11]);
    // Unchecking a plain half changes nothing (no doubled X).
    const Points plain = W(d);
    d.CheckBox1 = true;
    d.setCheckBox1(false);
    EXPECT_EQ(W(d), plain);
}

TEST_F(FormerDocumentTest, NotchesOfTheLowerHalfInTheAssembly) {
    Points lower;
    for (int i = 0; i < 9; ++i) lower.push_back({0.1 + i / 10.0, -0.1 - 0.01 * i});
    FormerDocument d;
    halves(d, line(10), lower);
    d.clickImage7();
    const Points w0 = W(d);
    d.setCheckBox2(true);
    const Points& w = W(d);
    // M = 10 + rnd(4.5) = 14, E = 18; the first upper point is the reference.
    EXPECT_DOUBLE_EQ(w[14].X, w0[14].X / 2);
    EXPECT_DOUBLE_EQ(w[15].X, w[14].X);
    EXPECT_DOUBLE_EQ(w[15].Y, w0[15].Y + 0.05);
    EXPECT_DOUBLE_EQ(w[18].X, w0[0].X + (w0[18].X - w0[0].X) / 2);
    EXPECT_DOUBLE_EQ(w[17].X, w[18].X);
    EXPECT_DOUBLE_EQ(w[17].Y, w0[17].Y + 0.05);
    EXPECT_DOUBLE_EQ(w[16].Y, w[17].Y);
    // No raising in the lower half.
    EXPECT_DOUBLE_EQ(w[13].Y, w0[13].Y);
    // Grid rows 11 to 19 and the 9 lower entries follow.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(d.Points_Inferieur[std::size_t(k)], (Point2D{round7(w[10 + k].X), round7(w[10 + k].Y)}));
    EXPECT_EQ(d.editor().Grille[19][1], vx::num::text7(w[18].X));
    // Outside its views the box unchecks itself.
    d.clickImage5();
    d.setCheckBox2(false);
    d.setCheckBox2(true);
    EXPECT_FALSE(d.CheckBox2);
}

TEST_F(FormerDocumentTest, NotchesNeedFivePoints) {
    FormerDocument d;
    halves(d, line(4), {});
    d.clickImage5();
    const Points before = W(d);
    d.setCheckBox1(true);
    EXPECT_FALSE(d.CheckBox1);
    EXPECT_EQ(W(d), before);
    ASSERT_EQ(dialogs_.messages().size(), 1);
    // Five points: the raising stops at the half's ends.
    FormerDocument five;
    halves(five, {{0, 0.5}, {0.25, 0.1}, {0.5, 0}, {0.75, 0}, {1, 0}}, {});
    five.clickImage5();
    five.setCheckBox1(true);
    EXPECT_TRUE(five.CheckBox1);
    EXPECT_EQ(W(five).size(), 5u);
}

TEST_F(FormerDocumentTest, DoublerStepsScaleAndComeBack) {
    Points half = line(10);
    half[7] = {0.9, 0.4};
    FormerDocument d;
    halves(d, half, {});
    d.clickImage5();
    d.Doublage_Precedent = 2;
    d.setHScroll3(4);
    EXPECT_EQ(d.Text4, QStringLiteral("3"));
    EXPECT_NEAR(W(d)[7].X, 0.6, 1e-9);
    EXPECT_NEAR(W(d)[7].Y, 0.1, 1e-9);
    EXPECT_EQ(d.Points_Superieur[7], W(d)[7]);
    EXPECT_EQ(d.editor().Grille[8][1], QStringLiteral("0,6000000"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(W(d)[std::size_t(i)], (Point2D{round7(half[std::size_t(i)].X), round7(half[std::size_t(i)].Y)}));
    d.setHScroll3(2);
    EXPECT_EQ(d.Text4, QStringLiteral("1"));
    EXPECT_NEAR(W(d)[7].X, 0.9, 1e-9);
    EXPECT_NEAR(W(d)[7].Y, 0.4, 1e-9);
    // A view change never rescales.
    d.clickImage5();
    EXPECT_NEAR(W(d)[7].X, 0.9, 1e-9);
}

TEST_F(FormerDocumentTest, DoublerInTheAssemblyGoesThroughBothHalves) {
    Points upper = line(10), lower = line(10, -0.1);
    upper[7] = {0.9, 0.4};
    lower[7] = {0.9, -0.4};
    FormerDocument d;
    halves(d, upper, lower);
    d.clickImage7();
    d.setHScroll3(3);
    EXPECT_NEAR(d.Points_Superieur[7].X, 0.7, 1e-9);
    EXPECT_NEAR(d.Points_Inferieur[7].Y, -0.2, 1e-9);
    EXPECT_EQ(d.view, FormerView::Assembly);
    EXPECT_NEAR(W(d)[17].Y, -0.2, 1e-9);
}

TEST_F(FormerDocumentTest, ReportWritesTheHalfAndUsesOneSamplePerPoint) {
    FormerDocument d;
    halves(d, line(5), line(8, -0.1));
    d.clickImage6();
    d.setCheck1(true);
    // A view with fewer samples than points: the samples follow the count.
    d.clickImage5();
    d.clickImage6();
    d.editor().Nb_Echantillons = 3;
    d.Report();
    EXPECT_EQ(d.editor().Nb_Echantillons, 8);
    EXPECT_EQ(d.Points_Inferieur, W(d));
    EXPECT_EQ(W(d).front(), line(8, -0.1).front());
    EXPECT_TRUE(d.editor().Check1);
    // Refused in the assembly and with the spline off.
    d.clickImage7();
    const Points before = W(d);
    d.Report();
    EXPECT_EQ(W(d), before);
}

TEST_F(FormerDocumentTest, HighlightButtons) {
    FormerDocument d;
    halves(d, {{0.1, 0}, {0.3, 0}, {0.5, 0}, {0.7, 0}, {0.9, 0}, {0.95, 0}, {0.2, 0}, {0.3, 0}, {0.4, 0}, {1, 0}}, {});
    d.clickImage5();
    const auto& m = d.editor().markerBlack;
    d.clickI();
    EXPECT_EQ(m, (std::vector<bool>{true, true, false, false, false, false, true, true, true, false}));
    d.clickI();
    EXPECT_EQ(m, (std::vector<bool>{false, false, false, true, true, true, false, false, false, false}));
    d.clickI();
    EXPECT_EQ(m, std::vector<bool>(10, false));
    // "D": markers and segments 5 to 8 black, then red; the button red, then green.
    d.clickD();
    EXPECT_EQ(m, (std::vector<bool>{false, false, false, false, false, true, true, true, true, false}));
    EXPECT_TRUE(d.Command5Red);
    d.clickD();
    EXPECT_EQ(m, std::vector<bool>(10, false));
    EXPECT_FALSE(d.Command5Red);
}

TEST_F(FormerDocumentTest, MouseDeletionsAndDragsKeepTheHalvesInStep) {
    struct Case { const char* name; int point; double up; double low; };
    const Case cases[] = {{"point 9: the last upper point", 9, 9, 8}, {"point 10: the first lower point", 10, 10, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormerDocument d;
        const Points lower = line(8, -0.1);
        halves(d, line(10), lower);
        d.clickImage7();
        d.Focus_Dessin = 1;
        EXPECT_TRUE(d.deletePoint(c.point));
        EXPECT_EQ(d.Nb_Superieur, c.up);
        EXPECT_EQ(d.Nb_Inferieur, c.low);
        EXPECT_EQ(d.editor().Nb_Points, 17);
        EXPECT_EQ(d.editor().Nb_Echantillons, 17);
        EXPECT_EQ(d.editor().Grille.size(), 18u);
        EXPECT_EQ(W(d)[9], c.point == 9 ? lower[0] : (Point2D{1, 0.1}));
    }
    // A drag in the assembly reaches the lower table; one in the upper part the upper table.
    FormerDocument d;
    halves(d, line(10), line(12, -0.1));
    d.clickImage7();
    d.Focus_Dessin = 1;
    d.editor().Point_Courant = 11;
    d.editor().mouseMove(MouseButton::Left, 0.25, -0.5);
    EXPECT_EQ(d.Points_Inferieur[1], (Point2D{0.25, -0.5}));
    EXPECT_EQ(W(d)[11], (Point2D{0.25, -0.5}));
    EXPECT_EQ(d.editor().Grille[12][2], QStringLiteral("-0,5000000"));
    d.editor().Point_Courant = 9;
    d.editor().mouseMove(MouseButton::Left, 0.75, 0.5);
    EXPECT_EQ(d.Points_Superieur[9], (Point2D{0.75, 0.5}));
}

TEST_F(FormerDocumentTest, PressesWaitForTheFocusAndDeletionsKeepTheirBounds) {
    FormerDocument d;
    halves(d, line(10), {{0, 0}, {1, 0}});
    d.clickImage5();
    d.Zoom();
    const Point2D p3 = W(d)[3];
    // Before the surface's first focus a press only selects.
    d.editor().mousePress(MouseButton::Left, p3.X + 0.001, p3.Y);
    EXPECT_EQ(d.editor().Point_Courant, 3);
    EXPECT_EQ(W(d)[3], p3);
    EXPECT_TRUE(dialogs_.shown.empty());
    // Deleting point 3 of the upper half: 9 points everywhere, the lower half untouched.
    d.setFocusDessin();
    dialogs_.answers.push_back(vx::answer::Yes);
    d.editor().mousePress(MouseButton::Right, p3.X, p3.Y);
    EXPECT_EQ(d.editor().Nb_Points, 9);
    EXPECT_EQ(d.Nb_Superieur, 9);
    EXPECT_EQ(d.Points_Superieur.size(), 9u);
    EXPECT_EQ(d.Nb_Inferieur, 2);
    // A No changes nothing; a half of 2 is never cut below 2.
    dialogs_.answers.push_back(vx::answer::No);
    d.editor().mousePress(MouseButton::Right, p3.X, p3.Y);
    EXPECT_EQ(d.editor().Nb_Points, 9);
    d.clickImage6();
    EXPECT_FALSE(d.deletePoint(0));
    EXPECT_EQ(d.Nb_Inferieur, 2);
    // In the whole-former view only the working list changes.
    d.clickImage5();
    d.setView(FormerView::Whole);
    const Points upper = d.Points_Superieur;
    EXPECT_TRUE(d.deletePoint(0));
    EXPECT_EQ(d.Points_Superieur, upper);
    EXPECT_EQ(d.Nb_Superieur, 9);
}

TEST_F(FormerDocumentTest, HoverSelectsTheNearestPointTheLastIncluded) {
    FormerDocument d;
    halves(d, line(6), {});
    d.clickImage5();
    d.Zoom();
    const Point2D last = W(d).back();
    d.editor().mouseMove(MouseButton::None, last.X, last.Y);
    EXPECT_EQ(d.editor().Point_Courant, 5);
    EXPECT_EQ(d.editor().toolTip, QStringLiteral("Point : 5"));
    EXPECT_TRUE(d.editor().indicatorVisible);
}

} // namespace

// A half asked for while no former is chosen in the list says which choice
// is missing, never "File not found .FUS".
TEST_F(FormerDocumentTest, AHalfWithoutAChosenFormerSaysToChooseOne) {
    FormerDocument d;
    d.Combo1.clear();
    d.Combo1Index = -1;
    d.view = FormerView::Whole;
    d.set_Visible(0);
    d.clickImage5();
    // Nothing changed: the view, the frames and the list buttons as they were.
    EXPECT_EQ(d.view, FormerView::Whole);
    EXPECT_TRUE(d.listButtonsVisible);
    EXPECT_FALSE(d.zFrame1Visible);
    EXPECT_EQ(d.Frame3, formerFrameCaption(FormerView::Upper));
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_FALSE(dialogs_.messages()[0].contains(QStringLiteral(".FUS"))) << dialogs_.messages()[0].toStdString();
    EXPECT_FALSE(dialogs_.messages()[0].contains(QStringLiteral("53")));
    EXPECT_TRUE(dialogs_.messages()[0].contains(QStringLiteral("couple"))) << dialogs_.messages()[0].toStdString();
}

// The former knows when it differs from what was loaded: a shaping marks it,
// a load, a save or a transfer to the main window clears it; while marked,
// leaving it asks first and Cancel keeps it.
TEST_F(FormerDocumentTest, AChangedFormerIsAskedAboutBeforeItIsDropped) {
    FormerDocument d;
    listFormer(d, line(7));
    d.selectFormer(0);
    EXPECT_FALSE(d.modifie);
    EXPECT_TRUE(d.confirmeAbandon());
    EXPECT_TRUE(dialogs_.shown.empty());
    d.clickImage5();
    d.Symetrie();
    EXPECT_TRUE(d.modifie);
    dialogs_.answers = {vx::answer::Cancel};
    EXPECT_FALSE(d.confirmeAbandon());
    EXPECT_TRUE(d.modifie);
    // Save: the file dialog's name gets the former's extension.
    dialogs_.answers = {vx::answer::Yes};
    dialogs_.files = {dir_.filePath(QStringLiteral("G"))};
    EXPECT_TRUE(d.confirmeAbandon());
    EXPECT_FALSE(d.modifie);
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("G.FUS"))));
    // The half is symmetric now: a second "Symétrie" moves no point and marks nothing.
    d.Symetrie();
    EXPECT_FALSE(d.modifie);
    EXPECT_TRUE(d.deletePoint(1));
    EXPECT_TRUE(d.modifie);
    EXPECT_TRUE(d.Maj_Couple(1));
    EXPECT_FALSE(d.modifie);
}

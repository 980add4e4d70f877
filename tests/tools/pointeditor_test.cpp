// The point editor's model: nearest point, deletion, the edit box, zoom and
// pan, the order slider, "Report", and an editor without a point list.
#include "tools/pointeditor.h"

#include "platform/dialogs.h"

#include <gtest/gtest.h>

using namespace vx::tools;

namespace {

Points sixPoints() { return {{1, 0}, {0.75, 0.05}, {0.5, 0.08}, {0.25, 0.06}, {0, 0}, {0.5, -0.03}}; }

// An editor with six points and its axes drawn for the start zoom.
struct Editor {
    explicit Editor(PointEditorConfig c = PointEditorConfig::profile()) : e(c) {
        e.Calcule_Fenetre();
        e.loadPoints(sixPoints(), QStringLiteral("NACA"));
    }
    PointEditor e;
};

TEST(PointEditor, NearestPointSkipsTheLastAndKeepsTheLowerIndexOnTies) {
    PointEditor e;
    e.loadPoints({{0, 0}, {0.2, 0}, {0.1, 0}}, QStringLiteral("p"));
    e.Taille_Repere_X = 0.01f;
    e.Taille_Repere_Y = 0.1f;
    // The profile editor leaves the last point out, so points 0 and 1 compete at a distance of 0.1
    // each. A later point must be strictly nearer to replace the one already found, so 0 stays.
    EXPECT_EQ(e.Point_Proche(0.1, 0), 0);     // on the last point, equidistant from 0 and 1
    EXPECT_EQ(e.Point_Proche(0.15, 0), 1);
    // Measured in marker offsets: 0.05 up is closer than 0.02 across.
    e.loadPoints({{0, 0.05}, {0.02, 0}, {9, 9}}, QStringLiteral("p"));
    // With marker sizes 0.01 and 0.1, point 0 is 0.05 / 0.1 = 0.5 away and point 1 is 0.02 / 0.01
    // = 2, so the point farther in plain distance wins.
    EXPECT_EQ(e.Point_Proche(0, 0), 0);

    PointEditor former(PointEditorConfig::former());
    former.loadPoints({{0, 0}, {0.2, 0}, {0.1, 0}}, QStringLiteral("p"));
    former.Taille_Repere_X = former.Taille_Repere_Y = 0.01f;
    // The former's settings let the last point take part, so the same click finds it at distance
    // 0.
    EXPECT_EQ(former.Point_Proche(0.1, 0), 2);
}

TEST(PointEditor, LeftPressMovesTheNearestPointAtOnce) {
    Editor f;
    f.e.mousePress(MouseButton::Left, 0.26, 0.07);
    EXPECT_EQ(f.e.Point_Courant, 3);
    // The position passes through single precision, so the stored double equals 0.26f widened, and
    // a comparison with plain 0.26 would fail.
    EXPECT_EQ((*f.e.Points_Edites)[3], (Point2D{double(0.26f), double(0.07f)}));
    EXPECT_EQ(f.e.Grille[4][1], QStringLiteral("0,2600000"));
    EXPECT_EQ(f.e.Grille[4][2], QStringLiteral("0,0700000"));
}

TEST(PointEditor, DeletingPointZeroOfSixAfterTheQuestion) {
    Editor f;
    vx::ScriptedDialogs d;
    vx::ScopedDialogs scope(&d);
    // No comes first: the count must still be 6 after that press, so the deletion waits for the
    // answer.
    d.answers = {vx::answer::No, vx::answer::Yes};
    f.e.mousePress(MouseButton::Right, 1, 0);
    EXPECT_EQ(f.e.Nb_Points, 6);
    f.e.mousePress(MouseButton::Right, 1, 0);
    ASSERT_EQ(d.shown.size(), 2u);
    EXPECT_EQ(d.shown[1].text, QStringLiteral("Suppression ?"));
    EXPECT_EQ(d.shown[1].title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(f.e.Nb_Points, 5);
    EXPECT_EQ(f.e.Nb_Echantillons, 5);
    EXPECT_EQ(f.e.markerCount(), 5);
    EXPECT_EQ(f.e.segmentCount(), 4);
    ASSERT_EQ(f.e.Grille.size(), 6u);
    // The index column is numbered afresh from 0, so row i + 1 still belongs to point i after the
    // old point 0 has gone.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.e.Grille[i + 1][0], QString::number(i));
    EXPECT_EQ(f.e.Grille[1][1], QStringLiteral("0,7500000"));
    EXPECT_EQ((*f.e.Points_Edites)[0], (Point2D{0.75, 0.05}));
}

TEST(PointEditor, DeletionNeverLeavesFewerThanTwoPoints) {
    PointEditor e;
    e.Calcule_Fenetre();
    e.loadPoints({{0, 0}, {1, 0}}, QStringLiteral("p"));
    vx::ScriptedDialogs d;
    vx::ScopedDialogs scope(&d);
    // A Yes stands ready, so a question would cost the point; an empty "shown" proves that the
    // count is checked before asking.
    d.answers = {vx::answer::Yes};
    e.mousePress(MouseButton::Right, 0, 0);
    EXPECT_TRUE(d.shown.empty());
    EXPECT_EQ(e.Nb_Points, 2);
}

TEST(PointEditor, EditBoxCommitsOnEnterAndEscLeavesThePoint) {
    Editor f;
    f.e.grilleMouseDown(2, 1);
    f.e.grilleMouseUp();
    EXPECT_TRUE(f.e.editVisible);
    EXPECT_EQ(f.e.txtEditPunti, QStringLiteral("0,7500000"));
    f.e.txtEditPunti.clear();
    // The typed e turns into E and the x is refused, so Enter, key 13, commits "1E-3".
    for (char c : std::string("1e-3x")) f.e.typeKey(c);
    EXPECT_EQ(f.e.txtEditPunti, QStringLiteral("1E-3"));
    f.e.typeKey(13);
    EXPECT_FALSE(f.e.editVisible);
    EXPECT_EQ(f.e.Point_Courant, 1);
    EXPECT_EQ((*f.e.Points_Edites)[1].X, double(0.001f));
    // The commit stores both coordinates in single precision, even the Y that was not edited.
    // After Esc, key 27, the point still equals the plain 0.5 and 0.08.
    EXPECT_EQ((*f.e.Points_Edites)[1].Y, double(0.05f));
    EXPECT_EQ(f.e.Grille[2][1], QStringLiteral("0,0010000"));

    f.e.grilleMouseDown(3, 2);
    f.e.grilleMouseUp();
    f.e.typeKey('7');
    f.e.typeKey(27);
    EXPECT_FALSE(f.e.editVisible);
    EXPECT_EQ((*f.e.Points_Edites)[2], (Point2D{0.5, 0.08}));

    // The index column opens no box; a text that is no number changes nothing.
    f.e.grilleMouseDown(3, 0);
    f.e.grilleMouseUp();
    EXPECT_FALSE(f.e.editVisible);
    f.e.grilleMouseDown(3, 2);
    f.e.grilleMouseUp();
    f.e.txtEditPunti = QStringLiteral("-");
    f.e.typeKey(13);
    EXPECT_EQ((*f.e.Points_Edites)[2], (Point2D{0.5, 0.08}));
}

TEST(PointEditor, ZoomWindowsAndTheSliderCascade) {
    struct Case { int v; float x0, x1, y0, y1; int vscroll, hscroll; };
    // The X limits are -0.2 + v/10 and 1.02 - v/10. Y moves by 0.1 per step at -5 but by 0.05 at
    // 5: -0.2 + 0.25 = 0.05 and 0.6 - 0.25 = 0.35. VScroll1 is 6 - v and HScroll2 its negative, so
    // -5 gives 11 and -11.
    const Case cases[] = {{-5, -0.7f, 1.52f, -0.7f, 1.1f, 11, -11}, {5, 0.3f, 0.52f, 0.05f, 0.35f, 1, -1},
                          {0, -0.2f, 1.02f, -0.2f, 0.6f, 6, -6}};
    for (const Case& c : cases) {
        Editor f;
        f.e.setHScroll1(c.v);
        EXPECT_FLOAT_EQ(f.e.Fenetre_Xmin, c.x0);
        EXPECT_FLOAT_EQ(f.e.Fenetre_Xmax, c.x1);
        EXPECT_FLOAT_EQ(f.e.Fenetre_Ymin, c.y0);
        EXPECT_FLOAT_EQ(f.e.Fenetre_Ymax, c.y1);
        EXPECT_EQ(f.e.VScroll1, c.vscroll);
        EXPECT_EQ(f.e.HScroll2, c.hscroll);
        EXPECT_DOUBLE_EQ(f.e.scaleLeft, c.hscroll / 10.0);
        EXPECT_DOUBLE_EQ(f.e.scaleTop, c.vscroll / 10.0);
    }
    // The former editor's table: base 1.01, 0.1 per step in Y.
    const auto w = PointEditor::zoomWindow(3, PointEditorConfig::former());
    EXPECT_FLOAT_EQ(w[0], 0.1f);
    EXPECT_FLOAT_EQ(w[1], 0.71f);
    EXPECT_FLOAT_EQ(w[2], 0.1f);
    EXPECT_FLOAT_EQ(w[3], 0.3f);
}

TEST(PointEditor, ZoomRedrawsTheSplineWhenItWasOn) {
    Editor f;
    f.e.setCheck1(true);
    EXPECT_TRUE(f.e.overlayVisible);
    f.e.setHScroll1(-2);
    EXPECT_TRUE(f.e.Check1);
    EXPECT_TRUE(f.e.overlayVisible);
    f.e.setCheck1(false);
    EXPECT_FALSE(f.e.overlayVisible);
    EXPECT_FALSE(f.e.chkSegnaPc);
}

TEST(PointEditor, OrderSliderNeedsANameAndStaysWithinTheCount) {
    PointEditor e;
    e.loadPoints(sixPoints(), QString());
    e.setHScroll3(4);
    EXPECT_EQ(e.HScroll3, 4);
    EXPECT_EQ(e.Ordre_Spline, 3);   // no name in Label1
    e.Label1 = QStringLiteral("p");
    e.setHScroll3(6);
    EXPECT_EQ(e.Ordre_Spline, 6);
    // The count of 6 is the slider's upper end, so 9 is cut back to 6.
    e.setHScroll3(9);
    EXPECT_EQ(e.HScroll3, 6);

    // Deleting down to three points brings order and slider down with the count.
    Editor f;
    vx::ScriptedDialogs d;
    vx::ScopedDialogs scope(&d);
    d.defaultAnswerYesNo = vx::answer::Yes;
    f.e.setHScroll3(6);
    // The order starts at 6, and a spline cannot have an order above its number of points, so each
    // deletion below that count must pull it down.
    for (int i = 0; i < 3; ++i) f.e.mousePress(MouseButton::Right, 0.5, 0.08);
    EXPECT_EQ(f.e.Nb_Points, 3);
    EXPECT_EQ(f.e.HScroll3Max, 3);
    EXPECT_EQ(f.e.HScroll3, 3);
    EXPECT_EQ(f.e.Ordre_Spline, 3);
}

TEST(PointEditor, ReportReplacesThePointsAndEndsAtTheLastPoint) {
    Editor f;
    vx::ScriptedDialogs d;
    vx::ScopedDialogs scope(&d);
    d.defaultAnswerYesNo = vx::answer::Yes;
    f.e.Report();   // spline off: nothing
    EXPECT_EQ(*f.e.Points_Edites, sixPoints());

    f.e.mousePress(MouseButton::Right, 0.25, 0.06);   // deletes point 3
    f.e.setCheck1(true);
    // Five points give five samples, at t = 0, 0.75, 1.5, 2.25 and 3. At 0.75 the first three
    // points weigh 0.0625, 0.65625 and 0.28125, so X = 0.0625 * 1 + 0.65625 * 0.75 + 0.28125 * 0.5
    // = 0.6953125.
    f.e.Report();
    ASSERT_EQ(f.e.Nb_Points, 5);
    const Points& P = *f.e.Points_Edites;
    EXPECT_EQ(P.front(), (Point2D{1, 0}));
    EXPECT_EQ(P.back(), (Point2D{0.5, -0.03}));
    for (int i = 0; i < 5; ++i) {
        // The points equal what the grid prints, so they carry seven decimals and not the full
        // precision of the spline.
        EXPECT_EQ(P[i].X, QString(f.e.Grille[i + 1][1]).replace(u',', u'.').toDouble());
        EXPECT_EQ(P[i].Y, QString(f.e.Grille[i + 1][2]).replace(u',', u'.').toDouble());
    }
    // The first interior sample of the clamped quadratic at t = 0.75.
    EXPECT_EQ(P[1].X, 0.6953125);
}

TEST(PointEditor, WithoutAPointListEveryOperationDoesNothing) {
    PointEditor e;
    vx::ScriptedDialogs d;
    vx::ScopedDialogs scope(&d);
    d.defaultAnswerYesNo = vx::answer::Yes;
    e.Calcule_Fenetre();
    e.setHScroll1(-3);
    e.mousePress(MouseButton::Left, 0.1, 0.1);
    e.mousePress(MouseButton::Right, 0.1, 0.1);
    e.mouseMove(MouseButton::None, 0.1, 0.1);
    e.mouseMove(MouseButton::Left, 0.1, 0.1);
    e.grilleMouseDown(1, 1);
    e.grilleMouseUp();
    e.txtEditPunti = QStringLiteral("1");
    e.editLostFocus();
    e.setCheck1(true);
    e.setChkSegnaPc(true);
    e.setHScroll3(4);
    e.Label1 = QStringLiteral("x");
    e.Report();
    EXPECT_FALSE(e.Points_Edites.has_value());
    EXPECT_EQ(e.Grille.size(), 1u);
    EXPECT_TRUE(d.shown.empty());
    // The result is 0 even without a list, so the index alone does not tell a caller that a point
    // exists.
    EXPECT_EQ(e.Point_Proche(0, 0), 0);
}

} // namespace

// The point editor's window part: a drag on the surface moves the marker,
// the two segments and the grid row together.
#include "ui/editors/pointeditorwidget.h"

#include "tools/numformat.h"

#include "platform/dialogs.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <stdexcept>

using namespace vx;

class PointEditorWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void dragMovesMarkerSegmentsAndGridRow();
    void editBoxCommitsThroughTheGrid();
    void errorInAHandlerIsShownAndTheEditorGoesOn();
};

namespace {
// Indices count from 0: the tests drag or delete point 2 (0.5, 0.08) and edit the Y of point 3
// (0.06). The last point shares X 0.5 with point 2, so only Y tells them apart.
tools::Points outline() { return {{1, 0}, {0.75, 0.05}, {0.5, 0.08}, {0.25, 0.06}, {0, 0}, {0.5, -0.03}}; }
}

void PointEditorWidgetTest::dragMovesMarkerSegmentsAndGridRow() {
    // The widget receives the address of ed, so ed is declared first and destroyed last.
    tools::PointEditor ed(tools::PointEditorConfig::profile(), std::make_shared<tools::FontAxesMetrics>());
    editors::PointEditorWidget w(&ed);
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ed.loadPoints(outline(), QStringLiteral("NACA"));
    editors::PlotSurface* s = w.surface();
    QCOMPARE(s->objectName(), QStringLiteral("picQuadro"));

    const QPoint from = s->toPixel(0.5, 0.08).toPoint();
    const QPoint to = from + QPoint(20, -15);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, from);
    // A move is caused by no button, so the button argument is NoButton, while the held buttons
    // say Left; that is how Qt reports a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), s->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(s, &move);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, to);

    QCOMPARE(ed.Point_Courant, 2);
    const tools::Point2D p = (*ed.Points_Edites)[2];
    const QPointF at = s->toPixel(p.X, p.Y);
    // toPoint() rounds the press by up to half a pixel on each axis, about 0.71 on the diagonal,
    // so one pixel is enough tolerance.
    QVERIFY(QLineF(at, QPointF(to)).length() < 1.0);
    // The marker's corner is two pixels left of and above the point.
    const QRectF m = s->markerRect(2);
    QVERIFY(QLineF(m.topLeft(), at - QPointF(2, 2)).length() < 0.6);
    // Segment i runs from point i to point i + 1, so point 2 is the end of segment 1 and the start
    // of segment 2.
    QCOMPARE(s->segmentLine(1).p2(), at);
    QCOMPARE(s->segmentLine(2).p1(), at);
    const QAbstractItemModel* grid = w.grid()->model();
    // Grid row 2 holds point 2, with X in column 1 and Y in column 2.
    QCOMPARE(grid->data(grid->index(2, 1)).toString(), tools::fmt7(p.X));
    QCOMPARE(grid->data(grid->index(2, 2)).toString(), tools::fmt7(p.Y));
}

void PointEditorWidgetTest::editBoxCommitsThroughTheGrid() {
    tools::PointEditor ed;
    editors::PointEditorWidget w(&ed);
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ed.loadPoints(outline(), QStringLiteral("NACA"));
    QTableView* g = w.grid();
    const QPoint cell = g->visualRect(g->model()->index(3, 2)).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QLineEdit* box = w.editBox();
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("0,0600000"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1e-3"));
    // The box turns the typed "e" into "E" and keeps the exponent's minus sign.
    QCOMPARE(box->text(), QStringLiteral("1E-3"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!box->isVisible());
    // The value passes through single precision. 0.001f widened to double is about 0.00100000005,
    // too far from 0.001 for QCOMPARE's tolerance, so the expected value is built the same way.
    QCOMPARE((*ed.Points_Edites)[3].Y, double(0.001f));
    QCOMPARE(g->model()->data(g->model()->index(3, 2)).toString(), QStringLiteral("0,0010000"));
}

namespace {
// Dialogs whose first question fails.
struct FailingDialogs : ScriptedDialogs {
    bool failed = false;
    int message(const QString& text, const QString& title, Buttons b, Icon i) override {
        if (!failed) {
            // Set before the throw, so the next call goes to the base class. That call is the one
            // that reports the error, and it has to be recorded and not fail in its turn.
            failed = true;
            throw std::runtime_error("question failed");
        }
        return ScriptedDialogs::message(text, title, b, i);
    }
};
} // namespace

void PointEditorWidgetTest::errorInAHandlerIsShownAndTheEditorGoesOn() {
    FailingDialogs d;
    ScopedDialogs scope(&d);
    tools::PointEditor ed;
    editors::PointEditorWidget w(&ed);
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ed.loadPoints(outline(), QStringLiteral("NACA"));
    editors::PlotSurface* s = w.surface();
    QTest::mousePress(s, Qt::RightButton, Qt::NoModifier, s->toPixel(0.5, 0.08).toPoint());
    // The question that threw never reached the base class, so the error text is the single
    // message recorded. No answer was given, and all 6 points remain.
    QCOMPARE(d.messages(), QStringList{QStringLiteral("question failed")});
    QCOMPARE(ed.Nb_Points, 6);
    // The next press works as usual.
    d.answers = {answer::Yes};
    // The same press now gets its question answered with Yes, and the outline goes from 6 points
    // to 5.
    QTest::mousePress(s, Qt::RightButton, Qt::NoModifier, s->toPixel(0.5, 0.08).toPoint());
    QCOMPARE(ed.Nb_Points, 5);
}

QTEST_MAIN(PointEditorWidgetTest)
#include "pointeditor_widget_test.moc"

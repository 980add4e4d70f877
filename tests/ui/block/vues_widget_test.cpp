// The block form's chart views offscreen: the look of the series, the
// stacking that "Basc" changes, the value tool tip under the pointer, the
// markers, the zoom and the double click.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "ui/block/bloc_model.h"
#include "ui/block/bloc_placement.h"
#include "ui/block/vues_bloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QValueAxis>
#include <QtTest>
#include <memory>

using namespace vx::bloc;

// Each test starts in init with a new window holding the three views and with emptied chart
// models. It then writes point tables or control values into the models and reads the result back
// from the Qt charts. The models, forms and callbacks are global and outlive the window, so init
// and cleanup both reset them to keep one test from reaching the next.
class VuesBlocTest : public QObject {
    Q_OBJECT

private:
    // Owns the widgets: the frame is its child and the two buttons are the frame's, so resetting
    // it deletes them and leaves the raw pointers stale until the next init.
    std::unique_ptr<QWidget> fenetre;
    QWidget* cadre = nullptr;
    QPushButton* basc = nullptr;
    QCheckBox* check2 = nullptr;
    VuesBloc* vues = nullptr;
    int redraws = 0;

    // Delivers the move straight to the viewport with sendEvent, which returns once it has been
    // handled, so the tool tip can be checked on the next line.
    void bouge(VueGraphiqueBloc* v, const QPointF& pos) {
        QMouseEvent ev(QEvent::MouseMove, pos, v->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &ev);
    }
    // Where the point of a series stands in the view's viewport.
    QPointF ou(VueGraphiqueBloc* v, int serie, int index) {
        QLineSeries* s = v->serie(serie);
        // Goes from data values to chart coordinates, then to the scene; mapFromScene then rounds
        // to whole pixels.
        const QPointF scene = v->chart()->mapToScene(v->chart()->mapToPosition(s->at(index), s));
        return QPointF(v->mapFromScene(scene));
    }
    // Stacking rank among the frame's children: Qt paints later siblings over earlier ones and
    // raise() moves a widget to the end, so a higher rank is nearer the front.
    int rang(QWidget* w) { return int(cadre->children().indexOf(w)); }

private slots:
    void init() {
        vx::resetForms();
        vx::config().Machine_Hauteur = 400;
        install();
        for (GraphiqueBloc* c : {&vueDessus(), &vueFace(), &vueProfil()}) c->setGrille(GraphiqueBloc::grilleVide(0));
        redraws = 0;
        fenetre = std::make_unique<QWidget>();
        fenetre->resize(700, 500);
        cadre = new QWidget(fenetre.get());
        cadre->setObjectName(QStringLiteral("Frame3"));
        cadre->setGeometry(0, 0, 700, 500);
        basc = new QPushButton(QStringLiteral("Basc"), cadre);
        basc->setObjectName(QStringLiteral("Command8"));
        check2 = new QCheckBox(QStringLiteral("Points On / Off"), cadre);
        check2->setObjectName(QStringLiteral("Check2"));
        vues = new VuesBloc(cadre);
        // All three views cover the same rectangle, so only the stacking decides which one is
        // seen. The width of 560 is also what the zoom test expects.
        for (VueGraphiqueBloc* v : {vues->dessus(), vues->face(), vues->profil()}) v->setGeometry(10, 10, 560, 400);
        setTraceVueActive([this] { ++redraws; });
        vx::g().Graphique_Courant = QStringLiteral("MSChart1");
        vueDessus().auPremierPlan();
        Charge_Vues();
        fenetre->show();
        // Positions in the viewport are only meaningful once the window is shown and sized.
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    }
    void cleanup() {
        fenetre.reset();
        setTraceVueActive({});
        // The double click test's command holds a reference to a local counter. Clearing it here
        // also covers a test that returned early at a failed check.
        setCommandeElargir2D({});
        vx::resetForms();
    }

    void lookOfTheSeries() {
        QCOMPARE(vues->dessus()->objectName(), QStringLiteral("MSChart1"));
        QCOMPARE(vues->dessus()->chart()->title(), QStringLiteral("DESSUS"));
        QVERIFY(vues->face()->chart()->titleFont().bold());
        QCOMPARE(vues->face()->chart()->titleBrush().color(), QColor(255, 255, 255));
        QCOMPARE(vues->face()->chart()->titleFont().family(), QStringLiteral("Comic Sans MS"));
        QLineSeries* bloc = vues->dessus()->serie(2);
        QLineSeries* panneau = vues->dessus()->serie(1);
        QCOMPARE(bloc->pen().color(), QColor(0, 0, 255));
        QCOMPARE(bloc->pen().widthF(), 2 * panneau->pen().widthF());
        QCOMPARE(vues->dessus()->serie(5)->pen().style(), Qt::DashDotLine);
        QCOMPARE(vues->dessus()->serie(6)->pen().color(), QColor(208, 195, 10));
        QCOMPARE(vues->face()->serie(3)->pen().color(), QColor(255, 0, 255));
        QCOMPARE(vues->face()->serie(6)->pen().style(), Qt::DashDotLine);
        QCOMPARE(vues->profil()->chart()->title(), QStringLiteral("PROFIL"));
        // The front view's height axis ends at the machine height.
        vx::PointTable t = GraphiqueBloc::grilleVide(2);
        // Rows and columns count from 1, and series n reads its x from column 2n-1 and its y from
        // column 2n: series 1 uses columns 1 and 2, series 2 uses 3 and 4.
        t.setNumber(1, 1, 0);
        t.setNumber(1, 2, 10);
        t.setNumber(2, 1, 100);
        t.setNumber(2, 2, 20);
        vueFace().setGrille(t);
        // The highest point is only 20, so the maximum of 400 can only come from the height set in
        // init.
        QCOMPARE(vues->face()->axeY()->max(), 400.0);
        // An empty cell adds no point.
        QCOMPARE(vues->face()->serie(1)->count(), 2);
        QCOMPARE(vues->face()->serie(2)->count(), 0);
    }

    void bascRaisesTheChartInFront() {
        QVERIFY(rang(vues->dessus()) > rang(vues->face()));
        Command8_Click();
        QVERIFY(rang(vues->face()) > rang(vues->dessus()));
        QVERIFY(rang(vues->face()) > rang(vues->profil()));
        // The controls share the frame with the charts, so they must be raised again after a
        // chart, or it would cover them.
        QVERIFY(rang(basc) > rang(vues->face()));
        Command8_Click();
        QVERIFY(rang(vues->profil()) > rang(vues->face()));
        QVERIFY(rang(check2) > rang(vues->profil()));
        QVERIFY(rang(basc) > rang(check2));
        // One redraw for each of the two clicks.
        QCOMPARE(redraws, 2);
    }

    void toolTipUnderThePointer() {
        vx::PointTable t = GraphiqueBloc::grilleVide(3);
        const double pts[3][2] = {{100, 50}, {400, 50}, {400, 450}};
        for (int r = 1; r <= 3; ++r) {
            // Columns 3 and 4 feed series 2; pts counts its rows from 0, hence r - 1.
            t.setNumber(r, 3, pts[r - 1][0]);
            t.setNumber(r, 4, pts[r - 1][1]);
        }
        t.setNumber(1, 1, 250);
        t.setNumber(1, 2, 250);
        t.setNumber(2, 1, 260);
        t.setNumber(2, 2, 260);
        vueDessus().setGrille(t);
        VueGraphiqueBloc* v = vues->dessus();
        // Lets the chart lay itself out for the new points before ou maps them to pixels.
        QCoreApplication::processEvents();
        QCOMPARE(v->toolTip(), QStringLiteral("0"));

        // Index 1 is the second point, row 2 of the table: 400 and 50.
        bouge(v, ou(v, 2, 1));
        QCOMPARE(vueDessus().infoBulle(), QStringLiteral("400 50"));
        QCOMPARE(v->toolTip(), QStringLiteral("400 50"));
        // Off the points the last values stay.
        bouge(v, ou(v, 2, 0) + QPointF(40, -60));
        QCOMPARE(v->toolTip(), QStringLiteral("400 50"));
        bouge(v, ou(v, 1, 0));
        QCOMPARE(v->toolTip(), QStringLiteral("250 250"));
        // "Pts On/Off" unchecked: the tool tip empties.
        blocForm()[QStringLiteral("Pts")].setValue(0);
        // The pointer is on a real point, 400 450, so the empty text comes from the unchecked box
        // and not from a miss.
        bouge(v, ou(v, 2, 2));
        QCOMPARE(v->toolTip(), QString());

        // The section view shows no tool tip.
        vx::PointTable s = GraphiqueBloc::grilleVide(1);
        s.setNumber(1, 1, 0.5);
        s.setNumber(1, 2, 0.1);
        // Checked again, so that the empty text below is due to the section view itself.
        blocForm()[QStringLiteral("Pts")].setValue(1);
        vueProfil().setGrille(s);
        bouge(vues->profil(), ou(vues->profil(), 1, 0));
        QCOMPARE(vueProfil().infoBulle(), QString());
    }

    void hitTestKinds() {
        vx::PointTable t = GraphiqueBloc::grilleVide(2);
        t.setNumber(1, 5, 0);
        t.setNumber(1, 6, 0);
        t.setNumber(2, 5, 100);
        t.setNumber(2, 6, 100);
        vueDessus().setGrille(t);
        VueGraphiqueBloc* v = vues->dessus();
        QCoreApplication::processEvents();
        const QPointF a = ou(v, 3, 0), b = ou(v, 3, 1);
        // On the second point of series 3: index1 is the series' x column, 2 * 3 - 1 = 5, and
        // index2 is the table row, 2, counted from 1.
        Touche k = v->toucheEn(b.toPoint());
        QCOMPARE(k.genre, 7);
        QCOMPARE(k.index1, 5);
        QCOMPARE(k.index2, 2);
        // Halfway between the points the pointer is on the line but on neither point, so the kind
        // changes while index1 still gives the column.
        k = v->toucheEn(((a + b) / 2).toPoint());
        QCOMPARE(k.genre, 5);
        QCOMPARE(k.index1, 5);
        const QRectF plot = v->chart()->plotArea();
        // Near the top of the plot at mid width the pointer is clear of the line; 15 pixels below
        // the plot it is outside the plot area altogether.
        QCOMPARE(v->toucheEn(QPoint(int(plot.center().x()), int(plot.top() + 5))).genre, 4);
        QCOMPARE(v->toucheEn(QPoint(int(plot.center().x()), int(plot.bottom() + 15))).genre, 10);
    }

    void markersOfTheSection() {
        vx::PointTable s = GraphiqueBloc::grilleVide(2);
        s.setNumber(1, 1, 0.5);
        s.setNumber(1, 2, 0.1);
        s.setNumber(2, 1, 0.6);
        s.setNumber(2, 2, 0.2);
        vueProfil().setGrille(s);
        QVERIFY(!vues->profil()->serie(1)->pointsVisible());
        blocForm()[QStringLiteral("Check2")].setValue(1);
        QVERIFY(vues->profil()->serie(1)->pointsVisible());
        // A series has a null marker image until one is set, so this shows that the view supplies
        // its own.
        QVERIFY(!vues->profil()->serie(1)->lightMarker().isNull());
        blocForm()[QStringLiteral("Check2")].setValue(0);
        QVERIFY(!vues->profil()->serie(1)->pointsVisible());
    }

    void zoomSetsThePlotRectangle() {
        VueGraphiqueBloc* v = vues->dessus();
        QCoreApplication::processEvents();
        const RectangleTrace avant = vueDessus().rectangle();
        QCOMPARE(vueDessus().largeur(), 560.0);
        Loupe_Click(1);
        const RectangleTrace r = vueDessus().rectangle();
        // Only the left edge moves, to 0.8 of its former distance, while the right edge is at the
        // view's full width. QCOMPARE allows for rounding between doubles.
        QCOMPARE(r.minX, avant.minX * 0.8);
        QCOMPARE(r.maxX, 560.0);
        // The chart takes the rectangle during layout, so plotArea is read only after the events
        // have run.
        QCoreApplication::processEvents();
        const QRectF plot = v->chart()->plotArea();
        const double h = v->chart()->size().height();
        QCOMPARE(plot.left(), r.minX);
        QCOMPARE(plot.right(), r.maxX);
        // The model measures y upward from the bottom and Qt downward from the top: in a chart 400
        // high, a maxY of 390 means a plot top of 10.
        QCOMPARE(h - plot.top(), r.maxY);
    }

    void doubleClickAndVisibility() {
        int elargi = 0;
        setCommandeElargir2D([&] { ++elargi; });
        // The viewport, not the view, is the widget that receives mouse events in a graphics view.
        QTest::mouseDClick(vues->face()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(elargi, 1);
        QVERIFY(formeVisible());
        // Hiding the top window is enough: the views inside it stop being visible with it.
        fenetre->hide();
        QVERIFY(!formeVisible());
    }
};

QTEST_MAIN(VuesBlocTest)
#include "vues_widget_test.moc"

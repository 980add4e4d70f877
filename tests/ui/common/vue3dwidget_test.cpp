// Picture3 under the offscreen platform: a drag on the view changes the
// picture, through one render turn however many moves arrive.
#include "ui/common/vue3dwidget.h"

#include "core/formmodel.h"

#include <QtTest>
#include <memory>

using namespace vx;

// Runs the view widget in a live event loop and counts its render turns through tours(), to show
// that requests are gathered into one turn and that a hidden widget makes none. Each test builds a
// Fixture and then a widget on its view; in this order the widget is destroyed first and does not
// outlive the view it refers to. Input comes as synthetic mouse events, and results are read from
// the view, its state and the cursor.
class Vue3DWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void dragTurnsTheViewWithOneRenderPerPass();
    void hiddenViewRendersNothing();
};

namespace {
struct Fixture {
    // The order of the members matters: vue is built from *store and e, so both must stand before
    // it.
    std::unique_ptr<v3d::Scene3D> store = std::make_unique<v3d::Scene3D>();
    v3d::EtatVue3D e;
    v3d::Vue3D vue{*store, e, 10, 10};
    Fixture() {
        resetForms();
        v3d::Vue3D_Charge(*store, e);
        // A white box beside the origin, seen from the start position.
        v3d::EntreesScene in;
        in.largeurMachineBloc = 1000;
        in.longueurBloc = 800;
        in.largeurBloc = 600;
        in.hauteurBloc = 400;
        in.sceneCochee = 2;
        v3d::Build_Machine_3D(*store, e, in, 0);
    }
};
} // namespace

void Vue3DWidgetTest::dragTurnsTheViewWithOneRenderPerPass() {
    Fixture f;
    ui::Vue3DWidget w(f.vue);
    QCOMPARE(w.objectName(), QStringLiteral("Picture3"));
    w.resize(200, 160);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(f.vue.tours(), 1);   // shown: one turn
    const QImage avant = f.vue.picture().image.copy();
    QCOMPARE(avant.size(), QSize(200, 160));
    QVERIFY(avant != QImage(200, 160, QImage::Format_RGB32));

    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(w.cursor().shape(), Qt::PointingHandCursor);
    // sendEvent delivers at once without going back to the event loop, so the 20 moves, x from 55
    // to 150, leave no chance to render between them.
    for (int i = 1; i <= 20; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(50 + 5 * i, 50), w.mapToGlobal(QPointF(50 + 5 * i, 50)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &move);
    }
    QVERIFY(f.e.Vue3D_Lacet < 0);
    QCOMPARE(f.vue.tours(), 1);       // nothing rendered inside the burst
    QTRY_COMPARE(f.vue.tours(), 2);   // one turn once the loop is idle
    // A second turn queued by the burst would run during this wait and break the count of 2.
    QTest::qWait(20);
    QCOMPARE(f.vue.tours(), 2);
    QVERIFY(f.vue.picture().image != avant);
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));

    // A right drag zooms, with the north-south arrow.
    QMouseEvent zoom(QEvent::MouseMove, QPointF(150, 90), w.mapToGlobal(QPointF(150, 90)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &zoom);
    QCOMPARE(w.cursor().shape(), Qt::SizeVerCursor);
    QCOMPARE(f.e.Vue3D_Distance, 410.0f);
    QMouseEvent libre(QEvent::MouseMove, QPointF(150, 90), w.mapToGlobal(QPointF(150, 90)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &libre);
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
}

void Vue3DWidgetTest::hiddenViewRendersNothing() {
    Fixture f;
    ui::Vue3DWidget w(f.vue);
    w.resize(120, 100);
    // Asked for while hidden, the turn must wait for the show below.
    f.vue.demande();
    QTest::qWait(20);
    QCOMPARE(f.vue.tours(), 0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(f.vue.tours(), 1);
}

QTEST_MAIN(Vue3DWidgetTest)
#include "vue3dwidget_test.moc"

// The profile chart view draws a loaded profile.
#include "core/formmodel.h"
#include "app/wingfields.h"
#include "core/globals.h"
#include "geometry/chartscales.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "ui/main/profilechart.h"

#include <QFile>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

// Checks the chart view against the chart model it is built on: a test changes the form or the
// model, lets the view update, then reads its series, axes, plot rectangle or painted pixels.
// QtTest runs init() before each private slot, so a test starts from fresh forms and charts. Views
// are locals of the tests, so none is left when the charts are reset.
class ProfileChartViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void drawsTheLoadedOutline();
    void secondLineForTheProfileUnderTheCutOutline();
    void pointsFollowThePointsToggle();
    void plotRectangleFollowsTheZoom();
    void axesGridAndCurveShareOneMappingAfterAResize();
    void ticksDivideTheScaleEvenlyWithLabelsThatShowTheStep();
    void narrowChartShowsWholeXLabelsApart();

private:
    // Outside the slots section, so QtTest does not run it as a test.
    void loadRoot();
    QTemporaryDir dir_;
    vx::ScriptedDialogs dialogs_;
};

// The fields are set up after the forms are reset; the other way round the reset would undo them.
void ProfileChartViewTest::init() {
    vx::setDialogs(&dialogs_);
    vx::resetForms();
    vx::resetCharts();
    vx::initMainFields();
}

// Nine points, from the trailing edge over the top to the nose and back underneath. The chord is
// set before Echelle_Graphiques is called, as the scale depends on it: with a skin of 1 mm the X
// maximum is 1 + 1 / 200. A QVERIFY that fails here leaves only this helper, and the calling test
// goes on.
void ProfileChartViewTest::loadRoot() {
    const QString p = dir_.filePath(QStringLiteral("root.dat"));
    QFile f(p);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("TEST\r\n1.0 0.0\r\n0.75 0.05\r\n0.5 0.08\r\n0.25 0.07\r\n0.0 0.0\r\n"
            "0.25 -0.03\r\n0.5 -0.03\r\n0.75 -0.02\r\n1.0 0.0\r\n");
    // Closed before loading, so that the buffered text is in the file when it is read.
    f.close();
    vx::form(QStringLiteral("Main"))[QStringLiteral("Text2")].setText(QStringLiteral("200"));
    vx::g().Fichier_Emplanture = p;
    vx::Charge_Profil(1, vx::rootChart());
    vx::Echelle_Graphiques();
}

// The view exists before the profile is loaded and refresh() is not called, so this also checks
// that the view follows its model by itself.
void ProfileChartViewTest::drawsTheLoadedOutline() {
    vx::ProfileChartView view(vx::rootChart());
    QCOMPARE(view.objectName(), QStringLiteral("MSChart1"));
    view.resize(640, 320);
    loadRoot();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Retried for a while, since the view may take up the new points only once events are
    // processed.
    QTRY_COMPARE(view.outlineSeries()->count(), 9);
    QCOMPARE(view.outlineSeries()->at(2), QPointF(0.5, 0.08));
    QVERIFY(!view.profileSeries()->isVisible());
    // Scales of a 200 mm chord with the initial skin of 1 mm: 21 divisions
    // from -0.1 to the largest X plus 1 / 200.
    QCOMPARE(view.axisX()->min(), -0.1);
    QCOMPARE(view.axisX()->max(), 1.005);
    // The tick count includes both ends: 21 divisions have 22 ticks.
    QCOMPARE(view.axisX()->tickCount(), 22);

    // The line is painted: pixels of its colour inside the plot area.
    const QImage img = view.grab().toImage();
    // For looking at the picture by eye; the checks below do not depend on it.
    if (qEnvironmentVariableIsSet("VX_SAVE_GRAB")) img.save(qEnvironmentVariable("VX_SAVE_GRAB"));
    const QColor line = view.outlineSeries()->color();
    int hits = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // A margin of 40 on each channel also accepts edge pixels that antialiasing has
            // blended slightly with the background.
            if (std::abs(c.red() - line.red()) < 40 && std::abs(c.green() - line.green()) < 40 && std::abs(c.blue() - line.blue()) < 40) ++hits;
        }
    QVERIFY2(hits > 200, qPrintable(QStringLiteral("line pixels: %1").arg(hits)));
}

void ProfileChartViewTest::secondLineForTheProfileUnderTheCutOutline() {
    loadRoot();
    vx::ProfileChartView view(vx::rootChart());
    vx::PointTable t = vx::rootChart().chartData();
    // Cells are numbered from 1. Columns 1 and 2 hold X and Y of the outline, columns 3 and 4
    // those of the second line, here a copy of the first.
    t.resize(t.rowCount(), 4);
    for (int r = 1; r <= t.rowCount(); ++r) {
        t.set(r, 3, t.at(r, 1));
        t.set(r, 4, t.at(r, 2));
    }
    t.set(9, 3, QString());   // an empty cell leaves its point out
    vx::rootChart().setChartData(t);
    // Pen style 3 is expected back as Qt::DotLine below.
    vx::rootChart().setSeriesPenStyle(3, 3);
    view.refresh();
    QVERIFY(view.profileSeries()->isVisible());
    QCOMPARE(view.profileSeries()->count(), 8);
    QCOMPARE(view.profileSeries()->pen().style(), Qt::DotLine);
}

// No refresh() and no event loop between the toggle and the checks: the view has to react within
// setValue itself.
void ProfileChartViewTest::pointsFollowThePointsToggle() {
    vx::ProfileChartView view(vx::rootChart());
    QVERIFY(!view.outlineSeries()->pointsVisible());
    vx::form(QStringLiteral("Main"))[QStringLiteral("Togglebutton1")].setValue(1);
    QVERIFY(view.pointsVisible());
    QVERIFY(view.outlineSeries()->pointsVisible());
    vx::form(QStringLiteral("Main"))[QStringLiteral("Togglebutton1")].setValue(0);
    QVERIFY(!view.outlineSeries()->pointsVisible());
}

void ProfileChartViewTest::plotRectangleFollowsTheZoom() {
    loadRoot();
    vx::ProfileChartView view(vx::rootChart());
    view.resize(640, 320);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.refresh();
    const double full = view.chart()->plotArea().width();
    // The right edge starts at 6500, so this is 5850 and narrows the plot. The later 7150 widens
    // it past the start, while the left edge stays at 50.
    vx::rootChart().setPlotRight(6500 - 650);
    view.refresh();
    QVERIFY(view.chart()->plotArea().width() < full);
    vx::rootChart().setPlotRight(6500 + 650);
    view.refresh();
    QVERIFY(view.chart()->plotArea().width() > full);
    QCOMPARE(view.chart()->plotArea(), view.plotRectFor(50, 7150));
}

namespace {
// The row (or column) of the image holding the most pixels of the axis
// colour (black) across the plot rectangle.
int axisLine(const QImage& img, const QRect& plot, bool horizontal) {
    // Stays at -1 if no row or column has a dark pixel. Of equal counts the first one wins,
    // because only a larger count replaces it.
    int best = -1, bestCount = 0;
    // The search begins 4 pixels outside the plot and ends 4 pixels beyond it, since an axis line
    // may be drawn just off the rectangle; the loop keeps the index inside the image.
    const int from = horizontal ? plot.top() - 4 : plot.left() - 4;
    const int to = horizontal ? plot.bottom() + 4 : plot.right() + 4;
    for (int i = std::max(from, 0); i <= to && i < (horizontal ? img.height() : img.width()); ++i) {
        int count = 0;
        // Two pixels are left off at each end so that the other axis, which crosses there, adds
        // little to the count.
        const int a = horizontal ? plot.left() + 2 : plot.top() + 2;
        const int b = horizontal ? plot.right() - 2 : plot.bottom() - 2;
        for (int j = a; j <= b; ++j) {
            const QColor c = horizontal ? img.pixelColor(j, i) : img.pixelColor(i, j);
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++count;
        }
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    return best;
}
} // namespace

// Three separate results have to agree at each size: the plot rectangle, the mapping used for the
// curve, and the axis lines found in the painted image. A layout that moved only one of them would
// draw the curve beside its grid.
void ProfileChartViewTest::axesGridAndCurveShareOneMappingAfterAResize() {
    loadRoot();
    vx::ProfileChartView view(vx::rootChart());
    view.resize(640, 320);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (const QSize size : {QSize(800, 480), QSize(500, 260), QSize(900, 300)}) {
        view.resize(size);
        // Gives the resize and the layout that follows it time to be processed before anything is
        // measured.
        QTest::qWait(50);
        const QRectF plot = view.chart()->plotArea();
        QCOMPARE(plot, view.plotRectFor(50, 6500));
        // The curve's mapping: the corners of the scale are the plot's corners.
        const QPointF low = view.chart()->mapToPosition(QPointF(view.axisX()->min(), view.axisY()->min()), view.outlineSeries());
        const QPointF high = view.chart()->mapToPosition(QPointF(view.axisX()->max(), view.axisY()->max()), view.outlineSeries());
        QVERIFY2(std::abs(low.x() - plot.left()) < 1.5 && std::abs(low.y() - plot.bottom()) < 1.5, qPrintable(QString::number(low.y())));
        QVERIFY(std::abs(high.x() - plot.right()) < 1.5 && std::abs(high.y() - plot.top()) < 1.5);
        // The axis lines as drawn: the X axis along the plot's bottom, the Y
        // axis along its left side.
        const QImage img = view.grab().toImage();
        const QRect r = plot.toRect();
        const int xAxis = axisLine(img, r, true);
        const int yAxis = axisLine(img, r, false);
        // Two pixels allow for rounding and for the width of the line.
        QVERIFY2(std::abs(xAxis - plot.bottom()) <= 2,
                 qPrintable(QStringLiteral("%1x%2: X axis drawn at %3, plot bottom %4").arg(size.width()).arg(size.height()).arg(xAxis).arg(plot.bottom())));
        QVERIFY2(std::abs(yAxis - plot.left()) <= 2, qPrintable(QStringLiteral("Y axis at %1, plot left %2").arg(yAxis).arg(plot.left())));
        // Bands kept for the boxes over the chart stay out of the labels.
        view.setReservedBands(24, 24);
        QTest::qWait(20);
        QVERIFY(view.labelledRect().top() >= 24);
        QVERIFY(view.labelledRect().bottom() <= view.height() - 24 + 0.5);
        // The plot has to match its rectangle again with the bands in force, not only the labels.
        QCOMPARE(view.chart()->plotArea(), view.plotRectFor(50, 6500));
        // Back to no bands, so that the next size is measured over the full height.
        view.setReservedBands(0, 0);
    }
}

void ProfileChartViewTest::ticksDivideTheScaleEvenlyWithLabelsThatShowTheStep() {
    loadRoot();
    vx::ProfileChartView view(vx::rootChart());
    view.refresh();
    // 200 mm with the skin of 1 mm: 21 divisions of (1.005 + 0.1) / 21 =
    // 0.05262, as many decimals as the upright labels have room for
    QCOMPARE(view.axisX()->tickCount(), 22);
    QCOMPARE(view.axisX()->labelFormat(), QStringLiteral("%.3f"));
    // 100 mm: 11 divisions of (1.01 + 0.1) / 11 = 0.1009, shown as 0,101
    vx::form(QStringLiteral("Main"))[QStringLiteral("Text2")].setText(QStringLiteral("100"));
    // Two steps are needed after a change in the form: this one recomputes the scale of the chart,
    // and refresh() then takes it to the view's axes.
    vx::Echelle_Graphiques();
    view.refresh();
    QCOMPARE(view.axisX()->tickCount(), 12);
    QCOMPARE(view.axisX()->labelFormat(), QStringLiteral("%.3f"));
    // Without a skin: 10 divisions of 0.1, two decimals.
    vx::form(QStringLiteral("Main"))[QStringLiteral("Text22")].setText(QStringLiteral("0"));
    vx::Echelle_Graphiques();
    view.refresh();
    // Without a skin the scale begins at 0 instead of -0.1, which leaves the 10 divisions from 0
    // to 1.
    QCOMPARE(view.axisX()->min(), 0.0);
    QCOMPARE(view.axisX()->tickCount(), 11);
    QCOMPARE(view.axisX()->labelFormat(), QStringLiteral("%.2f"));
}

// A chart narrower than its divisions need for every upright label: the
// labels it shows are whole numbers, apart from one another and inside the
// view, rather than all cut down to dots.
void ProfileChartViewTest::narrowChartShowsWholeXLabelsApart() {
    loadRoot();
    for (const char* chord : {"200", "400"}) {
        vx::form(QStringLiteral("Main"))[QStringLiteral("Text2")].setText(QString::fromLatin1(chord));
        vx::Echelle_Graphiques();
        // A new view for each chord, then shrunk step by step, so the labels must adapt both to
        // the scale and to the width.
        vx::ProfileChartView view(vx::rootChart());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (const QSize size : {QSize(640, 240), QSize(390, 200), QSize(260, 200)}) {
            view.resize(size);
            QTest::qWait(30);
            const QRectF plot = view.chart()->plotArea();
            QList<QRectF> shown;
            for (QGraphicsItem* item : view.scene()->items()) {
                auto* label = dynamic_cast<QGraphicsTextItem*>(item);
                if (!label || !label->isVisible()) continue;
                const QRectF r = label->sceneBoundingRect();
                // A Y label is centred on its tick, so even the lowest one begins above the bottom
                // of the plot.
                if (r.top() < plot.bottom()) continue;   // a Y label
                const QString text = label->toPlainText();
                // A label cut down to dots does not read as a number and fails here.
                const auto x = vx::num::system(text);
                QVERIFY2(x, qPrintable(QStringLiteral("%1 at %2: X label \"%3\"").arg(chord).arg(size.width()).arg(text)));
                QVERIFY2(QRectF(view.rect()).contains(r.adjusted(1, 1, -1, -1)), qPrintable(text + QStringLiteral(" leaves the view")));
                // Compared with the labels accepted so far, which covers each pair once. Both
                // rectangles lose 1 pixel per side, so labels that merely touch still pass.
                for (const QRectF& other : shown)
                    QVERIFY2(!other.adjusted(1, 1, -1, -1).intersects(r.adjusted(1, 1, -1, -1)),
                             qPrintable(QStringLiteral("%1 at %2: X labels overlap at %3").arg(chord).arg(size.width()).arg(text)));
                shown << r;
            }
            // Without this a chart showing no X labels at all would pass the checks above.
            QVERIFY2(shown.size() >= 4, qPrintable(QStringLiteral("%1 at %2: %3 X labels").arg(chord).arg(size.width()).arg(shown.size())));
        }
    }
}

// Supplies main(). The moc file is included after it because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(ProfileChartViewTest)
#include "profilechart_test.moc"

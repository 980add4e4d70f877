// The profile chart view draws a loaded profile.
#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/chartscales.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "ui/main/profilechart.h"

#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

class ProfileChartViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void drawsTheLoadedOutline();
    void secondLineForTheProfileUnderTheCutOutline();
    void pointsFollowThePointsToggle();
    void plotRectangleFollowsTheZoom();

private:
    void loadRoot();
    QTemporaryDir dir_;
    vx::ScriptedDialogs dialogs_;
};

void ProfileChartViewTest::init() {
    vx::setDialogs(&dialogs_);
    vx::resetForms();
    vx::resetCharts();
    vx::geometry::initMainFields();
}

void ProfileChartViewTest::loadRoot() {
    const QString p = dir_.filePath(QStringLiteral("root.dat"));
    QFile f(p);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("TEST\r\n1.0 0.0\r\n0.75 0.05\r\n0.5 0.08\r\n0.25 0.07\r\n0.0 0.0\r\n"
            "0.25 -0.03\r\n0.5 -0.03\r\n0.75 -0.02\r\n1.0 0.0\r\n");
    f.close();
    vx::form(QStringLiteral("Main"))[QStringLiteral("Text2")].setText(QStringLiteral("200"));
    vx::g().Fichier_Emplanture = p;
    vx::geometry::Charge_Profil(1, vx::rootChart());
    vx::geometry::Echelle_Graphiques();
}

void ProfileChartViewTest::drawsTheLoadedOutline() {
    vx::ProfileChartView view(vx::rootChart());
    QCOMPARE(view.objectName(), QStringLiteral("MSChart1"));
    view.resize(640, 320);
    loadRoot();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(view.outlineSeries()->count(), 9);
    QCOMPARE(view.outlineSeries()->at(2), QPointF(0.5, 0.08));
    QVERIFY(!view.profileSeries()->isVisible());
    // Scales of a 200 mm chord with the initial skin of 1 mm: 21 divisions
    // from -0.1 to the largest X plus 1 / 200.
    QCOMPARE(view.axisX()->min(), -0.1);
    QCOMPARE(view.axisX()->max(), 1.005);
    QCOMPARE(view.axisX()->tickCount(), 22);

    // The line is painted: pixels of its colour inside the plot area.
    const QImage img = view.grab().toImage();
    if (qEnvironmentVariableIsSet("VX_SAVE_GRAB")) img.save(qEnvironmentVariable("VX_SAVE_GRAB"));
    const QColor line = view.outlineSeries()->color();
    int hits = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - line.red()) < 40 && std::abs(c.green() - line.green()) < 40 && std::abs(c.blue() - line.blue()) < 40) ++hits;
        }
    QVERIFY2(hits > 200, qPrintable(QStringLiteral("line pixels: %1").arg(hits)));
}

void ProfileChartViewTest::secondLineForTheProfileUnderTheCutOutline() {
    loadRoot();
    vx::ProfileChartView view(vx::rootChart());
    vx::PointTable t = vx::rootChart().chartData();
    t.resize(t.rowCount(), 4);
    for (int r = 1; r <= t.rowCount(); ++r) {
        t.set(r, 3, t.at(r, 1));
        t.set(r, 4, t.at(r, 2));
    }
    t.set(9, 3, QString());   // an empty cell leaves its point out
    vx::rootChart().setChartData(t);
    vx::rootChart().setSeriesPenStyle(3, 3);
    view.refresh();
    QVERIFY(view.profileSeries()->isVisible());
    QCOMPARE(view.profileSeries()->count(), 8);
    QCOMPARE(view.profileSeries()->pen().style(), Qt::DotLine);
}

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
    vx::rootChart().setPlotRight(6500 - 650);
    view.refresh();
    QVERIFY(view.chart()->plotArea().width() < full);
    vx::rootChart().setPlotRight(6500 + 650);
    view.refresh();
    QVERIFY(view.chart()->plotArea().width() > full);
    QCOMPARE(view.chart()->plotArea(), view.plotRectFor(50, 7150));
}

QTEST_MAIN(ProfileChartViewTest)
#include "profilechart_test.moc"

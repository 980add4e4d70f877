#include "profilechart.h"

#include "core/formmodel.h"
#include "platform/numbers.h"

#include <QLineSeries>
#include <QLocale>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// Room kept around the plot rectangle for the axis labels, in pixels.
constexpr double kLabelsLeft = 48, kLabelsBottom = 40, kMarginTop = 10, kMarginRight = 10;

Qt::PenStyle penStyle(int style) {
    switch (style) {
    case 0: return Qt::NoPen;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    case 5: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// Pen widths of the chart are in tenths of a point-like unit: 0 (the default)
// and anything up to 10 draw a thin line.
double penWidth(int width) { return std::clamp(width / 8.0, 1.0, 4.0); }

// Points of two columns; rows whose cells are empty or not numbers are left out.
QList<QPointF> points(const PointTable& t, int cx, int cy) {
    QList<QPointF> pts;
    if (t.columnCount() < cy) return pts;
    pts.reserve(t.rowCount());
    for (int r = 1; r <= t.rowCount(); ++r) {
        const auto x = num::system(t.at(r, cx));
        const auto y = num::system(t.at(r, cy));
        if (x && y) pts.append(QPointF(*x, *y));
    }
    return pts;
}

void applyAxis(QValueAxis* axis, const ProfileChart::Axis& a, const QList<QPointF>& pts, bool horizontal) {
    QPen line = axis->linePen();
    line.setColor(a.color);
    axis->setLinePen(line);
    if (a.valueAuto) {
        double lo = 0, hi = 1;
        if (!pts.isEmpty()) {
            lo = hi = horizontal ? pts.front().x() : pts.front().y();
            for (const QPointF& p : pts) {
                const double v = horizontal ? p.x() : p.y();
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (hi == lo) { lo -= 0.5; hi += 0.5; }
        }
        axis->setRange(lo, hi);
        axis->setTickCount(5);
        axis->setMinorTickCount(0);
        axis->applyNiceNumbers();
        return;
    }
    double lo = a.minimum, hi = a.maximum;
    if (!(hi > lo)) hi = lo + 1;
    axis->setRange(lo, hi);
    axis->setTickCount(std::max(a.majorDivision, 1) + 1);
    axis->setMinorTickCount(std::max(a.minorDivision - 1, 0));
}

} // namespace

ProfileChartView::ProfileChartView(ProfileChart& model, QWidget* parent) : QChartView(parent), model_(&model) {
    setObjectName(model.name());
    setRenderHint(QPainter::Antialiasing);

    auto* c = new QChart();
    c->legend()->hide();
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::French, QLocale::France));   // the decimal comma
    c->setMargins(QMargins(0, 0, 0, 0));
    c->setBackgroundRoundness(0);

    outline_ = new QLineSeries(c);
    outline_->setColor(QColor(0, 0, 192));
    outline_->setMarkerSize(5);
    profile_ = new QLineSeries(c);
    profile_->setColor(QColor(160, 0, 0));
    profile_->setMarkerSize(5);
    c->addSeries(outline_);
    c->addSeries(profile_);

    axisX_ = new QValueAxis(c);
    axisY_ = new QValueAxis(c);
    QFont labels = axisX_->labelsFont();
    labels.setPointSizeF(7);
    for (QValueAxis* a : {axisX_, axisY_}) {
        a->setLabelFormat(QStringLiteral("%.2f"));
        a->setLabelsFont(labels);
        a->setMinorGridLineVisible(false);
    }
    axisX_->setLabelsAngle(-90);   // about one division per 10 mm of chord: upright labels fit
    c->addAxis(axisX_, Qt::AlignBottom);
    c->addAxis(axisY_, Qt::AlignLeft);
    for (QLineSeries* s : {outline_, profile_}) {
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
    }
    setChart(c);

    connect(&model, &ProfileChart::dataChanged, this, &ProfileChartView::scheduleRefresh);
    connect(&model, &ProfileChart::displayChanged, this, &ProfileChartView::scheduleRefresh);
    followPointsToggle(form(QStringLiteral("Main"))[QStringLiteral("Togglebutton1")]);
    refresh();
}

void ProfileChartView::followPointsToggle(Control& toggle) {
    connect(&toggle, &Control::valueChanged, this, [this](int v) { setPointsVisible(v != 0); });
    setPointsVisible(toggle.checked());
}

void ProfileChartView::setPointsVisible(bool on) {
    pointsVisible_ = on;
    outline_->setPointsVisible(on);
    profile_->setPointsVisible(on);
}

void ProfileChartView::scheduleRefresh() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pending_) refresh();
    });
}

void ProfileChartView::refresh() {
    pending_ = false;
    if (!model_) return;
    refreshData();
    refreshDisplay();
}

void ProfileChartView::refreshData() {
    const PointTable& t = model_->chartData();
    outline_->replace(points(t, 1, 2));
    const QList<QPointF> under = points(t, 3, 4);
    profile_->replace(under);
    profile_->setVisible(!under.isEmpty());
}

void ProfileChartView::refreshDisplay() {
    const ProfileChart& m = *model_;
    setVisible(m.isVisible());
    QList<QPointF> all = outline_->points();
    all += profile_->points();
    applyAxis(axisX_, m.axis(0), all, true);
    applyAxis(axisY_, m.axis(1), all, false);
    for (auto [series, column] : {std::pair{outline_, 1}, std::pair{profile_, 3}}) {
        QPen pen = series->pen();
        pen.setWidthF(penWidth(m.seriesPen(column).width));
        pen.setStyle(penStyle(m.seriesPen(column).style));
        series->setPen(pen);
    }
    updatePlotArea();
}

QRectF ProfileChartView::plotRectFor(double left, double right) const {
    const QRectF area = chart() ? chart()->rect() : QRectF(rect());
    const double w = std::max(area.width() - kLabelsLeft - kMarginRight, 1.0);
    const double h = std::max(area.height() - kLabelsBottom - kMarginTop, 1.0);
    const double span = ProfileChart::kPlotRight - ProfileChart::kPlotLeft;
    const double x0 = area.left() + kLabelsLeft + (left - ProfileChart::kPlotLeft) / span * w;
    const double width = std::max((right - left) / span * w, 1.0);
    return QRectF(x0, area.top() + kMarginTop, width, h);
}

void ProfileChartView::updatePlotArea() {
    if (!model_ || !chart()) return;
    chart()->setPlotArea(plotRectFor(model_->plotLeft(), model_->plotRight()));
}

void ProfileChartView::resizeEvent(QResizeEvent* e) {
    QChartView::resizeEvent(e);
    updatePlotArea();
}

} // namespace vx

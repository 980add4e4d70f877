#include "profilechart.h"

#include "core/formmodel.h"
#include "platform/numbers.h"

#include <QLineSeries>
#include <QPainter>
#include <QFontMetricsF>
#include <QImage>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QLocale>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// Room kept around the plot rectangle for the axis labels, in pixels: the Y
// labels at the left, the upright X labels below, half a label above the top
// Y label and beside the last X label.
constexpr double kLabelsLeft = 48, kLabelsBottom = 44, kMarginTop = 12, kMarginRight = 12;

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

// Decimals (2 or 3) that write a step within a fifth of a percent, or the
// three that the upright labels have room for.
int labelDecimals(double step) {
    step = std::fabs(step);
    for (int d = 2; d < 3; ++d) {
        const double unit = std::pow(10.0, d);
        if (std::fabs(std::round(step * unit) / unit - step) <= step * 0.002) return d;
    }
    return 3;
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
    const int divisions = std::max(a.majorDivision, 1);
    axis->setTickCount(divisions + 1);
    axis->setMinorTickCount(std::max(a.minorDivision - 1, 0));
    // The ticks divide the range evenly as the scale says; the labels carry
    // enough decimals to show that step (0,101 rather than 0,10 and 0,11).
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(labelDecimals((hi - lo) / divisions)) + u'f');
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
    // Where the divisions are closer than a label is high (a narrow chart),
    // a label that would overlap its neighbour is left out rather than every
    // label being cut down to dots.
    axisX_->setTruncateLabels(false);
    c->addAxis(axisX_, Qt::AlignBottom);
    c->addAxis(axisY_, Qt::AlignLeft);
    for (QLineSeries* s : {outline_, profile_}) {
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
    }
    setChart(c);
    // The plot area's own background does not follow a plot area set by the
    // view: it would stay a box at the chart's top left, over the labels.
    c->setPlotAreaBackgroundVisible(false);
    for (QGraphicsItem* item : c->childItems())
        if (auto* box = qgraphicsitem_cast<QGraphicsRectItem*>(item); box && box->zValue() < 0) box->setVisible(false);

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
    // Markers on the outline only: a down-pointing triangle edged in light
    // yellow (255, 255, 125), filled with the line's colour.
    pointsVisible_ = on;
    if (on && outline_->lightMarker().isNull()) {
        const int size = 9;
        QImage marker(size, size, QImage::Format_ARGB32_Premultiplied);
        marker.fill(Qt::transparent);
        QPainter p(&marker);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 125), 1));
        p.setBrush(outline_->color());
        const QPointF tri[3] = {{0.5, 0.5}, {size - 0.5, 0.5}, {size / 2.0, size - 0.5}};
        p.drawPolygon(tri, 3);
        p.end();
        outline_->setMarkerSize(size);
        outline_->setLightMarker(marker);
    }
    outline_->setPointsVisible(on);
    profile_->setPointsVisible(false);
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

std::pair<int, int> ProfileChartView::pointAt(QPointF pos, double tolerance) const {
    std::pair<int, int> best{0, 0};
    if (!model_) return best;
    const PointTable& t = model_->chartData();
    const QPointF scenePos = mapToScene(pos.toPoint());
    const QPointF inChart = chart()->mapFromScene(scenePos);
    double bestD = tolerance * tolerance;
    for (int series = 1; series <= 2; ++series) {
        const int xCol = series == 1 ? 1 : 3;
        if (t.columnCount() < xCol + 1) continue;
        QLineSeries* s = series == 1 ? outline_ : profile_;
        if (!s->isVisible()) continue;
        for (int row = 1; row <= t.rowCount(); ++row) {
            const auto x = num::system(t.at(row, xCol));
            const auto y = num::system(t.at(row, xCol + 1));
            if (!x || !y) continue;
            const QPointF p = chart()->mapToPosition(QPointF(*x, *y), s);
            const double d = (p.x() - inChart.x()) * (p.x() - inChart.x()) + (p.y() - inChart.y()) * (p.y() - inChart.y());
            if (d <= bestD) {
                if (d < bestD || best.first == 0) best = {series, row};
                bestD = d;
            }
        }
    }
    return best;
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

void ProfileChartView::setReservedBands(int top, int bottom) {
    if (top == topBand_ && bottom == bottomBand_) return;
    topBand_ = std::max(top, 0);
    bottomBand_ = std::max(bottom, 0);
    updatePlotArea();
}

QRectF ProfileChartView::plotRectFor(double left, double right) const {
    // The view's own size: during a resize the chart follows it only later.
    const QRectF area(QPointF(0, 0), QSizeF(viewport() ? viewport()->size() : size()));
    const double w = std::max(area.width() - kLabelsLeft - kMarginRight, 1.0);
    const double h = std::max(area.height() - topBand_ - kMarginTop - kLabelsBottom - bottomBand_, 1.0);
    const double span = ProfileChart::kPlotRight - ProfileChart::kPlotLeft;
    const double x0 = area.left() + kLabelsLeft + (left - ProfileChart::kPlotLeft) / span * w;
    const double width = std::max((right - left) / span * w, 1.0);
    return QRectF(x0, area.top() + topBand_ + kMarginTop, width, h);
}

QRectF ProfileChartView::labelledRect() const {
    const QRectF p = plotRectFor(ProfileChart::kPlotLeft, ProfileChart::kPlotRight);
    return p.adjusted(-kLabelsLeft, -kMarginTop, kMarginRight, kLabelsBottom);
}

void ProfileChartView::spaceXLabels(double plotWidth) {
    const ProfileChart::Axis& a = model_->axis(0);
    if (a.valueAuto) {
        axisX_->setTickType(QValueAxis::TicksFixed);
        return;
    }
    // An upright label takes a line's height along the axis; where the
    // divisions are closer than that, every n-th division carries the label,
    // the ones between keep their tick and grid line.
    const int divisions = std::max(a.majorDivision, 1);
    const double needed = QFontMetricsF(axisX_->labelsFont()).height() + 2;
    const int every = std::max(1, static_cast<int>(std::ceil(needed / (plotWidth / divisions))));
    const int minor = std::max(a.minorDivision, 1);
    if (every == 1) {
        axisX_->setTickType(QValueAxis::TicksFixed);
        axisX_->setMinorTickCount(minor - 1);
        axisX_->setMinorGridLineVisible(false);
        return;
    }
    axisX_->setTickType(QValueAxis::TicksDynamic);
    axisX_->setTickAnchor(axisX_->min());
    axisX_->setTickInterval(every * (axisX_->max() - axisX_->min()) / divisions);
    axisX_->setMinorTickCount(every * minor - 1);
    axisX_->setMinorGridLinePen(axisX_->gridLinePen());
    axisX_->setMinorGridLineVisible(minor == 1);
}

void ProfileChartView::updatePlotArea() {
    if (!model_ || !chart()) return;
    const QRectF plot = plotRectFor(model_->plotLeft(), model_->plotRight());
    spaceXLabels(plot.width());
    chart()->setPlotArea(plot);
    // The axes and the grid are laid out by the chart's layout, the lines by
    // the plot area: lay the chart out again, so that all of them share the
    // new plot rectangle.
    if (chart()->layout()) {
        chart()->layout()->invalidate();
        chart()->layout()->activate();
    }
}

void ProfileChartView::showEvent(QShowEvent* e) {
    QChartView::showEvent(e);
    updatePlotArea();
}

void ProfileChartView::resizeEvent(QResizeEvent* e) {
    QChartView::resizeEvent(e);
    updatePlotArea();
}

} // namespace vx

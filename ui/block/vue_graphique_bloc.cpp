/*
 * Copies a chart model into Qt Charts objects and turns pointer positions back into model terms. A
 * model signal runs refresh(), which first rebuilds each line's points from the grid and then
 * derives axis ranges, pens and markers from those points. While points are built, the grid row of
 * each is stored beside it, and the hit test relies on these two lists staying index for index in
 * step. The plot rectangle travels both ways: the automatic layout is reported to the model, and a
 * rectangle fixed in the model is imposed on the chart.
 */
#include "vue_graphique_bloc.h"

#include "platform/numbers.h"
#include "platform/safestate.h"

#include <QChart>
#include <QFont>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vx::bloc {

namespace {

constexpr double kRayonPoint = 4, kRayonLigne = 3;

// Pen widths of the chart: a tenth of a pixel per unit, at least one pixel.
double largeurPixels(int largeur) { return std::max(largeur / 10.0, 1.0); }

// Marker sizes of the chart: a quarter of a pixel per unit.
double taillePixels(double taille) { return taille / 4.0; }

// Distance from p to the nearest point of the segment, not of the endless line: the projection t
// is clamped to its ends. With a = (0,0), b = (10,0) and p = (13,4), t is 1.3, clamped to 1, so
// the result is hypot(3,4) = 5. Coincident ends give t = 0 and the distance to a, which avoids
// dividing by zero.
double distanceSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double l2 = QPointF::dotProduct(ab, ab);
    double t = l2 > 0 ? QPointF::dotProduct(p - a, ab) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * ab;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// The down-pointing triangle of marker style 8, filled with the series'
// colour and outlined in the marker's colour.
QImage triangle(double taille, const QColor& remplissage, const QColor& contour) {
    // Small markers are drawn at 3 pixels at least, so the image is never empty.
    const int s = std::max(3, int(std::lround(taille)));
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel outline inside the image at the edges.
    path.moveTo(0.5, 0.5);
    path.lineTo(s - 0.5, 0.5);
    path.lineTo(s / 2.0, s - 0.5);
    path.closeSubpath();
    p.fillPath(path, remplissage);
    p.setPen(QPen(contour, 1));
    p.drawPath(path);
    return img;
}

} // namespace

// Tests run from the most specific target to the least and the first kind that matches wins, so a
// point beats a line even when the line is nearer. Hidden series are passed over. Without a chart,
// the default Touche is returned.
Touche toucheGraphique(QChart* chart, const QList<SerieColonne>& series, const QPointF& pos) {
    Touche t;
    if (!chart) return t;
    double meilleure = std::numeric_limits<double>::max();
    for (const SerieColonne& sc : series) {
        if (!sc.serie || !sc.serie->isVisible()) continue;
        const QList<QPointF> pts = sc.serie->points();
        for (int j = 0; j < pts.size() && j < sc.lignes.size(); ++j) {
            const QPointF p = chart->mapToPosition(pts[j], sc.serie);
            const double d = std::hypot(p.x() - pos.x(), p.y() - pos.y());
            // The strict comparison keeps the earlier series or point when two are equally near.
            if (d <= kRayonPoint && d < meilleure) {
                meilleure = d;
                t = Touche{7, sc.colonneX, sc.lignes[j]};
            }
        }
    }
    // Any point hit leaves here, so the line search below still starts with the largest possible
    // distance.
    if (t.genre == 7) return t;
    for (const SerieColonne& sc : series) {
        if (!sc.serie || !sc.serie->isVisible()) continue;
        const QList<QPointF> pts = sc.serie->points();
        // Segments join neighbouring drawn points, which need not be neighbouring rows. With drawn
        // rows 1, 2 and 4, the second segment answers row 2 or row 4, not the skipped row 3.
        for (int j = 0; j + 1 < pts.size() && j + 1 < sc.lignes.size(); ++j) {
            const QPointF a = chart->mapToPosition(pts[j], sc.serie);
            const QPointF b = chart->mapToPosition(pts[j + 1], sc.serie);
            const double d = distanceSegment(pos, a, b);
            if (d <= kRayonLigne && d < meilleure) {
                meilleure = d;
                const bool premier = std::hypot(pos.x() - a.x(), pos.y() - a.y()) <=
                                     std::hypot(pos.x() - b.x(), pos.y() - b.y());
                t = Touche{5, sc.colonneX, sc.lignes[premier ? j : j + 1]};
            }
        }
    }
    if (t.genre == 5) return t;
    const QRectF plot = chart->plotArea();
    // The axis lines are tested before the plot, since their 2-pixel band reaches inside it and
    // contains() would take those positions. In the bottom left corner the vertical axis wins.
    if (std::fabs(pos.x() - plot.left()) <= 2 && pos.y() >= plot.top() && pos.y() <= plot.bottom())
        return Touche{9, 2, 0};
    if (std::fabs(pos.y() - plot.bottom()) <= 2 && pos.x() >= plot.left() && pos.x() <= plot.right())
        return Touche{9, 1, 0};
    if (plot.contains(pos)) return Touche{4, 0, 0};
    if (pos.x() < plot.left() && pos.y() >= plot.top() && pos.y() <= plot.bottom()) return Touche{10, 2, 0};
    if (pos.y() > plot.bottom() && pos.x() >= plot.left() && pos.x() <= plot.right()) return Touche{10, 1, 0};
    // The whole strip above the plot counts as title, whatever the horizontal position, but only
    // when there is a title.
    if (!chart->title().isEmpty() && pos.y() < plot.top()) return Touche{1, 0, 0};
    return t;
}

VueGraphiqueBloc::VueGraphiqueBloc(GraphiqueBloc& model, QWidget* parent) : QChartView(parent), model_(&model) {
    setObjectName(model.name());
    setRenderHint(QPainter::Antialiasing);
    // Without tracking, moves would arrive only while a button is held, and the hover tip needs
    // them all the time.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    auto* c = new QChart();
    c->legend()->hide();
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::French, QLocale::France));   // the decimal comma
    c->setBackgroundRoundness(0);
    c->setBackgroundBrush(QColor(0, 0, 0));
    c->setPlotAreaBackgroundVisible(false);
    QFont titre(QStringLiteral("Comic Sans MS"), 10);
    titre.setBold(true);
    c->setTitleFont(titre);
    c->setTitleBrush(QColor(255, 255, 255));

    axeX_ = new QValueAxis(c);
    axeY_ = new QValueAxis(c);
    for (QValueAxis* a : {axeX_, axeY_}) {
        a->setLabelFormat(QStringLiteral("%.0f"));
        a->setLabelsColor(QColor(220, 220, 220));
        a->setGridLineColor(QColor(60, 60, 60));
        a->setMinorGridLineVisible(false);
    }
    c->addAxis(axeX_, Qt::AlignBottom);
    c->addAxis(axeY_, Qt::AlignLeft);
    for (int k = 1; k <= GraphiqueBloc::kSeries; ++k) {
        auto* s = new QLineSeries(c);
        // The series must belong to the chart, as the axes already do, before an axis can be
        // attached to it.
        c->addSeries(s);
        s->attachAxis(axeX_);
        s->attachAxis(axeY_);
        series_.append(s);
        colonnes_.append(SerieColonne{s, 2 * k - 1, {}});
    }
    setChart(c);

    connect(&model, &GraphiqueBloc::grilleChanged, this, &VueGraphiqueBloc::refresh);
    connect(&model, &GraphiqueBloc::apparenceChanged, this, &VueGraphiqueBloc::refresh);
    connect(&model, &GraphiqueBloc::infoBulleChanged, this, [this](const QString& t) { setToolTip(t); });
    connect(c, &QChart::plotAreaChanged, this, &VueGraphiqueBloc::reportPlotArea);
    setToolTip(model.infoBulle());
    refresh();
}

void VueGraphiqueBloc::refresh() {
    if (!model_) return;
    // The data come first because the axis ranges are computed from the points now in the series.
    refreshData();
    refreshDisplay();
}

void VueGraphiqueBloc::refreshData() {
    const PointTable& t = model_->grille();
    for (int k = 1; k <= GraphiqueBloc::kSeries; ++k) {
        QList<QPointF> pts;
        QVector<int> lignes;
        const int cx = 2 * k - 1, cy = 2 * k;
        // Without both columns of its pair a line is left empty; replace() below then also clears
        // its former points.
        if (t.columnCount() >= cy) {
            for (int r = 1; r <= t.rowCount(); ++r) {
                const auto x = num::system(t.at(r, cx));
                const auto y = num::system(t.at(r, cy));
                // One unreadable coordinate drops the whole point, and its row is not recorded
                // either, so lignes[j] stays the row of point j.
                if (!x || !y) continue;
                pts.append(QPointF(*x, *y));
                lignes.append(r);
            }
        }
        series_[k - 1]->replace(pts);
        colonnes_[k - 1].lignes = lignes;
    }
}

void VueGraphiqueBloc::refreshDisplay() {
    const GraphiqueBloc& m = *model_;
    chart()->setTitle(m.titre());
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool vide = true;
    for (QLineSeries* s : series_) {
        for (const QPointF& p : s->points()) {
            // The first point seeds the bounds; starting from 0 would force the origin into every
            // view. With no points at all, both ranges become 0 to 1.
            if (vide) {
                x0 = x1 = p.x();
                y0 = y1 = p.y();
                vide = false;
            }
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
    }
    // An axis needs a positive length: a single point at x = 50 gives 50 to 51.
    if (x1 <= x0) x1 = x0 + 1;
    if (y1 <= y0) y1 = y0 + 1;
    axeX_->setRange(x0, x1);
    axeX_->applyNiceNumbers();
    if (const auto haut = m.maximumY()) {
        // A fixed maximum is used exactly, without rounding to nice numbers, and the axis starts
        // at 0 or at the lowest negative value. With y0 = -20, a maximum of 150 gives -20 to 150,
        // while -30 would lie below the start and gives -20 to -19.
        axeY_->setRange(std::min(0.0, y0), *haut > std::min(0.0, y0) ? *haut : std::min(0.0, y0) + 1);
    } else {
        axeY_->setRange(y0, y1);
        axeY_->applyNiceNumbers();
    }
    // Two decimals are shown when both data extents are below 100. The axes share the choice: 80
    // wide by 120 high shows whole numbers on both.
    const bool fin = std::max(x1 - x0, y1 - y0) < 100;
    axeX_->setLabelFormat(fin ? QStringLiteral("%.2f") : QStringLiteral("%.0f"));
    axeY_->setLabelFormat(fin ? QStringLiteral("%.2f") : QStringLiteral("%.0f"));

    for (int k = 1; k <= GraphiqueBloc::kSeries; ++k) {
        QLineSeries* s = series_[k - 1];
        const GraphiqueBloc::Serie& st = m.serie(k);
        QPen pen(st.couleur);
        pen.setWidthF(largeurPixels(st.largeur));
        pen.setStyle(st.trait == GraphiqueBloc::Trait::TiretPoint ? Qt::DashDotLine : Qt::SolidLine);
        s->setPen(pen);
        const GraphiqueBloc::Marqueur& mk = m.marqueur(k);
        if (mk.visible && mk.taille > 0) {
            // The same pixel size goes to the series and to its image: a model size of 20 gives 5
            // pixels.
            const double px = taillePixels(mk.taille);
            s->setMarkerSize(px);
            s->setLightMarker(triangle(px, st.couleur, mk.couleur));
            s->setPointsVisible(true);
        } else {
            s->setPointsVisible(false);
            // A null image removes the marker set by an earlier refresh.
            s->setLightMarker(QImage());
        }
    }
    updatePlotArea();
}

void VueGraphiqueBloc::updatePlotArea() {
    if (!model_ || !chart()) return;
    if (model_->layoutAuto()) {
        // An empty rectangle hands the plot area back to the chart's own layout.
        chart()->setPlotArea(QRectF());
        return;
    }
    const RectangleTrace& r = model_->rectangle();
    const double h = chart()->size().height();
    // The model measures heights from the bottom, the chart from the top. With a chart 400 high,
    // minY = 40 and maxY = 350 become bottom 360 and top 50. This depends on the current height,
    // so it is redone at each resize.
    const QRectF plot = QRectF(QPointF(r.minX, h - r.maxY), QPointF(r.maxX, h - r.minY)).normalized();
    chart()->setPlotArea(plot);
}

void VueGraphiqueBloc::reportPlotArea() {
    // Only an automatic layout is reported. Otherwise the area set by updatePlotArea() would come
    // back through plotAreaChanged and write over the rectangle it was taken from.
    if (!model_ || !model_->layoutAuto()) return;
    const QRectF p = chart()->plotArea();
    const double h = chart()->size().height();
    model_->setRectangle(RectangleTrace{p.left(), h - p.bottom(), p.right(), h - p.top()});
}

Touche VueGraphiqueBloc::toucheEn(const QPoint& position) const {
    // Viewport to scene, then scene to chart: the hit test compares with mapToPosition(), which
    // answers in the chart's coordinates.
    const QPointF scene = mapToScene(position);
    return toucheGraphique(chart(), colonnes_, chart()->mapFromScene(scene));
}

void VueGraphiqueBloc::resizeEvent(QResizeEvent* e) {
    // The base class resizes the chart first, so that updatePlotArea() flips with the new height.
    QChartView::resizeEvent(e);
    if (model_) model_->setTaille(width(), height());
    updatePlotArea();
}

void VueGraphiqueBloc::mouseMoveEvent(QMouseEvent* e) {
    QChartView::mouseMoveEvent(e);
    // Acts only while this view's model is the one found under its name, as the handlers work on
    // the named charts.
    if (!model_ || model_ != graphiqueBloc(objectName())) return;
    if (model_->name() != QLatin1String("MSChart1") && model_->name() != QLatin1String("MSChart2")) return;
    const QPoint pos(int(std::lround(e->position().x())), int(std::lround(e->position().y())));
    // The hit test is passed as a function, so it is run only if the handler asks for it.
    safety::runHandler([this, pos] { Survol_Point(*model_, [this, pos] { return toucheEn(pos); }); });
}

void VueGraphiqueBloc::mouseDoubleClickEvent(QMouseEvent* e) {
    QChartView::mouseDoubleClickEvent(e);
    if (!model_ || model_ != graphiqueBloc(objectName())) return;
    safety::runHandler([] { MSChart_Bascule_Agrandir(); });
}

} // namespace vx::bloc

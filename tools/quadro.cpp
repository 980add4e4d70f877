/*
 * Turns ranges of values into the grid, axes and texts of a drawing surface, and then into pixels.
 * layoutAxes first widens the limits to whole tick steps, then sizes the margins and fixes the
 * window, and only then places lines and texts, because their offsets depend on the window's
 * scale. paintAxes and the pixel conversions take everything but the surface size from the
 * finished layout. Quadro adds the error message to layoutAxes and does no painting.
 */
#include "tools/quadro.h"

#include "tools/numformat.h"

#include "tools/toolreports.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace vx::tools {

namespace {

constexpr double kTwipsPerPixel = 15;
constexpr double kArrowTwips = 80;   // 4 points

const QString kErrX = QStringLiteral("Erreur sur Echelle X.");
const QString kErrY = QStringLiteral("Erreur sur Echelle Y.");

// One axis: the tick step and the limits rounded outwards to it. False when
// the range gives no usable step (zero, not finite) or limits that single
// precision cannot tell apart.
bool axisSteps(float& lo, float& hi, float& step) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
    const float d = hi - lo;
    // Written as a negation so that a NaN difference is refused as well.
    if (!(d > 0) || !std::isfinite(d)) return false;
    // The step starts as the smallest power of ten not below d / 20, then is halved or doubled
    // until about 5 to 10 steps fit the range. For limits 0.2 and 3.2, d = 3 gives step 1, halved
    // to 0.5 for 6 steps; the limits then become 0 and 3.5.
    const double e = Arrondi_Sup(std::log(double(d / 20.0f)) / double(2.3025851f));
    step = float(std::pow(10.0, e));
    if (!(step > 0) || !std::isfinite(step)) return false;
    while (d / step < 5) step /= 2;
    if (d / step > 10) step *= 2;
    lo = float(std::floor(double(lo / step)) * step);
    hi = float(Arrondi_Sup(double(hi / step)) * step);
    return std::isfinite(lo) && std::isfinite(hi) && hi > lo;
}

// Used both by FontAxesMetrics and by paintAxes, so texts are measured in the font they are drawn
// with.
QFont labelFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8);
    f.setBold(false);
    return f;
}

QFont titleFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(12);
    f.setBold(true);
    return f;
}

} // namespace

double Arrondi_Sup(double v) {
    const double whole = std::floor(v);
    return v == whole ? v : whole + 1;
}

double FontAxesMetrics::labelWidth(const QString& text) const {
    return QFontMetricsF(labelFont()).horizontalAdvance(text) * kTwipsPerPixel;
}
double FontAxesMetrics::labelHeight() const { return QFontMetricsF(labelFont()).height() * kTwipsPerPixel; }
double FontAxesMetrics::titleWidth(const QString& text) const {
    return QFontMetricsF(titleFont()).horizontalAdvance(text) * kTwipsPerPixel;
}

AxesLayout layoutAxes(const AxesRequest& req, const AxesTextMetrics& metrics) {
    AxesLayout L;
    float xmin = req.xmin, xmax = req.xmax, ymin = req.ymin, ymax = req.ymax;
    if (req.former) {
        if (xmin >= xmax) xmin = xmax;
        if (ymin > ymax) ymin = ymax;
        // ok stays false and error stays empty, which is how Quadro knows to show no message.
        if (xmin == xmax) return L;   // an empty X range: nothing drawn, no message
    } else {
        if (!(xmin < xmax)) { L.error = kErrX; return L; }
        if (!(ymin <= ymax)) { L.error = kErrY; return L; }
    }
    float xstep = 0, ystep = 0;
    if (!axisSteps(xmin, xmax, xstep)) { L.error = kErrX; return L; }
    // A flat curve is accepted: its range is opened a little so that axisSteps can find a step.
    if (ymax - ymin < 0.0001f) {
        ymin -= 0.00005f;
        ymax += 0.00005f;
    }
    if (!axisSteps(ymin, ymax, ystep)) { L.error = kErrY; return L; }
    const float dx = xmax - xmin, dy = ymax - ymin;

    const double mx = req.xCaption.isEmpty() ? dx / 20.0 : dx / 10.0;
    const double wl = std::max(metrics.labelWidth(fmtLabel(ymin) + u' '), metrics.labelWidth(fmtLabel(ymax) + u' '));
    const double sw = req.surfaceWidth;
    // The left margin must hold the widest Y label, yet it is itself part of the width that sets
    // the scale; this solves margin / (margin + dx + mx) = wl / sw. With dx = 1, mx = 0.1, wl =
    // 920 and sw = 7320 it gives 0.158.
    double margin = (dx + mx) * wl / (sw - wl);
    // At least a tenth of the range; the negated test also replaces a negative margin, which
    // arises when the labels are wider than the surface.
    if (!(margin >= dx / 10.0)) margin = dx / 10.0;

    L.left = xmin - margin;
    L.right = xmax + mx;
    L.top = ymax + dy / 7.0;
    L.bottom = ymin - dy / 10.0;
    const double ux = (L.right - L.left) / sw;                  // drawing units per twip
    const double uy = (L.top - L.bottom) / req.surfaceHeight;
    L.markerW = std::abs(req.markerPixels * kTwipsPerPixel * ux);
    L.markerH = std::abs(req.markerPixels * kTwipsPerPixel * uy);
    const double ax = kArrowTwips * ux;
    // Negative because Y runs upwards: adding it to the tip of the vertical axis puts the
    // arrowhead's ends below the tip.
    const double ay = -kArrowTwips * uy;
    const double th = metrics.labelHeight() * uy;

    // X grid and labels; a label shows only where its text reads back as the tick.
    double textEnd = xmax;
    // Repeated single-precision additions drift, so a tenth of a step is allowed past the limit;
    // otherwise the last grid line could be lost. kMaxTicks ends the loop even if a step is too
    // small to change xv.
    const float xend = xmax + 0.1f * xstep;
    float xv = xmin;
    for (int i = 0; i < kMaxTicks && xv <= xend; ++i, xv += xstep) {
        L.lines.push_back({xv, ymin, xv, ymax, true});
        ++L.xticks;
        const QString s = fmtLabel(xv);
        const auto back = readBack(s);
        if (back && std::abs(*back - xv) <= xstep / 10.0) {
            const double w = metrics.labelWidth(s) * ux;
            L.texts.push_back({xv - w / 2, ymin - dy / 70.0, s});
            L.xlabels << s;
            textEnd = xv + w / 2;
        }
    }
    if (!req.xCaption.isEmpty()) {
        // Centred between the end of the last label shown and the right edge, one label height
        // below the tick labels.
        const double w = metrics.labelWidth(req.xCaption) * ux;
        L.texts.push_back({(textEnd + L.right - w) / 2, ymin - dy / 70.0 - th, req.xCaption});
    }
    // Tested on the rounded limits, so a range starting at 0.2 still gets its axis if rounding
    // brought it down to 0.
    if (xmin <= 0 && 0 <= xmax) {
        const double tip = L.top - dy / 30.0;
        L.lines.push_back({0, ymin, 0, tip, false});
        L.lines.push_back({0, tip, -ax / 2, tip + ay, false});
        L.lines.push_back({0, tip, ax / 2, tip + ay, false});
    }

    const float yend = ymax + 0.1f * ystep;
    float yv = ymin;
    for (int i = 0; i < kMaxTicks && yv <= yend; ++i, yv += ystep) {
        L.lines.push_back({xmin, yv, xmax, yv, true});
        ++L.yticks;
        // The position is the text's top edge, so half a label height centres it on its grid line.
        L.texts.push_back({L.left, yv + th / 2, fmtLabel(yv)});
    }
    if (!req.yCaption.isEmpty()) L.texts.push_back({L.left, L.top, req.yCaption});
    if (ymin <= 0 && 0 <= ymax) {
        const double tip = L.right - dx / 30.0;
        L.lines.push_back({xmin, 0, tip, 0, false});
        L.lines.push_back({tip, 0, tip - ax, -ay / 2, false});
        L.lines.push_back({tip, 0, tip - ax, ay / 2, false});
    }

    if (!req.title.isEmpty()) {
        const double tw = metrics.titleWidth(req.title);
        if (tw > sw) {
            const QString dots = QStringLiteral(" . . . .");
            // Characters are kept in proportion to the width left beside the dots. With
            // FixedAxesMetrics' defaults, 100 characters measure 11250 and the dots 900, so 57 are
            // kept on a surface of 7320.
            const int keep = std::max(0, int(std::floor(req.title.size() * (sw - metrics.titleWidth(dots)) / tw)));
            L.texts.push_back({L.left, L.top, req.title.left(keep) + dots, true});
        } else {
            L.texts.push_back({(L.left + L.right) / 2 - tw * ux / 2, L.top, req.title, true});
        }
    }
    L.xmin = xmin; L.xmax = xmax; L.ymin = ymin; L.ymax = ymax;
    L.xstep = xstep; L.ystep = ystep;
    L.ok = true;
    return L;
}

// These four conversions need a layout whose ok is true: a failed one has left equal to right and
// top equal to bottom, so the scale is zero.
double toPixelX(const AxesLayout& L, double x, double widthPx) {
    return (x - L.left) / (L.right - L.left) * widthPx;
}
double toPixelY(const AxesLayout& L, double y, double heightPx) {
    return (L.top - y) / (L.top - L.bottom) * heightPx;
}
double fromPixelX(const AxesLayout& L, double px, double widthPx) {
    return L.left + px / widthPx * (L.right - L.left);
}
double fromPixelY(const AxesLayout& L, double py, double heightPx) {
    return L.top - py / heightPx * (L.top - L.bottom);
}

void paintAxes(QPainter& p, const AxesLayout& L, const QSizeF& size) {
    // Filled before ok is tested, so a failed layout leaves a black surface.
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
    if (!L.ok) return;
    const QColor green(0, 255, 0);
    const double w = size.width(), h = size.height();
    for (const AxesLine& l : L.lines) {
        QPen pen(green, 1, l.dashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawLine(QPointF(toPixelX(L, l.x1, w), toPixelY(L, l.y1, h)), QPointF(toPixelX(L, l.x2, w), toPixelY(L, l.y2, h)));
    }
    for (const AxesText& t : L.texts) {
        p.setFont(t.title ? titleFont() : labelFont());
        p.setPen(t.title ? QColor(255, 0, 0) : green);
        const QFontMetricsF fm(p.font());
        // drawText takes the baseline while the layout stores the top edge, hence the ascent.
        // Texts are not scaled to size, so they fit the margins only when size is the requested
        // surface divided by 15: 7320 by 5940 twips is 488 by 396 pixels.
        p.drawText(QPointF(toPixelX(L, t.x, w), toPixelY(L, t.y, h) + fm.ascent()), t.text);
    }
}

AxesLayout Quadro(const AxesRequest& req, const AxesTextMetrics& metrics) {
    AxesLayout L = layoutAxes(req, metrics);
    if (!L.ok && !L.error.isEmpty()) reports().fail(L.error, QStringLiteral("Quadro"));
    return L;
}

} // namespace vx::tools

#pragma once
// The graduated background of a point editor's drawing surface: a dashed grid
// at round tick steps, the axes through the origin with arrowheads, tick
// labels, captions and a title. `layoutAxes` computes everything (steps,
// rounded limits, margins, the surface's window, the lines and texts);
// `paintAxes` draws a layout with QPainter; `Quadro` does both and reports a
// failure through the dialogs interface.
//
// Sizes of the surface and of texts are in twips (15 per pixel). Steps and
// limits are single-precision values.
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;
class QSizeF;

namespace vx::tools {

// The ceiling of v: v itself when whole, else its whole part plus 1
// (-2.5 gives -2).
double Arrondi_Sup(double v);

// Widths and heights of texts in twips.
class AxesTextMetrics {
public:
    virtual ~AxesTextMetrics() = default;
    virtual double labelWidth(const QString& text) const = 0;   // "MS Sans Serif" 8 points
    virtual double labelHeight() const = 0;
    virtual double titleWidth(const QString& text) const = 0;   // 12 points, bold
};

// The fonts' own metrics (needs a QGuiApplication).
class FontAxesMetrics : public AxesTextMetrics {
public:
    double labelWidth(const QString& text) const override;
    double labelHeight() const override;
    double titleWidth(const QString& text) const override;
};

// A fixed width per character, for tests.
class FixedAxesMetrics : public AxesTextMetrics {
public:
    explicit FixedAxesMetrics(double charWidth = 75, double height = 195) : cw_(charWidth), h_(height) {}
    double labelWidth(const QString& text) const override { return cw_ * text.size(); }
    double labelHeight() const override { return h_; }
    double titleWidth(const QString& text) const override { return 1.5 * cw_ * text.size(); }
private:
    double cw_, h_;
};

struct AxesRequest {
    float xmin = 0, xmax = 1, ymin = 0, ymax = 1;
    int markerPixels = 2;
    QString title;
    QString xCaption = QStringLiteral("x");
    QString yCaption = QStringLiteral("y");
    // The former editor's variant (`Draw_Axes`): reversed limits are closed up
    // instead of raising the scale error; an empty X range draws nothing.
    bool former = false;
    double surfaceWidth = 7320;    // twips
    double surfaceHeight = 5940;
};

struct AxesLine {
    double x1, y1, x2, y2;
    bool dashed;
};

struct AxesText {
    double x, y;      // left and top edge, drawing units (Y upwards)
    QString text;
    bool title = false;
};

struct AxesLayout {
    bool ok = false;
    QString error;    // the scale message; empty when nothing is to be shown
    float xstep = 0, ystep = 0;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;   // rounded to the steps
    double left = 0, right = 0, top = 0, bottom = 0; // the surface's window
    double markerW = 0, markerH = 0;                 // marker size in drawing units
    int xticks = 0, yticks = 0;
    QStringList xlabels;
    std::vector<AxesLine> lines;
    std::vector<AxesText> texts;
};

// At most this many grid lines per axis.
constexpr int kMaxTicks = 50;

AxesLayout layoutAxes(const AxesRequest& req, const AxesTextMetrics& metrics);

// Fills the surface black and draws the layout over `size` pixels.
void paintAxes(QPainter& painter, const AxesLayout& layout, const QSizeF& size);

// Drawing position of a point (drawing units) on a surface of `size` pixels.
double toPixelX(const AxesLayout& layout, double x, double widthPx);
double toPixelY(const AxesLayout& layout, double y, double heightPx);
double fromPixelX(const AxesLayout& layout, double px, double widthPx);
double fromPixelY(const AxesLayout& layout, double py, double heightPx);

// Computes the layout and, on a scale error, shows it in a critical message
// box titled "Quadro". The layout's `ok` is the result.
AxesLayout Quadro(const AxesRequest& req, const AxesTextMetrics& metrics);

} // namespace vx::tools

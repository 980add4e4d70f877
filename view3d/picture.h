#pragma once
// The picture a 3D view draws into: an image that keeps its drawing, and the
// drawing properties that stay on it from one render to the next.
#include <QImage>

class QPainter;

namespace vx::v3d {

// Drawing modes, line styles and fill styles by their numbers.
constexpr int kCopyPen = 13;
constexpr int kMergePen = 15;   // bitwise OR with the pixels below
constexpr int kInvert = 6;      // inverts the pixels crossed
constexpr int kSolid = 0;
constexpr int kInvisible = 5;   // line style: no outline
constexpr int kTransparent = 1; // fill style: no fill

struct Picture {
    Picture(int width, int height);

    QImage image;              // RGB32, measured in pixels
    int DrawMode = kCopyPen;
    int DrawStyle = kSolid;
    int FillStyle = kTransparent;
    QRgb ForeColor = qRgb(0, 0, 0);
    QRgb FillColor = qRgb(0, 0, 0);

    int width() const { return image.width(); }
    int height() const { return image.height(); }
    void clear(QRgb background) { image.fill(background); }

    // The painter open on the image during a render (nullptr otherwise).
    QPainter* painter = nullptr;
};

} // namespace vx::v3d

// The placement side's views of the wizard's window.
#include "cds_window.h"

#include "cds_model.h"
#include "cds_superposition.h"

#include "ui/main/main_binding.h"

#include <QColor>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace vx::cds {

namespace {

// Picture4: the superposition preview's segments on black, one unit of its
// user scale (15 twips) a pixel.
class Picture4 : public QWidget {
public:
    explicit Picture4(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&imageSuperposition(), &ImageSuperposition::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        for (const Segment& s : imageSuperposition().segments()) {
            p.setPen(couleur(s.couleur));
            p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
        }
    }

private:
    static QColor couleur(Couleur c) {
        switch (c) {
        case Couleur::Vert: return QColor(0, 255, 0);
        case Couleur::Bleu: return QColor(0, 0, 255);
        case Couleur::Jaune: return QColor(255, 255, 0);
        }
        return QColor(255, 255, 255);
    }
};

} // namespace

QWidget* creePicture4(QWidget* parent) {
    auto* w = new Picture4(parent);
    mainwin::bindCommon(w, cdsForm()[QStringLiteral("Picture4")]);
    return w;
}

} // namespace vx::cds

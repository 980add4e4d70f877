/*
 * Connects a Qt widget to a view it does not own. The constructor fills the view's hooks with
 * lambdas that call back into the widget; the events go the other way, translated into the view's
 * own button and key codes. The view asks for a repaint through a hook, and paintEvent then copies
 * its picture. The destructor detaches the view, which must therefore outlive the widget.
 */
#include "vue3dwidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace vx::ui {

namespace {

int boutons(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? v3d::kBoutonGauche : 0) | (b & Qt::RightButton ? v3d::kBoutonDroit : 0) |
           (b & Qt::MiddleButton ? v3d::kBoutonMilieu : 0);
}

int touches(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

Vue3DWidget::Vue3DWidget(v3d::Vue3D& vue, QWidget* parent) : QWidget(parent), vue_(vue) {
    setObjectName(QStringLiteral("Picture3"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The widget is the timer's context object: a turn still waiting when the widget is destroyed
    // is dropped.
    vue_.hooks.planifie = [this] { QTimer::singleShot(0, this, [this] { vue_.tour(); }); };
    vue_.hooks.visible = [this] { return isVisible(); };
    vue_.hooks.affiche = [this] { update(); };
    vue_.hooks.curseur = [this](v3d::Curseur c) {
        switch (c) {
        case v3d::Curseur::Main: setCursor(Qt::PointingHandCursor); break;
        case v3d::Curseur::NordSud: setCursor(Qt::SizeVerCursor); break;
        case v3d::Curseur::Defaut: unsetCursor(); break;
        }
    };
}

Vue3DWidget::~Vue3DWidget() { vue_.detache(); }

void Vue3DWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // WA_OpaquePaintEvent tells Qt not to clear the background, so the whole rectangle has to be
    // painted here.
    p.fillRect(rect(), QColor(vue_.fond()));
    p.drawImage(0, 0, vue_.picture().image);
}

void Vue3DWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    vue_.redimensionne(width(), height());
}

void Vue3DWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    vue_.demande();
}

void Vue3DWidget::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    vue_.mouseDown(boutons(event->button()), touches(event->modifiers()), float(p.x()), float(p.y()));
}

void Vue3DWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    vue_.mouseMove(boutons(event->buttons()), touches(event->modifiers()), float(p.x()), float(p.y()));
}

// Qt sends the second press of a double click here, not to mousePressEvent.
void Vue3DWidget::mouseDoubleClickEvent(QMouseEvent*) { vue_.dblClick(); }

void Vue3DWidget::keyReleaseEvent(QKeyEvent* event) {
    const int code = event->key() == Qt::Key_Shift ? v3d::kToucheShift : event->key();
    vue_.keyUp(code, touches(event->modifiers()));
}

} // namespace vx::ui

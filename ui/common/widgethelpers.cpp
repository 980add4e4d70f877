// Window services the forms share that need the widgets themselves.
#include "widgethelpers.h"

#include "core/windowhelpers.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace vx {

void Premier_Plan(QWidget* window) {
    if (!window) return;
    QWidget* w = window->window();
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        w->raise();
        return;
    }
    const bool shown = w->isVisible();
    const QRect place = w->geometry();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);   // hides the window
    if (shown) {
        w->setGeometry(place);
        w->show();
        w->raise();
    }
}

void Curseur_Main(QWidget* widget) {
    QWidget* w = widget ? widget : QApplication::widgetAt(QCursor::pos());
    if (w) w->setCursor(Qt::PointingHandCursor);
}

int Pourcentage(const QAbstractSlider* slider) { return Pourcentage(slider->value(), slider->maximum()); }

} // namespace vx

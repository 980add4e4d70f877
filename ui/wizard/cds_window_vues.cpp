// The placement side's views of the wizard's window.
#include "cds_window.h"

#include "cds_model.h"

#include "ui/main/main_binding.h"

#include <QWidget>

namespace vx::cds {

QWidget* creePicture4(QWidget* parent) {
    auto* w = new QWidget(parent);
    mainwin::bindCommon(w, cdsForm()[QStringLiteral("Picture4")]);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    w->setPalette(p);
    return w;
}

} // namespace vx::cds

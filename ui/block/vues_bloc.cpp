/*
 * Builds the three charts over their models and keeps their stacking and the form's visibility in
 * line with the model. A premierPlan signal from one of the models leads to empile(), and show or
 * hide events of the surrounding window lead to setFormeVisible().
 */
#include "vues_bloc.h"

#include <QEvent>
#include <QWidget>

namespace vx::bloc {

VuesBloc::VuesBloc(QWidget* cadre) : QObject(cadre), cadre_(cadre) {
    installeVues();
    GraphiqueBloc* modeles[3] = {&vueDessus(), &vueFace(), &vueProfil()};
    for (int i = 0; i < 3; ++i) {
        vues_[std::size_t(i)] = new VueGraphiqueBloc(*modeles[i], cadre);
        connect(modeles[i], &GraphiqueBloc::premierPlan, this, &VuesBloc::empile);
    }
    if (cadre) {
        // The window is looked up once, so the frame must already stand in it.
        fenetre_ = cadre->window();
        if (fenetre_) {
            fenetre_->installEventFilter(this);
            // A window already on screen sends no further Show event, so its present state is
            // reported here.
            setFormeVisible(fenetre_->isVisible());
        }
    }
    Charge_Vues();
    empile();
}

VuesBloc::~VuesBloc() {
    if (fenetre_) setFormeVisible(false);
}

VueGraphiqueBloc* VuesBloc::vue(const QString& name) const {
    for (const auto& v : vues_)
        if (v && v->objectName().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return v;
    return nullptr;
}

void VuesBloc::empile() {
    // Each raise() goes above everything raised before, so the chart must precede the buttons or
    // it would cover them.
    if (VueGraphiqueBloc* v = vue(grapheDevant())) v->raise();
    if (!cadre_) return;
    for (const char* name : {"Check2", "Command8"}) {
        if (auto* w = cadre_->findChild<QWidget*>(QString::fromLatin1(name))) w->raise();
    }
}

bool VuesBloc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fenetre_) {
        if (event->type() == QEvent::Show) setFormeVisible(true);
        else if (event->type() == QEvent::Hide) setFormeVisible(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vx::bloc

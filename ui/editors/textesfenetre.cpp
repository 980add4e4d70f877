/*
 * Gives a window's named widgets and menu entries the chosen language's texts by way of a form
 * model. A first pass copies the caption and tool tip of each accepted object into the control of
 * the same name, the translation calls rewrite the controls, and a second pass over the same
 * objects writes back just what differs. The object name is the one link between both sides.
 */
#include "ui/editors/textesfenetre.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/language_forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace vx::editors {

namespace {

// Unnamed objects have no control to map to, and the qt_ prefix marks Qt's own inner widgets, such
// as a scroll area's viewport.
bool nomme(const QObject* o) {
    const QString n = o->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

// The caption a widget or menu entry shows; false when it has none.
bool legende(QObject* o, QString* text) {
    if (auto* a = qobject_cast<QAction*>(o)) {
        if (a->isSeparator()) return false;
        *text = a->text();
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
        *text = m->title();
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        *text = l->text();
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        *text = b->text();
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        *text = g->title();
    } else {
        return false;
    }
    return true;
}

// Tests the same kinds as legende, so a new kind has to be added to both.
void setLegende(QObject* o, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o)) m->setTitle(text);
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(text);
}

} // namespace

void traduitFenetre(QWidget* window, FormModel& f) {
    f.setCaption(window->windowTitle());
    // The widgets and menu entries in the order the window made them.
    QList<QObject*> objets;
    for (QObject* o : window->findChildren<QObject*>()) {
        if (!nomme(o) || !(o->isWidgetType() || qobject_cast<QAction*>(o))) continue;
        // Another window made over this one translates itself.
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
        objets << o;
        Control& c = f[o->objectName()];
        QString t;
        // An object without a caption, such as a line edit, clears its control's caption, so no
        // older text stays in the model.
        c.setCaption(legende(o, &t) ? t : QString());
        if (auto* w = qobject_cast<QWidget*>(o)) c.setToolTip(w->toolTip());
    }
    Traduire_Form(f);
    Traduire_Specifique(f, g().Langue);
    if (window->windowTitle() != f.caption()) window->setWindowTitle(f.caption());
    for (QObject* o : objets) {
        const Control& c = f[o->objectName()];
        QString t;
        // legende is asked again because an object without a caption holds an empty one in the
        // model, which must not be written back.
        if (legende(o, &t) && t != c.caption()) setLegende(o, c.caption());
        if (auto* w = qobject_cast<QWidget*>(o); w && w->toolTip() != c.toolTip()) w->setToolTip(c.toolTip());
    }
}

} // namespace vx::editors

// Window services the forms share that need the widgets themselves.
#include "widgethelpers.h"

#include "core/windowhelpers.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace vx {

void Premier_Plan(QWidget* window) {
    if (!window) return;
    QWidget* w = window->window();
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        w->raise();
        return;
    }
    // Visibility and geometry are read before the flag changes, since Qt hides a window whose
    // flags change; a window that was hidden stays hidden and just gets the flag.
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

QString LineEditBox::text() const { return e_->text(); }
// QLineEdit gives -1 as selectionStart when nothing is selected, so the caret position stands in
// for it.
int LineEditBox::selStart() const { return e_->hasSelectedText() ? e_->selectionStart() : e_->cursorPosition(); }
int LineEditBox::selLength() const { return int(e_->selectedText().size()); }

int codeTouche(const QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    // Other keys give the first UTF-16 unit of their text, which follows the layout and Shift: "a"
    // gives 97, "A" gives 65.
    return k->text().isEmpty() ? 0 : k->text().at(0).unicode();
}

} // namespace vx

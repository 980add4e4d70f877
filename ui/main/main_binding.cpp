/*
 * Ties widgets to their Control through Qt signals. Each binding copies the control's state in
 * once and again at its change signals; those for checks, entries, lists, scroll bars and tabs
 * also write the user's changes back. Echoes are stopped by comparing before writing, by blocking
 * the widget's signals, or by a flag during the copy. Entries that settle on leaving take a
 * separate path: typing goes to numentry::typed() and the end of the entry to numentry::leave().
 */
#include "main_binding.h"

#include "controls/numentry/kivra.h"
#include "core/numentry_model.h"
#include "main_model.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <memory>

namespace vx::mainwin {

namespace {
bool usable(const Control& c) { return c.enabled() && !isPending(c); }
} // namespace

void bindCommon(QWidget* w, Control& c) {
    w->setObjectName(c.name());
    auto apply = [w, &c] {
        // Showing a widget that has no parent opens it as a window of its own, so give it its
        // parent before binding it.
        w->setHidden(!c.visible());
        w->setEnabled(usable(c));
        w->setToolTip(c.toolTip());
    };
    // The widget is the connection's context object, so destroying either end drops the connection
    // and the captured pointers are not used afterwards.
    QObject::connect(&c, &Control::propertiesChanged, w, apply);
    apply();
}

void bindLabel(QLabel* w, Control& c) {
    bindCommon(w, c);
    // Runs at every property change, not only for the caption, so a text set directly on the label
    // lasts until the next one.
    auto apply = [w, &c] { w->setText(c.caption()); };
    QObject::connect(&c, &Control::propertiesChanged, w, apply);
    apply();
}

void bindFrame(QGroupBox* w, Control& c) {
    bindCommon(w, c);
    auto apply = [w, &c] { w->setTitle(c.caption()); };
    QObject::connect(&c, &Control::propertiesChanged, w, apply);
    apply();
}

// Leaves the check state alone, even for a check box; bindCheck adds it.
void bindButton(QAbstractButton* w, Control& c) {
    bindCommon(w, c);
    auto apply = [w, &c] { w->setText(c.caption()); };
    QObject::connect(&c, &Control::propertiesChanged, w, apply);
    apply();
}

void bindCheck(QAbstractButton* w, Control& c) {
    bindButton(w, c);
    // Must precede the first apply(), since setChecked has no effect on a button that is not
    // checkable.
    w->setCheckable(true);
    auto apply = [w, &c] {
        if (w->isChecked() != (c.value() == 1)) w->setChecked(c.value() == 1);
    };
    QObject::connect(&c, &Control::valueChanged, w, apply);
    QObject::connect(w, &QAbstractButton::toggled, &c, [&c](bool on) { c.setValue(on ? 1 : 0); });
    apply();
}

namespace {
// Ends the entry of a field that settles on leaving: Enter, or the focus
// going to another control (a message box or a menu taking it is no leaving).
class FinSaisie : public QObject {
public:
    FinSaisie(QLineEdit* w, Control& c) : QObject(w), c_(c) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) numentry::leave(c_);
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Key_Return is the main Enter key and Key_Enter the keypad's. The focus stays in the
            // field, so leave() is called again when it later goes elsewhere.
            if (k == Qt::Key_Return || k == Qt::Key_Enter) numentry::leave(c_);
        }
        // The event is only observed: false lets the field handle it as usual.
        return false;
    }

private:
    Control& c_;
};
} // namespace

void bindLineEdit(QLineEdit* w, Control& c) {
    bindCommon(w, c);
    auto props = [w, &c] { w->setReadOnly(c.locked()); };
    QObject::connect(&c, &Control::propertiesChanged, w, props);
    props();
    auto apply = [w, &c] {
        // The comparison ends the echo of the user's own typing and keeps the cursor where it is,
        // as setText would move it to the end.
        if (w->text() != c.text()) w->setText(c.text());
    };
    QObject::connect(&c, &Control::textChanged, w, apply);
    // Decided once, here: a control must be marked as settling on leaving before it is bound.
    if (numentry::settlesOnLeave(c)) {
        // What the user types is held by the model until the entry ends.
        QObject::connect(w, &QLineEdit::textEdited, &c, [&c](const QString& t) { numentry::typed(c, t); });
        // The filter is a child of the field and is deleted with it, so no pointer is kept.
        new FinSaisie(w, c);
    } else {
        // Unlike textEdited, textChanged also fires when code sets the field's text, so that
        // change reaches the model too.
        QObject::connect(w, &QLineEdit::textChanged, &c, [w, &c] { c.setText(w->text()); });
    }
    apply();
}

void bindKivra(kivra::UserControl1* w, Control& c) {
    bindCommon(w, c);
    w->setSaisieDifferee(numentry::settlesOnLeave(c));
    // This setting and the next are read only at binding, unlike the bounds below; a missing one
    // counts as false.
    w->setDecimales(c.extra(QStringLiteral("Decimales")).toBool());
    w->setNegatif(c.extra(QStringLiteral("Negatif")).toBool());
    auto props = [w, &c] {
        w->setMinimum(c.minimum());
        w->setMaximum(c.maximum());
        w->setPas(c.step());
        w->setLocked(c.locked());
    };
    QObject::connect(&c, &Control::propertiesChanged, w, props);
    props();
    // Showing the model's text is no edit: the control's own corrections of
    // it (an empty text shown as the minimum, a value beyond a bound that the
    // form has not moved yet) stay on the screen and never reach the model.
    auto filling = std::make_shared<bool>(false);
    // The flag is shared by pointer because the lambdas using it outlive this function. It lets
    // the control's other listeners still receive Change, which blocking its signals would not.
    auto apply = [w, &c, filling] {
        if (w->Text() == c.text()) return;
        *filling = true;
        w->setText(c.text());
        *filling = false;
    };
    QObject::connect(&c, &Control::textChanged, w, apply);
    // The control raises Change before it corrects a text; the model then
    // runs the form's handlers and the same corrections.
    QObject::connect(w, &kivra::UserControl1::Change, &c, [w, &c, filling] {
        if (!*filling) c.setText(w->Text());
    });
    // A typed text the control holds (out of range, empty, not a number yet)
    // is held by the model too, so that a form reading its values settles it.
    QObject::connect(w, &kivra::UserControl1::Typing, &c, [w, &c, filling] {
        if (!*filling) numentry::typed(c, w->Text());
    });
    QObject::connect(w, &kivra::UserControl1::Left, &c, [&c] { numentry::leave(c); });
    // Comes after props() so that the control has its bounds before it receives a text.
    apply();
}

void bindCombo(QComboBox* w, Control& c) {
    bindCommon(w, c);
    auto select = [w, &c] {
        const QSignalBlocker block(w);
        const int i = c.listIndex();
        // An index outside the list shows no choice: 5 in a list of three gives -1 on screen,
        // while the model keeps 5.
        w->setCurrentIndex(i >= 0 && i < w->count() ? i : -1);
    };
    auto refill = [w, &c, select] {
        {
            // Clearing and refilling move the combo's current index; unblocked, those passing
            // values would overwrite the model's choice before select() reads it.
            const QSignalBlocker block(w);
            w->clear();
            w->addItems(c.items());
        }
        select();
    };
    QObject::connect(&c, &Control::itemsChanged, w, refill);
    QObject::connect(&c, &Control::valueChanged, w, select);
    QObject::connect(w, &QComboBox::currentIndexChanged, &c, [&c](int i) { c.setListIndex(i); });
    refill();
}

void bindScroll(QScrollBar* w, Control& c, bool inverted) {
    bindCommon(w, c);
    w->setInvertedAppearance(inverted);
    // Keys and wheel are reversed along with the drawing, so that they move the slider the way it
    // looks.
    w->setInvertedControls(inverted);
    auto apply = [w, &c] {
        // A new range can clamp the bar's old value and signal it. With the bar at 80, a new
        // maximum of 50 and a model value of 20, the model would be given 50 before its 20 was
        // read.
        const QSignalBlocker block(w);
        w->setRange(static_cast<int>(c.minimum()), static_cast<int>(c.maximum()));
        // A step below 1 is cut to 0 by the cast, so it is raised to 1.
        w->setSingleStep(std::max(1, static_cast<int>(c.step())));
        const QVariant large = c.extra(QStringLiteral("LargeChange"));
        w->setPageStep(large.isValid() ? large.toInt() : 10);
        w->setValue(c.value());
    };
    QObject::connect(&c, &Control::propertiesChanged, w, apply);
    QObject::connect(&c, &Control::valueChanged, w, apply);
    QObject::connect(w, &QScrollBar::valueChanged, &c, [&c](int v) { c.setValue(v); });
    apply();
}

void bindTabs(QTabWidget* w, Control& c) {
    bindCommon(w, c);
    auto captions = [w, &c] {
        // Stops at the shorter of the two lists; tabs beyond the control's items keep their
        // titles.
        for (int i = 0; i < w->count() && i < c.items().size(); ++i) w->setTabText(i, c.items().at(i));
    };
    auto select = [w, &c] {
        const QSignalBlocker block(w);
        // An index out of range leaves the current tab as it is, where bindCombo would clear the
        // choice.
        if (c.value() >= 0 && c.value() < w->count()) w->setCurrentIndex(c.value());
    };
    QObject::connect(&c, &Control::itemsChanged, w, captions);
    QObject::connect(&c, &Control::valueChanged, w, select);
    QObject::connect(w, &QTabWidget::currentChanged, &c, [&c](int i) { c.setValue(i); });
    captions();
    select();
}

void bindAction(QAction* a, Control& c) {
    a->setObjectName(c.name());
    auto apply = [a, &c] {
        if (!a->isSeparator()) a->setText(c.caption());
        a->setVisible(c.visible());
        a->setEnabled(usable(c));
        // One way only: the mark follows the control's value, and triggering the entry writes
        // nothing back from here.
        if (a->isCheckable()) a->setChecked(c.value() == 1);
    };
    QObject::connect(&c, &Control::propertiesChanged, a, apply);
    QObject::connect(&c, &Control::valueChanged, a, apply);
    apply();
}

void bindMenu(QMenu* m, Control& c) {
    m->setObjectName(c.name());
    auto apply = [m, &c] {
        m->setTitle(c.caption());
        // The entry that opens the menu is its menuAction(); calling setVisible on the QMenu would
        // act on the popup itself.
        m->menuAction()->setVisible(c.visible());
        m->setEnabled(usable(c));
    };
    QObject::connect(&c, &Control::propertiesChanged, m, apply);
    apply();
}

} // namespace vx::mainwin

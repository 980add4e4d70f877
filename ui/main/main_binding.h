#pragma once
// Binds a widget both ways to its control in a form model: the widget takes
// the control's name as objectName and shows its state (text, value,
// caption, items, visible, enabled, locked, tool tip, bounds); a change made
// by the user is written to the control, whose change signals run the
// handlers. A command that is not part of the program yet ("Pending") is
// shown disabled.
#include "core/formmodel.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTabWidget;
class QWidget;

namespace kivra {
class UserControl1;
}

namespace vx::mainwin {

// Visible, enabled (and not pending), tool tip.
void bindCommon(QWidget* w, Control& c);
void bindLabel(QLabel* w, Control& c);
void bindFrame(QGroupBox* w, Control& c);
// Push buttons: caption. Check boxes, toggle buttons and option buttons:
// caption and check state both ways.
void bindButton(QAbstractButton* w, Control& c);
void bindCheck(QAbstractButton* w, Control& c);
// A control that settles on leaving (numentry::settleOnLeave) takes the
// user's typing only when the entry ends: Enter or the focus leaving.
void bindLineEdit(QLineEdit* w, Control& c);
void bindKivra(kivra::UserControl1* w, Control& c);
void bindCombo(QComboBox* w, Control& c);
// Scroll bars: bounds, steps and value both ways. `inverted` shows the
// minimum at the bottom end (a vertical bar whose top end is its maximum).
void bindScroll(QScrollBar* w, Control& c, bool inverted = false);
void bindTabs(QTabWidget* w, Control& c);
// Menu entries: caption, visible, enabled, checked.
void bindAction(QAction* a, Control& c);
void bindMenu(QMenu* m, Control& c);

} // namespace vx::mainwin

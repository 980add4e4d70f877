#pragma once
// The window of Dialogs::choose: the request's text, a list of its items, a
// picture of the outline of the item selected, and two buttons. One routine
// makes it for the program and for the layout check.
#include "platform/dialogs.h"

class QDialog;
class QWidget;

namespace vx {

// The window, not shown yet (the first item selected). Its list is named
// "liste", its picture "apercu", its buttons "ok" and "cancel".
QDialog* makeChoiceDialog(const ChoiceRequest& request, QWidget* parent);
// The item selected in such a window (-1 when none).
int chosenItem(const QDialog* dialog);

} // namespace vx

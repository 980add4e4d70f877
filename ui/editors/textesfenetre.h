#pragma once
// The editors' windows are built from widgets that carry their control's
// name. Their texts go through the form's model: the texts shown are copied
// into the model, Traduire_Form and Traduire_Specifique put the chosen
// language's texts there, and the texts that changed come back onto the
// widgets (captions of labels, buttons, frames, menus and menu entries, and
// tool tips). A widget whose text the window sets itself (a file name, a
// value) has no key in the language file and keeps its text.
class QWidget;

namespace vx {
class FormModel;
}

namespace vx::editors {

void traduitFenetre(QWidget* window, FormModel& form);

} // namespace vx::editors

#pragma once
// A form control that stands for a numeric entry control (Kivra): its bounds,
// step and modes are kept on the model, and every change of its text is
// corrected as the control corrects it, whether or not a window shows it.
//
// After the handlers connected to the control's textChanged before attach()
// have run, the new text is corrected: an empty text becomes the minimum's
// text, the first "." becomes ",", a value above the maximum becomes the
// maximum, a value below the minimum becomes the minimum. Each correction is
// itself a change (handlers and corrections run again, nested). Every step
// reads the text anew. A text that is not a number is left as it is.
//
// The bounds live in Control::minimum()/maximum()/step(); the modes in the
// extras "Decimales" and "Negatif" (a view passes them on to its widget).
#include "core/formmodel.h"

namespace vx::numentry {

struct Reglages {
    double minimum = 0;
    double maximum = 100;
    double pas = 1;
    bool decimales = false;
    bool negatif = false;
};

// Gives the control its settings and its corrections. Connect the form's own
// handlers first: they see each text before it is corrected. Attaching twice
// only updates the settings.
void attach(Control& c, const Reglages& r);

// True when attach() was called on the control.
bool attached(const Control& c);

} // namespace vx::numentry

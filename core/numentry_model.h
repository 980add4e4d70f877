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
// Typing is settled when the entry ends, never at each key: a typed text
// that reads as a number within the bounds becomes the control's text at
// once (its handlers follow every such key), unless the control settles
// every entry on leaving (settleOnLeave()); any other typed text (empty,
// out of bounds, not a number yet such as "-" or "0,") is held as the
// entry's text, shown as out of range, and changes nothing. Ending the entry
// (the field left, Enter, a button step, the form reading its values) makes
// a held text the control's text, corrected as above; a held text that does
// not read as a number becomes the minimum, like an empty one.
//
// The bounds live in Control::minimum()/maximum()/step(); the modes in the
// extras "Decimales" and "Negatif" (a view passes them on to its widget).
#include "core/formmodel.h"
#include "platform/saisie.h"
#include "platform/textbox.h"

#include <cstdint>
#include <functional>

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

// True when the text reads as a number within the control's bounds: a text
// the user may type and have taken at once.
bool withinBounds(const Control& c, const QString& text);

// A text the user typed into an attached control (see above).
void typed(Control& c, const QString& text);

// True while a typed text is held; held() is that text.
bool holding(const Control& c);
QString held(const Control& c);
// The text the field shows: the held text, else the control's text.
QString shown(const Control& c);

// The entry of a field ends. For an attached control a held text becomes its
// text, corrected; for any control the next typed key starts a new entry.
void leave(Control& c);
// Every field of the form whose entry is held ends it (before the form reads
// its values).
void leaveAll(FormModel& f);

// A field whose change handling rewrites the field itself (a bound, a fit
// correction) takes what the user types only when the entry ends: every
// typed text is held, whether it reads as a number within the bounds or
// not, and the field's handlers run once, at leave() (or leaveAll()). Text
// written by code still runs them at once, and drops a held text. For
// attached and plain controls alike; marking a control twice does nothing.
void settleOnLeave(Control& c);
bool settlesOnLeave(const Control& c);

// The key filter of a field: the key code to keep, or 0 to drop it.
using KeyFilter = std::function<std::int16_t(std::int16_t key, const TextBoxRef& box)>;

// One key typed into a field, as the keyboard gives it, through the same
// key handling as the field's box on the screen (platform/saisie.h): an
// entry starts with the whole text selected (a field entered with Tab), so
// that its first character replaces it, unless a {click} puts the caret at
// the end first; Ctrl+A, Ctrl+Z, Backspace, Delete, Home, End and the arrows
// edit as in a box, and a paste goes through the filter a character at a
// time. Characters pass the field's filter: an attached control's own
// (decimal or whole number, with its sign mode), else `filter` when given.
// An attached control then takes the text as typed() does; any other control
// takes it as its text. The caret, the selection and what Ctrl+Z gives back
// last until the entry ends (leave()).
keys::BoiteSaisie::Effet typeKey(Control& c, const keys::Touche& key, const KeyFilter& filter = {});
// A character ("\b" is Backspace); false when the filter dropped it.
bool typeKey(Control& c, QChar key, const KeyFilter& filter = {});
// A script of keys (characters and key names in braces, platform/saisie.h),
// `apres` called after each key. Returns the error of a key name that is
// not a key (the keys before it are typed), else an empty text.
QString typeKeys(Control& c, const QString& script, const KeyFilter& filter = {},
                 const std::function<void(const keys::BoiteSaisie::Effet&)>& apres = {});

} // namespace vx::numentry

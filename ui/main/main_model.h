#pragma once
// The form model "Main": every control of the main window with its designed
// values (captions in French, texts, bounds, visibility), the numeric entry
// settings of its Kivra fields and the menu bar as data. The window builds
// its widgets from these tables and binds each one to its control.
#include "core/formmodel.h"
#include "core/numentry_model.h"

#include <QString>
#include <vector>

namespace vx::mainwin {

// The model of the main window.
FormModel& mainForm();

// A Kivra field of the window: its settings and its designed text.
struct NumEntrySpec {
    QString name;
    numentry::Reglages reglages;
    QString text;
};
const std::vector<NumEntrySpec>& numEntries();

// One entry of the menu bar or of a chart pop-up menu.
struct MenuSpec {
    enum Kind { Menu, Submenu, Item, Separator };
    QString parent;     // "" for a top-level menu
    QString name;       // control name ("IM_RECENT(1)" for an array member)
    QString caption;
    QString shortcut;   // QKeySequence text ("Ctrl+P", "F5"), may be empty
    Kind kind = Item;
};
const std::vector<MenuSpec>& menus();

// Puts the designed values on every control of the model (the form's
// `filling` flag is set meanwhile, so that no handler runs). Does not
// attach the numeric entry corrections: call attachNumEntries() once the
// handlers are connected.
void initMainModel(FormModel& f);
void attachNumEntries(FormModel& f);

// A command whose routine is not part of the program yet: its control has
// the extra "Pending" set, and a view shows it disabled.
bool isPending(const Control& c);

} // namespace vx::mainwin

#pragma once
// The main window's commands that open another window: which entry or button
// opens which form, how, and what is set before it opens.
#include <QString>

class QWidget;
#include <functional>
#include <vector>

namespace vx::mainwin {

struct WindowCommand {
    const char* entry;      // the menu entry or button
    const char* form;       // the form it opens
    bool modal;             // shown modally over the main window
    bool hidesMain;         // the main window is hidden while it is open
    std::function<void()> before;  // set before opening (may be empty)
    // When set, the form opened is the one it names at that moment (an empty
    // name opens nothing); `form` then only says which window the entry needs.
    std::function<QString()> choose = {};
    // When set and false, the command stops before anything is changed (the
    // user kept a document he was asked about).
    std::function<bool()> allowed = {};
};

const std::vector<WindowCommand>& windowCommands();

// The window command of an entry or button, or nullptr.
const WindowCommand* windowCommand(const QString& entry);

// Runs a window command over `owner`: nothing while its window is not
// registered; else what it sets first, then the window opened (true).
bool openWindowCommand(const WindowCommand& w, QWidget* owner);

} // namespace vx::mainwin

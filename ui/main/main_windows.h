#pragma once
// The main window's commands that open another window: which entry or button
// opens which form, how, and what is set before it opens.
#include <functional>
#include <vector>

namespace vx::mainwin {

struct WindowCommand {
    const char* entry;      // the menu entry or button
    const char* form;       // the form it opens
    bool modal;             // shown modally over the main window
    bool hidesMain;         // the main window is hidden while it is open
    std::function<void()> before;  // set before opening (may be empty)
};

const std::vector<WindowCommand>& windowCommands();

} // namespace vx::mainwin

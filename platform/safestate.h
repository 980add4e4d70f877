#pragma once
// The one routine that makes the machine safe (stop flag set, heat off on the
// port and on the board, motors off). The drive installs it; every way out of
// a motion or heat loop and every end of the program runs it.
#include <functional>

namespace vx::safety {

void setSafeStateRoutine(std::function<void()> routine);
// Runs the installed routine (nothing when none is installed). Never throws.
void makeSafe();

// Makes the machine safe on SIGINT and SIGTERM and then quits the Qt event
// loop (or ends the process when there is none). Call once, after the
// application object exists.
void installSignalHandlers();

// The exit code of a program ended by SIGINT or SIGTERM.
constexpr int kSignalExitCode = 4;

// True once SIGINT or SIGTERM has been handled.
bool quitRequested();

// Runs the application's event loop and returns its exit code. A signal
// handled before the loop started (in a start-up message box's own loop)
// cannot end a loop that is not running yet: the program then ends at once
// with kSignalExitCode instead of entering it.
int exec();

} // namespace vx::safety

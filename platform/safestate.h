#pragma once
// The one routine that makes the machine safe (stop flag set, heat off on the
// port and on the board, motors off). The drive installs it; every way out of
// a motion or heat loop and every end of the program runs it. The signal
// handlers below make the machine safe however the program dies.
#include <functional>

namespace vx::safety {

void setSafeStateRoutine(std::function<void()> routine);
// Runs the installed routine (nothing when none is installed). Never throws.
void makeSafe();

// Runs the body of an event handler: an error inside it never ends the
// program; the machine is made safe and the error's text is shown.
void runHandler(const std::function<void()>& body);

// The handlers of the signals that end the program. Call once, after the
// application object exists.
// - SIGINT, SIGTERM, SIGHUP, SIGQUIT: the last gasp (lastgasp.h) at once, in
//   the handler; then the Qt event loop is woken, which runs the safe-state
//   routine and quits with kSignalExitCode.
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and std::terminate: the last
//   gasp, then the signal's default action, so that the crash still ends the
//   process and leaves its core dump.
// The handlers run on an alternate signal stack, so that a stack overflow
// still reaches them: the calling thread gets one here, other threads that
// drive the machine call useAlternateSignalStack().
void installSignalHandlers();

// Gives the calling thread an alternate signal stack for the rest of its life
// (nothing when it has one).
void useAlternateSignalStack();

// The exit code of a program ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT.
constexpr int kSignalExitCode = 4;

// True once the event loop has handled such a signal (the safe-state routine
// has run).
bool quitRequested();

// The last of those signals received (0: none), set by the handler itself.
int signalReceived();

// Runs the application's event loop and returns its exit code. A signal
// handled before the loop started (in a start-up message box's own loop)
// cannot end a loop that is not running yet: the program then ends at once
// with kSignalExitCode instead of entering it.
int exec();

} // namespace vx::safety

#include "safestate.h"

#include "platform/dialogs.h"

#include "platform/lastgasp.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace vx::safety {

namespace {
std::mutex g_mutex;
std::function<void()> g_routine;
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_quit{false};
std::atomic<int> g_signal{0};
std::terminate_handler g_previousTerminate = nullptr;

constexpr int kOrderlySignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// SIGINT, SIGTERM, SIGHUP, SIGQUIT: the machine safe at once, whatever the
// window thread is doing; the orderly end follows from the event loop.
void onSignal(int sig) {
    const int saved = errno;
    lastGasp();
    g_signal.store(sig);
    const char c = char(sig);
    if (g_pipe[0] >= 0) {
        [[maybe_unused]] auto n = ::write(g_pipe[0], &c, 1);
    }
    errno = saved;
}

// A crash: the machine safe, then the signal's own end (and core dump). The
// signal is blocked while its handler runs: raised again with the default
// action, it ends the process as soon as the handler returns.
void onCrash(int sig) {
    lastGasp();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

void onTerminate() {
    lastGasp();
    if (g_previousTerminate) g_previousTerminate();  // says why, then aborts
    std::abort();
}

// The alternate stack of a thread, given back when the thread ends.
struct AltStack {
    std::unique_ptr<char[]> memory;
    ~AltStack() {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }
};
thread_local AltStack t_altStack;
constexpr std::size_t kAltStackSize = 64 * 1024;

} // namespace

void setSafeStateRoutine(std::function<void()> routine) {
    std::lock_guard lock(g_mutex);
    g_routine = std::move(routine);
}

void makeSafe() {
    std::function<void()> r;
    {
        std::lock_guard lock(g_mutex);
        r = g_routine;
    }
    if (!r) return;
    try {
        r();
    } catch (...) {
        std::fputs("VORLIX: the safe-state routine failed\n", stderr);
    }
}

bool quitRequested() { return g_quit.load(); }

int signalReceived() { return g_signal.load(); }

int exec() {
    if (g_quit.load()) return kSignalExitCode;
    return QCoreApplication::exec();
}

void useAlternateSignalStack() {
    if (t_altStack.memory) return;
    auto memory = std::make_unique<char[]>(kAltStackSize);
    stack_t st{};
    st.ss_sp = memory.get();
    st.ss_size = kAltStackSize;
    st.ss_flags = 0;
    if (::sigaltstack(&st, nullptr) == 0) t_altStack.memory = std::move(memory);
}

void installSignalHandlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    useAlternateSignalStack();

    struct sigaction crash {};
    crash.sa_handler = onCrash;
    sigemptyset(&crash.sa_mask);
    crash.sa_flags = SA_ONSTACK;
    for (int sig : kCrashSignals) ::sigaction(sig, &crash, nullptr);
    g_previousTerminate = std::set_terminate(onTerminate);

    // The event loop learns of a signal through a socket pair; without one,
    // the last gasp still runs.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) == 0) {
        auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [notifier] {
            notifier->setEnabled(false);
            char c = 0;
            [[maybe_unused]] auto n = ::read(g_pipe[1], &c, 1);
            g_quit = true;
            makeSafe();
            if (QCoreApplication::instance()) QCoreApplication::exit(kSignalExitCode);
        });
    } else {
        g_pipe[0] = g_pipe[1] = -1;
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_ONSTACK;
    for (int sig : kOrderlySignals) ::sigaction(sig, &sa, nullptr);
}

void runHandler(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        makeSafe();
        dialogs().message(QString::fromUtf8(e.what()), QStringLiteral("VORLIX"), Buttons::Ok, Icon::Critical);
    } catch (...) {
        makeSafe();
    }
}

} // namespace vx::safety

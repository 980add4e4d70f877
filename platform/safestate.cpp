#include "safestate.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace vx::safety {

namespace {
std::mutex g_mutex;
std::function<void()> g_routine;
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_quit{false};

void onSignal(int sig) {
    const char c = char(sig);
    if (g_pipe[0] >= 0) {
        [[maybe_unused]] auto n = ::write(g_pipe[0], &c, 1);
    }
}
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

int exec() {
    if (g_quit.load()) return kSignalExitCode;
    return QCoreApplication::exec();
}

void installSignalHandlers() {
    if (g_pipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [notifier] {
        notifier->setEnabled(false);
        char c = 0;
        [[maybe_unused]] auto n = ::read(g_pipe[1], &c, 1);
        g_quit = true;
        makeSafe();
        if (QCoreApplication::instance()) QCoreApplication::exit(kSignalExitCode);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

} // namespace vx::safety

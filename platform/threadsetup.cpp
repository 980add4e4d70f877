/*
 * Gives the calling thread real-time scheduling and locks the process's memory, as far as the
 * system grants it. Callers reach these through threadSetup, which returns the installed setup or,
 * when none is set, one shared system object.
 */
#include "threadsetup.h"

#include <cstdint>
#include <fstream>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>

namespace vx::io {

namespace {

// CAP_IPC_LOCK in the effective capabilities of the process.
bool peutVerrouiller() {
    std::ifstream status("/proc/self/status");
    std::string ligne;
    while (std::getline(status, ligne)) {
        if (ligne.rfind("CapEff:", 0) != 0) continue;
        try {
            const std::uint64_t caps = std::stoull(ligne.substr(7), nullptr, 16);
            // The mask is hexadecimal and bit 14 decides: 4000 gives true, 3fff false.
            return (caps >> 14) & 1;  // CAP_IPC_LOCK
        } catch (...) {
            return false;
        }
    }
    return false;
}

SystemThreadSetup& systeme() {
    static SystemThreadSetup s;
    return s;
}
ThreadSetup* g_setup = nullptr;

} // namespace

bool SystemThreadSetup::enterRealTime(int priority) {
    sched_param p{};
    p.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0;
}

void SystemThreadSetup::leaveRealTime() {
    sched_param p{};
    // SCHED_OTHER accepts only priority 0 on Linux.
    p.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &p);
}

bool SystemThreadSetup::lockMemory() {
    rlimit lim{};
    const bool sansLimite = getrlimit(RLIMIT_MEMLOCK, &lim) == 0 && lim.rlim_cur == RLIM_INFINITY;
    if (!sansLimite && !peutVerrouiller()) return false;
    return mlockall(MCL_CURRENT | MCL_FUTURE) == 0;
}

ThreadSetup& threadSetup() { return g_setup ? *g_setup : systeme(); }
// Only the pointer is kept: s must outlive its use, and null brings back the system's setup.
void setThreadSetup(ThreadSetup* s) { g_setup = s; }

} // namespace vx::io

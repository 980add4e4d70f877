#pragma once
// Scheduling of the thread that times the machine's steps: real-time
// priority (SCHED_FIFO) and memory locked against paging, where the system
// allows them (RLIMIT_RTPRIO or CAP_SYS_NICE for the priority; an unlimited
// RLIMIT_MEMLOCK or CAP_IPC_LOCK for the lock). Never a prerequisite: a
// refusal leaves the thread as it was. Tests install their own setup to
// grant or refuse.

namespace vx::io {

class ThreadSetup {
public:
    virtual ~ThreadSetup() = default;
    // The calling thread at SCHED_FIFO `priority`; false, and the thread
    // unchanged, when the system refuses.
    virtual bool enterRealTime(int priority) = 0;
    // The calling thread back to normal scheduling.
    virtual void leaveRealTime() = 0;
    // The process's memory locked, now and for later allocations
    // (mlockall(MCL_CURRENT | MCL_FUTURE)). Only done when the locked memory
    // is not limited: under a limit, later allocations would fail once it
    // is reached. True when locked.
    virtual bool lockMemory() = 0;
};

class SystemThreadSetup : public ThreadSetup {
public:
    bool enterRealTime(int priority) override;
    void leaveRealTime() override;
    bool lockMemory() override;
};

// The setup in use (not owned); by default the system's.
ThreadSetup& threadSetup();
void setThreadSetup(ThreadSetup* s);

} // namespace vx::io

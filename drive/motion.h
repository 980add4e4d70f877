#pragma once
// The motion thread and the safe state.
//
// Every motion of the program (jogs, positioning, cuts, heat tests, script
// runs) runs on one motion thread while the window keeps its event loop; one
// motion at a time: a second request while one runs is refused. Whichever
// way a motion ends (its end, STOP, an output failure, an exception) the
// machine is made safe.
#include <QString>
#include <QTime>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace vx::drive {

class MotionRunner {
public:
    MotionRunner() = default;
    ~MotionRunner();
    MotionRunner(const MotionRunner&) = delete;
    MotionRunner& operator=(const MotionRunner&) = delete;

    // Starts `motion` on the motion thread; false (and nothing runs) while
    // another motion runs. `done`, when given, runs on the window thread
    // after the motion has ended and the machine has been made safe.
    bool start(std::function<void()> motion, std::function<void()> done = {});
    bool running() const { return running_.load(); }
    // True on the motion thread.
    bool onMotionThread() const;
    // Waits until no motion runs (at most `timeoutMs`); true when none runs.
    bool waitIdle(int timeoutMs);

    // Runs `motion` on the calling thread with the same guard (tests, the
    // probe): false when a motion already runs.
    bool runInline(const std::function<void()>& motion);

private:
    void joinFinished();
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<std::thread::id> motionThread_{};
};

MotionRunner& motion();

// The time of day at which the last motion ended (invalid before the first):
// a run's duration stops there, whatever message is then shown.
QTime finDernierMouvement();
// "Now" for the time of a run that started at `debut`: the time of day
// while a motion runs, the end of the last motion once it has ended (after
// `debut`), so that a run's time stands still while its last message is open.
QTime maintenantDuRun(const QTime& debut);

// Real-time scheduling of the motion thread. Each motion started on the
// thread asks for SCHED_FIFO at kPrioriteMouvement and, the first time it is
// granted, locks the program's memory (vx::io::threadSetup()). Refused, the
// motion runs at normal priority and the log says once how to allow it.
constexpr int kPrioriteMouvement = 50;
// The text of that notice.
QString avisPrioriteRefusee();
// True on a motion thread that runs at real-time priority.
bool enTempsReel();

// While it lives, a motion thread at real-time priority runs at normal
// priority: the heat loops watch the clock without sleeping, and at
// real-time priority such a loop would hold its CPU from the rest of the
// system (and be cut off by the kernel's real-time limit). No effect on
// other threads.
class PrioriteNormale {
public:
    PrioriteNormale();
    ~PrioriteNormale();
    PrioriteNormale(const PrioriteNormale&) = delete;
    PrioriteNormale& operator=(const PrioriteNormale&) = delete;

private:
    bool rendue_ = false;
};

// Runs `motion`, catches every error (shown to the user after the machine is
// safe) and makes the machine safe whichever way it ends.
void runGuarded(const std::function<void()>& motion);

// The safe state: stop flag set, the motion thread given time to leave its
// loop (when called from another thread), heat off on the port and on the
// board, motors off with the control value computed from the configured
// pins, heat buttons off, STOP buttons back to normal.
void etatSur();

// A simulation leaves the machine as it found it: called on the motion
// thread by a run that writes nothing (a simulated cut), it makes the safe
// state that ends this motion leave the outputs alone (as safe as the motion
// before left them: only the motion loops heat or power anything); the rest
// of the safe state (stop flag, heat request and buttons, STOP colours) is
// done as always. Every motion starts without it.
void sansSortiesAuRetour();

// Puts the program's real outputs in place (the parallel port at
// vx::g().Port_LPT through ppdev, the board through hidapi once it is
// plugged in) and installs the safe state with vx::safety. Call once at start
// (the position gauge's hooks are installeJauge's, drive/compteurs.h).
void installeSortiesMachine();
// Installs etatSur() as the program's safe-state routine (done by
// installeSortiesMachine; tests call it alone).
void installeEtatSur();

} // namespace vx::drive

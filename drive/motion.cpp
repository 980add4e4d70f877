#include "motion.h"

#include "drive/grbl.h"

#include "core/globals.h"
#include "core/language.h"
#include "drive/course.h"
#include "drive/driveevents.h"
#include "drive/drivestate.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/hidboard.h"
#include "platform/machineio.h"
#include "platform/parport.h"
#include "platform/lastgasp.h"
#include "platform/safestate.h"
#include "platform/threadsetup.h"
#include "platform/vxerror.h"

#include <QDebug>
#include <chrono>
#include <exception>

namespace vx::drive {

namespace {

thread_local bool t_tempsReel = false;
std::atomic<bool> g_memoireVerrouillee{false};
std::atomic<bool> g_avisDonne{false};
std::atomic<bool> g_sansSorties{false};

// The motion thread asks for real-time priority; never a prerequisite.
void prioriteDuMouvement() {
    io::ThreadSetup& s = io::threadSetup();
    if (s.enterRealTime(kPrioriteMouvement)) {
        t_tempsReel = true;
        if (!g_memoireVerrouillee.exchange(true)) s.lockMemory();
        return;
    }
    if (!g_avisDonne.exchange(true)) qWarning().noquote() << avisPrioriteRefusee();
}

} // namespace

QString avisPrioriteRefusee() {
    return QStringLiteral(
               "VORLIX : priorité temps réel refusée, les pas sont cadencés en priorité normale. "
               "Pour l'autoriser, ajouter dans /etc/security/limits.d/95-vorlix.conf les lignes "
               "« @lp - rtprio %1 » et « @lp - memlock unlimited » (lp ou le groupe de l'utilisateur), "
               "puis ouvrir une nouvelle session.")
        .arg(kPrioriteMouvement);
}

bool enTempsReel() { return t_tempsReel; }

PrioriteNormale::PrioriteNormale() {
    if (!t_tempsReel) return;
    io::threadSetup().leaveRealTime();
    t_tempsReel = false;
    rendue_ = true;
}

PrioriteNormale::~PrioriteNormale() {
    if (rendue_) t_tempsReel = io::threadSetup().enterRealTime(kPrioriteMouvement);
}

MotionRunner::~MotionRunner() {
    g().Flag_Stop = 1;
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) thread_.join();
}

namespace {
std::mutex g_finMutex;
QTime g_fin;
void noteFin() {
    std::lock_guard lock(g_finMutex);
    g_fin = QTime::currentTime();
}
} // namespace

QTime finDernierMouvement() {
    std::lock_guard lock(g_finMutex);
    return g_fin;
}

QTime maintenantDuRun(const QTime& debut) {
    const QTime maintenant = QTime::currentTime();
    if (motion().running()) return maintenant;
    const QTime fin = finDernierMouvement();
    if (!fin.isValid() || (debut.isValid() && debut.secsTo(fin) < 0)) return maintenant;
    return fin;
}

MotionRunner& motion() {
    static MotionRunner runner;
    return runner;
}

void MotionRunner::joinFinished() {
    if (thread_.joinable() && !running_.load()) thread_.join();
}

bool MotionRunner::onMotionThread() const { return motionThread_.load() == std::this_thread::get_id(); }

bool MotionRunner::start(std::function<void()> fn, std::function<void()> done) {
    std::lock_guard lock(mutex_);
    bool expected = false;
    if (!running_.compare_exchange_strong(expected, true)) return false;
    if (thread_.joinable()) thread_.join();
    display().motionRunning = true;
    thread_ = std::thread([this, fn = std::move(fn), done = std::move(done)]() mutable {
        // A stack overflow of a motion still reaches the crash handler.
        safety::useAlternateSignalStack();
        motionThread_ = std::this_thread::get_id();
        g_sansSorties = false;
        // Each motion says again what keeps it from the machine.
        forgetFailures();
        verdictCourse() = {};
        prioriteDuMouvement();
        runGuarded(fn);
        noteFin();
        motionThread_ = std::thread::id{};
        t_tempsReel = false;
        display().motionRunning = false;
        running_ = false;
        if (done) toUi(std::move(done));
    });
    return true;
}

bool MotionRunner::runInline(const std::function<void()>& fn) {
    bool expected = false;
    if (!running_.compare_exchange_strong(expected, true)) return false;
    display().motionRunning = true;
    motionThread_ = std::this_thread::get_id();
    g_sansSorties = false;
    forgetFailures();
    verdictCourse() = {};
    runGuarded(fn);
    noteFin();
    motionThread_ = std::thread::id{};
    display().motionRunning = false;
    running_ = false;
    return true;
}

bool MotionRunner::waitIdle(int timeoutMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running_.load()) {
        if (std::chrono::steady_clock::now() >= limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard lock(mutex_);
    joinFinished();
    return true;
}

void runGuarded(const std::function<void()>& fn) {
    QString erreur;
    try {
        fn();
    } catch (const VxError& e) {
        erreur = e.text();
    } catch (const std::exception& e) {
        erreur = QString::fromLocal8Bit(e.what());
    } catch (...) {
        erreur = Texte_Langue(QStringLiteral("Machine"), QStringLiteral("ErreurInconnue"), QStringLiteral("Erreur inconnue"));
    }
    // A grbl controller this motion talked to is left first (spindle off,
    // port closed; a stop: feed hold and soft reset).
    grbl::finMouvement();
    safety::makeSafe();
    // The messages the motion held back (a software limit's) and its error
    // come once the machine is safe.
    events().motionEnded(erreur);
}

void etatSur() {
    g().Flag_Stop = 1;
    // A grbl controller on an open serial port: feed hold and soft reset at
    // once (the streaming's own STOP waits for the hold; the safe state does
    // not wait).
    safety::haltSerial();
    // A motion running on its thread leaves its loop within one pass; its
    // last writes must not come after the safe ones.
    if (motion().running() && !motion().onMotionThread()) motion().waitIdle(2000);
    // After a simulation the outputs are as the motion before it left them:
    // safe (nothing heats outside the motion loops).
    const bool sansSorties = motion().onMotionThread() && g_sansSorties.exchange(false);
    if (!sansSorties) {
        sortiesSures();
    } else {
        reglage().PB_Chauffe = 0;
        display().outputBits = 0;
    }
    events().safeStateShown(openWindows());
}

void sansSortiesAuRetour() {
    if (motion().onMotionThread()) g_sansSorties = true;
}

void installeEtatSur() { safety::setSafeStateRoutine(etatSur); }

void installeSortiesMachine() {
    static io::ParallelPort port;
    static io::HidBoard board;
    prepareLastGasp();
    port.open(g().Port_LPT);  // a failure is reported on the first use
    io::setPort(&port);
    io::setBoard(&board);
    installeEtatSur();
}

} // namespace vx::drive

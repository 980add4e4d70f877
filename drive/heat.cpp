#include "heat.h"

#include "core/config.h"
#include "core/globals.h"
#include "drive/driveevents.h"
#include "drive/grbl.h"
#include "drive/drivestate.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"
#include "platform/safestate.h"

#include <algorithm>

#include <cmath>

namespace vx::drive {

using namespace boucle;

namespace {

constexpr std::int64_t kSeconde = 1000000000;

// Whole seconds of the clock, as a time of day in whole seconds.
std::int64_t secondesEntieres(std::int64_t ns) { return ns >= 0 ? ns / kSeconde : (ns - kSeconde + 1) / kSeconde; }

// The leaving rule of both loops: while the configuration form is shown the
// loop runs until the test's stop button is hidden; otherwise until more
// whole seconds than the limit have passed since the start.
// A pre-heat (exacte) ends once its own seconds have passed since its start.
struct Duree {
    std::int64_t debutSec = 0;
    std::int64_t debutNs = 0;
    int limite = 0;
    bool exacte = false;
};
Duree duree(io::Clock& c, int limite, bool exacte) {
    const std::int64_t now = c.nowNs();
    return {secondesEntieres(now), now, limite, exacte};
}
bool finDeBoucle(const Duree& d, std::int64_t now) {
    if (d.exacte) return now - d.debutNs >= std::int64_t(d.limite) * kSeconde;
    if (inputs().configVisible.load()) return !inputs().heatTestRunning.load();
    return secondesEntieres(now) - d.debutSec > d.limite;
}

// The configuration form's heat test was told to end (its stop button hidden).
bool finDemandee() { return inputs().configVisible.load() && !inputs().heatTestRunning.load(); }

void niveauDeChauffe() {
    auto& r = reglage();
    r.Valeur_Chauffe = std::floor(double(r.Indice.load()) * config().Timer_Chauffe / 100.0);
}

// Waits like the modulation loop would, writing nothing.
void attenteSimulee(int limit) {
    io::Clock& c = io::clock();
    const Duree d = duree(c, limit, true);
    while (!arret()) {
        ceder();
        const std::int64_t now = c.nowNs();
        if (finDeBoucle(d, now)) break;
        c.sleepUntilNs(std::min(now + 1000000, d.debutNs + std::int64_t(limit) * kSeconde));
    }
}

bool chauffeLPT(int limitSeconds, bool exacte);
bool chauffeUSB(int limitSeconds, bool exacte);

} // namespace

void Chauffe_OnOff(int on) {
    // The heat button asked outside a motion is a command of its own: a port
    // it cannot reach is said again.
    if (on && !motion().running()) forgetFailures();
    // A grbl controller gets the spindle command within a motion; outside
    // one the button is the heat request that the next moves take.
    if (grbl::actif()) {
        if (motion().onMotionThread() && !grbl::chauffe(on != 0) && on) return;
        if (on) {
            reglage().PB_Chauffe = 1;
            events().heatShown(true, openWindows());
            return;
        }
    }
    std::lock_guard lock(outputLock());
    const bool usb = g().Mode_USB.load() != 0;
    preparePort();
    io::PortIO& port = io::port();
    const int ctrlAddr = g().Port_LPT + 2;
    const int bit = bitEquiv(config().Pin_Chauffe);
    bool portOk = false;
    if (const auto ctrl = port.in(ctrlAddr)) {
        const int v = on ? (*ctrl | (1 << bit)) : (*ctrl & ~(1 << bit));
        portOk = port.out(ctrlAddr, std::uint8_t(v));
    }
    // With the board in use the port is not the machine's output: a port that
    // is not there is no failure then. Nor is switching off through a port that
    // was never opened: nothing can be hot through it (this runs at every
    // start, also on machines that have no parallel port). A failed write on
    // an open port is always reported.
    if (!portOk && !usb && (on || port.isOpen())) reportFailure(portFailureText());
    if (!on) {
        // Heat off reaches the board as well.
        io::BoardIO& board = io::board();
        if (board.isOpen()) {
            auto& st = state();
            auto& b = st.Buffer_USB;
            b[0] = 0;
            b[1] = 17;
            b[2] = std::uint8_t(b[2] & ~kChauffeUSB);
            display().heatByte = b[2];
            if (!board.writeReport(b) && usb) reportFailure(boardFailureText());
        }
    } else if (!portOk && !usb) {
        return;  // the buttons keep the state they had
    }
    reglage().PB_Chauffe = on ? 1 : 0;
    events().heatShown(on != 0, openWindows());
}

void Test_Chauffe() {
    // The test is a run of its own: however it ends (its stop button, STOP,
    // a failed write, an error), the wire and the motors are left off; the
    // board loop's own last report keeps the motors on.
    struct FinSure {
        ~FinSure() { safety::makeSafe(); }
    } finSure;
    g().Flag_Stop = 0;
    niveauDeChauffe();
    if (grbl::actif()) {
        // The controller's spindle at the slider's value, followed while the
        // test runs.
        io::Clock& c = io::clock();
        const Duree d = duree(c, 5, false);
        int indice = -1;
        while (!arret() && !finDeBoucle(d, c.nowNs())) {
            if (reglage().Indice.load() != indice) {
                indice = reglage().Indice.load();
                if (!grbl::chauffe(true)) break;
            }
            c.sleepUntilNs(c.nowNs() + 50000000);
        }
        grbl::chauffe(false);
        // The controller left before the safe state below, which would
        // otherwise reset an idle controller.
        grbl::finMouvement();
        return;
    }
    if (g().Mode_USB.load() != 0) Chauffe_PWM_USB(5);
    else Chauffe_PWM_LPT(5);
}

void Lance_Prechauffe(int seconds) {
    niveauDeChauffe();
    // No pre-heat: nothing heats before the first step.
    if (seconds <= 0) return;
    if (g().Mode_Decoupe != 0) {
        attenteSimulee(seconds);
        return;
    }
    if (g().Mode_USB.load() != 0) chauffeUSB(seconds, true);
    else chauffeLPT(seconds, true);
}

bool Chauffe_PWM_LPT(int limitSeconds) { return chauffeLPT(limitSeconds, false); }
bool Chauffe_PWM_USB(int limitSeconds) { return chauffeUSB(limitSeconds, false); }

namespace {

bool chauffeLPT(int limitSeconds, bool exacte) {
    const PrioriteNormale prioriteNormale;  // a loop that never sleeps
    io::Clock& c = io::clock();
    io::PortIO& port = io::port();
    auto& r = reglage();
    const int ctrlAddr = g().Port_LPT + 2;
    {
        std::lock_guard lock(outputLock());
        preparePort();
        if (!port.isOpen()) return echec(portFailureText());
    }
    r.Debut_Periode_Chauffe = c.nowNs();
    const Duree d = duree(c, limitSeconds, exacte);
    std::int32_t w = 0;
    bool fini = false;
    for (;;) {
        const double pourcent = inputs().configVisible.load() ? inputs().configIndice.load() : 20.0;
        const double enMarche = pourcent / 1000.0;
        const int bit = bitEquiv(config().Pin_Chauffe);
        std::int64_t now = 0;
        {
            std::lock_guard lock(outputLock());
            now = c.nowNs();
            const double ecoule = secondes(now - r.Debut_Periode_Chauffe.load());
            // No heat is switched on once the loop is told to end (STOP, the
            // test's stop button, the form closed): this pass only clears it.
            if (ecoule < enMarche && !arret() && !finDemandee()) {
                const auto ctrl = port.in(ctrlAddr);
                if (!ctrl) return echec(portFailureText());
                w = *ctrl | (1 << bit);
            } else {
                w &= ~(1 << bit);
            }
            if (ecoule >= 0.1) r.Debut_Periode_Chauffe = c.nowNs();
            w &= ~(1 << 5);
            if (!port.out(ctrlAddr, std::uint8_t(w))) return echec(portFailureText());
        }
        ceder();
        if (finDeBoucle(d, now)) {
            fini = true;
            break;
        }
        if (arret()) break;
    }
    // The loop ends with the heat off.
    std::lock_guard lock(outputLock());
    const auto ctrl = port.in(ctrlAddr);
    if (!ctrl || !port.out(ctrlAddr, std::uint8_t(*ctrl & ~(1 << bitEquiv(config().Pin_Chauffe)))))
        return echec(portFailureText());
    return fini;
}

bool chauffeUSB(int limitSeconds, bool exacte) {
    const PrioriteNormale prioriteNormale;  // a loop that never sleeps
    io::Clock& c = io::clock();
    io::BoardIO& board = io::board();
    auto& r = reglage();
    auto& st = state();
    {
        std::lock_guard lock(outputLock());
        prepareBoard();
        if (!board.isOpen()) return echec(boardFailureText());
    }
    const Duree d = duree(c, limitSeconds, exacte);
    r.Debut_Periode_Chauffe = c.nowNs();
    bool fini = false;
    for (;;) {
        const double pourcent = inputs().configVisible.load() ? inputs().configIndice.load() : 10.0;
        const double enMarche = pourcent / 1000.0;
        std::int64_t now = 0;
        {
            std::lock_guard lock(outputLock());
            auto& b = st.Buffer_USB;
            now = c.nowNs();
            const double ecoule = secondes(now - r.Debut_Periode_Chauffe.load());
            if (ecoule < enMarche && !arret() && !finDemandee()) b[2] = std::uint8_t(b[2] ^ kChauffeUSB);
            else b[2] = std::uint8_t(kPinMoteurUSB);
            if (ecoule >= 0.1) r.Debut_Periode_Chauffe = c.nowNs();
            b[0] = 0;
            b[1] = 17;
            display().heatByte = b[2];
            if (!board.writeReport(b)) return echec(boardFailureText());
        }
        ceder();
        if (finDeBoucle(d, now)) {
            fini = true;
            break;
        }
        if (arret()) break;
    }
    // Heat off, motors on.
    std::lock_guard lock(outputLock());
    auto& b = st.Buffer_USB;
    b[1] = 17;
    b[2] = std::uint8_t(kPinMoteurUSB);
    display().heatByte = b[2];
    if (!board.writeReport(b)) return echec(boardFailureText());
    return fini;
}

} // namespace

double Mesure_Timer_Externe() {
    const PrioriteNormale prioriteNormale;  // a loop that never sleeps
    io::Clock& c = io::clock();
    const bool usb = g().Mode_USB.load() != 0;
    const std::int64_t fenetre = 500 * 1000000LL;
    const std::int64_t debut = c.nowNs();
    long compte = 0;
    if (usb) prepareBoard();
    else preparePort();
    while (c.nowNs() - debut < fenetre) {
        std::lock_guard lock(outputLock());
        if (arret()) break;  // the sampling ends with the test
        if (!usb) {
            const auto status = io::port().in(g().Port_LPT + 1);
            if (!status) {
                reportFailure(portFailureText());
                break;
            }
            if (*status & (1 << bitEquiv(config().Pin_Timer))) ++compte;
        } else {
            auto& b = state().Buffer_USB;
            b[0] = 0;
            b[1] = 34;
            if (!io::board().writeReport(b)) {
                reportFailure(boardFailureText());
                break;
            }
            // The board answers the read-inputs command with an input report.
            const auto reponse = io::board().readReport(5);
            if (reponse && reponse->size() > 2 && ((*reponse)[2] & ~64) == 0) ++compte;
        }
    }
    return usb ? double(compte) : double(compte) / 30.0;
}

} // namespace vx::drive

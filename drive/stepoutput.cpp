#include "stepoutput.h"

#include "core/config.h"
#include "core/globals.h"
#include "drive/driveevents.h"
#include "drive/drivestate.h"
#include "core/pintables.h"
#include "drive/reglage.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

namespace vx::drive {

namespace boucle {

double secondes(std::int64_t ns) {
    const std::int64_t f = reglage().Frequence_QPC.load();
    return double(ns) / double(f > 0 ? f : 1000000000);
}

void ceder() {
    if (Evenements_En_Attente()) QCoreApplication::processEvents();
}

bool arret() { return g().Flag_Stop.load() == 1; }

bool echec(const QString& text) {
    g().Flag_Stop = 1;
    sortiesSures();
    reportFailure(text);
    return false;
}

} // namespace boucle

using namespace boucle;

namespace {

// The step pulse and the direction set-up time on the port: a short busy wait
// on the clock between the writes of the data register.
constexpr std::int64_t kImpulsionNs = 2000;

// No event to wait for.
constexpr std::int64_t kJamais = std::numeric_limits<std::int64_t>::max();

std::atomic<std::int64_t> g_margeReveil{kMargeReveilNs};

// A span in seconds as a span of the clock, at its count per second,
// rounded up: once the clock has reached it, the span has passed.
std::int64_t unites(double s) {
    const std::int64_t f = reglage().Frequence_QPC.load();
    return std::int64_t(std::ceil(s * double(f > 0 ? f : 1000000000)));
}

// The ideal time line of a move's steps: step j at the anchor plus (j - the
// anchor's step) periods, so that a late step does not push the later ones
// back. A new period (the feed changed) takes effect from the next step: the
// line is anchored again at the ideal time of the last step sent. A step
// that leaves more than half a period late anchors the line at its own
// time: a loop held up for a while never sends the missed steps in a burst.
class LigneDesPas {
public:
    explicit LigneDesPas(std::int64_t debut) : ancre_(debut) {}
    // The time of the next step at the period `periode` (clock units).
    std::int64_t prochain(double periode) {
        if (periode != periode_) {
            if (periode_ > 0) {
                ancre_ = ideal(k_);
                kAncre_ = k_;
            }
            periode_ = periode;
        }
        return ideal(k_ + 1);
    }
    // The next step left at `now`.
    void envoye(std::int64_t now) {
        const std::int64_t du = ideal(k_ + 1);
        ++k_;
        if (double(now - du) > periode_ / 2) {
            ancre_ = now;
            kAncre_ = k_;
        }
    }
    std::int64_t envoyes() const { return k_; }

private:
    std::int64_t ideal(std::int64_t j) const {
        return ancre_ + std::int64_t(std::ceil(double(j - kAncre_) * periode_));
    }
    std::int64_t ancre_;
    std::int64_t kAncre_ = 0;
    double periode_ = -1;
    std::int64_t k_ = 0;
};

// The step period of a loop in clock units.
double periodeEnUnites(bool board, std::int64_t count) {
    const std::int64_t f = reglage().Frequence_QPC.load();
    return periodeDuPas(board, count) * double(f > 0 ? f : 1000000000);
}

// Waits between two passes of a stepping loop. An output event (a step, a
// heat edge) due within the poll interval is waited for by sleeping to the
// margin before it, then watching the clock to it; otherwise the loop sleeps
// one poll interval and looks at STOP and the display again.
void attendreEvenement(io::Clock& c, std::int64_t evenement) {
    const std::int64_t now = c.nowNs();
    if (evenement - now > kScrutationNs) {
        c.sleepUntilNs(now + kScrutationNs);
        return;
    }
    const std::int64_t reveil = evenement - g_margeReveil.load(std::memory_order_relaxed);
    if (reveil > now) c.sleepUntilNs(reveil);
    while (c.nowNs() < evenement) {
    }
}

void attenteImpulsion(io::Clock& c) {
    const std::int64_t t0 = c.nowNs();
    while (c.nowNs() - t0 < kImpulsionNs) {
    }
}

// Fixed-point numbers with four decimals are held as whole ten-thousandths,
// so that a quotient such as 0,043 / 4 = 0,01075 rounds on its exact half
// (to 0,0108) and not on the binary value just below it.
double dixMilliemes(double v) { return num::roundHalfEven(v * 10000.0); }

bool ecritRapport() {
    auto& b = state().Buffer_USB;
    display().heatByte = b[2];
    return io::board().writeReport(b);
}

void compteLePas(const std::optional<QString>& labels) {
    display().stepsSent.fetch_add(1, std::memory_order_relaxed);
    if (labels && hooks().countStep) hooks().countStep(*labels);
}

// Heat modulation on the port, inside a pass: the heat bit of the working
// value is on during the first (Indice - heat value) / 4000 s of every 25 ms.
// Returns the time of the next heat edge (kJamais with the heat off): the end
// of the heat share, else the start of the next period; at once when a new
// period has just begun (its heat share starts on the next pass).
std::int64_t modulationPort(std::int32_t& w, io::Clock& c) {
    auto& r = reglage();
    const int bit = bitEquiv(config().Pin_Chauffe);
    if (r.PB_Chauffe.load() == 1) {
        const double P = r.Indice.load();
        // r = (P - heat value) / 1000 in ten-thousandths is (P - heat value) x 10.
        const double rapport = dixMilliemes((P - state().Niveau_Chauffe_Pas) / 1000.0);
        const double enMarche = num::roundHalfEven(rapport / 4.0) / 10000.0;
        const double ecoule = secondes(c.nowNs() - r.Debut_Periode_Chauffe.load());
        // A stop raised meanwhile (read after the clock) lets no heat on.
        if (enMarche > ecoule && !arret()) w |= 1 << bit;
        else w &= ~(1 << bit);
        if (ecoule >= 0.025) {
            r.Debut_Periode_Chauffe = c.nowNs();
            return r.Debut_Periode_Chauffe.load();
        }
        const std::int64_t debut = r.Debut_Periode_Chauffe.load();
        return debut + unites(enMarche > ecoule ? enMarche : 0.025);
    }
    w &= ~(1 << bit);
    return kJamais;
}

// Heat byte of the board's report: during the first (Indice - heat value)
// / 1000 s of every 80 ms the heat bits toggle from report to report, the
// rest of the period byte 2 is 32 (motors on, no heat). Returns the time of
// the next heat edge as on the port; while the bits toggle, the reports of
// the poll interval carry the toggling.
std::int64_t modulationUSB(io::Clock& c) {
    auto& r = reglage();
    auto& st = state();
    auto& b2 = st.Buffer_USB[2];
    if (r.PB_Chauffe.load() == 1) {
        const double enMarche = (double(r.Indice.load()) - st.Niveau_Chauffe_Pas) / 1000.0;
        const std::int64_t now = c.nowNs();
        const double ecoule = secondes(now - r.Debut_Periode_Chauffe.load());
        if (ecoule < enMarche && !arret()) b2 = std::uint8_t(b2 ^ kChauffeUSB);
        else b2 = std::uint8_t(kPinMoteurUSB);
        if (ecoule >= 0.08) {
            r.Debut_Periode_Chauffe = now;
            return now;
        }
        return r.Debut_Periode_Chauffe.load() + unites(ecoule < enMarche ? enMarche : 0.08);
    }
    b2 = std::uint8_t(kPinMoteurUSB);
    return kJamais;
}

} // namespace

double periodeDuPas(bool board, std::int64_t count) {
    const double feed = std::max(1, reglage().HScroll1.load());  // the slider's minimum is 1
    const double n = double(std::max<std::int64_t>(count, 1));
    const double T = n * config().X1.mm / feed;
    return (1000.0 * T / n) / diviseurDuPas(board);
}

double diviseurDuPas(bool board) { return board ? (inputs().gaugeVisible.load() ? 600.0 : 1000.0) : 750.0; }

long Evenements_En_Attente() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return 0;
    // On the window thread, give the event loop a turn every 20 ms.
    static std::chrono::steady_clock::time_point last;
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(20)) return 0;
    last = now;
    return 1;
}

void setMargeReveilNs(std::int64_t ns) { g_margeReveil = std::max<std::int64_t>(ns, 0); }
std::int64_t margeReveilNs() { return g_margeReveil.load(); }

bool Envoi_Pas_LPT(double count, std::uint8_t direction, std::uint8_t step, int mode, double heat,
                   const std::optional<QString>& labels) {
    const std::int64_t n = ceilSteps(count);
    if (n <= 0) return true;
    io::Clock& c = io::clock();
    io::PortIO& port = io::port();
    const int base = g().Port_LPT;
    if (mode == 0) {
        std::lock_guard lock(outputLock());
        preparePort();
        if (!port.isOpen()) return echec(portFailureText());
    }
    state().Niveau_Chauffe_Pas = heat;
    LigneDesPas ligne(c.nowNs());
    const std::uint8_t pas = std::uint8_t(direction | step);
    while (ligne.envoyes() < n) {
        bool du = false;
        std::int64_t chauffe = kJamais;
        {
            std::lock_guard lock(outputLock());
            std::int32_t w = 0;
            std::int32_t lu = -1;
            if (mode == 0) {
                const auto ctrl = port.in(base + 2);
                if (!ctrl) return echec(portFailureText());
                w = lu = *ctrl;
            }
            chauffe = modulationPort(w, c);
            const std::int64_t echeance = ligne.prochain(periodeEnUnites(false, n));
            const std::int64_t now = c.nowNs();
            if (now >= echeance) {
                ligne.envoye(now);
                du = true;
            }
            if (mode == 0) {
                w &= ~(1 << 5);
                // Written when it changes: the register already holds an
                // unchanged value.
                if (w != lu && !port.out(base + 2, std::uint8_t(w))) return echec(portFailureText());
                if (du) {
                    if (!port.out(base, direction)) return echec(portFailureText());
                    attenteImpulsion(c);
                    if (!port.out(base, pas)) return echec(portFailureText());
                    attenteImpulsion(c);
                    if (!port.out(base, direction)) return echec(portFailureText());
                }
            }
        }
        // The step is counted once it has left.
        if (du) compteLePas(labels);
        display().outputBits = pas;
        ceder();
        if (arret()) return false;
        if (ligne.envoyes() < n) attendreEvenement(c, std::min(chauffe, ligne.prochain(periodeEnUnites(false, n))));
    }
    return true;
}

bool Envoi_Pas_USB(double count, std::uint8_t direction, std::uint8_t step, int mode, double heat,
                   const std::optional<QString>& labels) {
    const std::int64_t n = ceilSteps(count);
    if (n <= 0) return true;
    io::Clock& c = io::clock();
    auto& st = state();
    if (mode == 0) {
        std::lock_guard lock(outputLock());
        prepareBoard();
        if (!io::board().isOpen()) return echec(boardFailureText());
    }
    st.Niveau_Chauffe_Pas = heat;
    LigneDesPas ligne(c.nowNs());
    const std::uint8_t pas = std::uint8_t(direction | step);
    while (ligne.envoyes() < n) {
        bool du = false;
        std::int64_t chauffe = kJamais;
        {
            std::lock_guard lock(outputLock());
            chauffe = modulationUSB(c);
            const std::int64_t echeance = ligne.prochain(periodeEnUnites(true, n));
            const std::int64_t now = c.nowNs();
            if (now >= echeance) {
                st.Buffer_USB[3] = pas;
                ligne.envoye(now);
                du = true;
            } else {
                st.Buffer_USB[3] = direction;
            }
            // A report on every pass; the board's own pace may hold the loop
            // longer than the wait below.
            if (mode == 0) {
                st.Buffer_USB[0] = 0;
                st.Buffer_USB[1] = 17;
                if (!ecritRapport()) return echec(boardFailureText());
            }
        }
        if (du) compteLePas(labels);
        display().outputBits = pas;
        ceder();
        if (arret()) return false;
        if (ligne.envoyes() < n) attendreEvenement(c, std::min(chauffe, ligne.prochain(periodeEnUnites(true, n))));
    }
    return true;
}

bool Compense_Pas_Perdus(const std::optional<QString>& labels, int mode, double heat) {
    if (!labels) return true;
    auto& st = state();
    const Config_Machine& cm = config();
    struct AxeX { const char* avant; const char* arriere; int index; const vx::Axe* a; };
    const AxeX axes[2] = {{"X1A", "X1R", 0, &cm.X1}, {"X2A", "X2R", 1, &cm.X2}};
    for (const AxeX& ax : axes) {
        const QString avant = QString::fromLatin1(ax.avant);
        const QString arriere = QString::fromLatin1(ax.arriere);
        QString& dernier = st.Dernier_Sens[ax.index];
        bool rattrapage = false;
        bool versAvant = false;
        if (labels->contains(avant)) {
            if (dernier == arriere) rattrapage = true;
            dernier = avant;
            versAvant = true;
        } else if (labels->contains(arriere)) {
            if (dernier == avant) rattrapage = true;
            dernier = arriere;
        }
        if (!rattrapage) continue;
        // The reversing axis's own step bit, in its new direction.
        const auto& t = pins();
        const std::uint8_t dir = versAvant ? bitDuPin(t.Bits_Sens, ax.a->Sens) : bitDuPin(t.Bits_Sens_Inv, ax.a->Sens);
        const std::uint8_t stp = bitDuPin(t.Bits_Pas, ax.a->Avance);
        const double nombre = ax.a->mm > 0 ? cm.X_Perdus / ax.a->mm : 0;
        const bool ok = g().Mode_USB.load() == -1 ? Envoi_Pas_USB(nombre, dir, stp, mode, heat, std::nullopt)
                                                  : Envoi_Pas_LPT(nombre, dir, stp, mode, heat, std::nullopt);
        if (!ok) return false;
    }
    return true;
}

bool Envoi_Pas(double count, std::uint8_t direction, std::uint8_t step, int mode, double heat,
               const std::optional<QString>& labels) {
    if (mode == 0) {
        if (ceilSteps(count) <= 0) return true;
        const bool usb = g().Mode_USB.load() == -1;
        if (config().X_Perdus > 0 && !Compense_Pas_Perdus(labels, mode, heat)) return false;
        const bool ok = usb ? Envoi_Pas_USB(count, direction, step, mode, heat, labels)
                            : Envoi_Pas_LPT(count, direction, step, mode, heat, labels);
        if (ok) forgetFailures();
        return ok;
    }
    // Simulation and estimate: nothing reaches the machine.
    const std::int64_t n = num::floorSteps(count);
    if (n <= 0) return true;
    io::Clock& c = io::clock();
    const QString sansLabels;
    for (std::int64_t i = 0; i < n; ++i) {
        ceder();
        display().stepsSent.fetch_add(1, std::memory_order_relaxed);
        if (hooks().countStep) hooks().countStep(labels ? *labels : sansLabels);
        const int ecart = inputs().simSpeedMax.load() - inputs().simSpeedValue.load();
        const std::int64_t pauseMs = num::roundHalfEvenInt(double(ecart) / 2.0);
        if (pauseMs > 0) c.sleepNs(pauseMs * 1000000);
        if (arret()) return false;
    }
    return true;
}

bool Moteurs_On() {
    events().motorsShown(true, openWindows());
    std::lock_guard lock(outputLock());
    auto& st = state();
    if (g().Mode_USB.load() != 0) {
        prepareBoard();
        auto& b = st.Buffer_USB;
        b[0] = 0;
        b[1] = 17;
        b[2] = std::uint8_t(kPinMoteurUSB);
        b[3] = kEtatUSBPas;
        if (!ecritRapport()) {
            reportFailure(boardFailureText());
            return false;
        }
        return true;
    }
    preparePort();
    io::PortIO& port = io::port();
    const int ctrlAddr = g().Port_LPT + 2;
    const auto ctrl = port.in(ctrlAddr);
    if (!ctrl) {
        reportFailure(portFailureText());
        return false;
    }
    const int bit = bitEquiv(config().Pin_Moteur);
    if (*ctrl & (1 << bit)) {
        if (!port.out(ctrlAddr, std::uint8_t(*ctrl & ~(1 << bit)))) {
            reportFailure(portFailureText());
            return false;
        }
    }
    return true;
}

void Moteurs_Off() {
    events().motorsShown(false, openWindows());
    display().moteursCoupes.fetch_add(1);
    std::lock_guard lock(outputLock());
    auto& st = state();
    const bool usb = g().Mode_USB.load() != 0;
    if (usb) {
        prepareBoard();
        auto& b = st.Buffer_USB;
        b[0] = 0;
        b[1] = 17;
        b[2] = 0;
        b[3] = kEtatUSBPas;
        if (!ecritRapport()) reportFailure(boardFailureText());
    }
    preparePort();
    io::PortIO& port = io::port();
    const int base = g().Port_LPT;
    bool ok = true;
    if (!usb) {
        const auto ctrl = port.in(base + 2);
        // Motor-enable bit set; the heat bit goes off with the motors.
        if (ctrl)
            ok = port.out(base + 2, std::uint8_t((*ctrl | (1 << bitEquiv(config().Pin_Moteur))) &
                                                 ~(1 << bitEquiv(config().Pin_Chauffe))));
        else ok = false;
    }
    // These three writes go to the port whichever output is in use; with the
    // board in use a port that is not there is no failure.
    ok = port.out(base, 0) && ok;
    ok = port.out(base + 1, 0) && ok;
    ok = port.out(base + 2, controleMoteursOff()) && ok;
    if (!ok && !usb) reportFailure(portFailureText());
}

void Init_Pins_USB() {
    Init_Table_Pins_USB();
    effaceRapportPas();
}

void Reconstruit_Tables_Port() {
    Init_Table_Pins();
    // The configuration shown again applies the stored inversions to the
    // fresh tables.
    try {
        events().pinTablesRebuilt();
    } catch (const VxError& e) {
        reportFailure(e.text());
    }
}

void sortiesSures() {
    std::lock_guard lock(outputLock());
    reglage().PB_Chauffe = 0;
    io::PortIO& port = io::port();
    if (port.isOpen()) {
        const int base = g().Port_LPT;
        port.out(base, 0);
        port.out(base + 2, controleMoteursOff());
    }
    if (io::board().isOpen()) {
        auto& b = state().Buffer_USB;
        b[0] = 0;
        b[1] = 17;
        b[2] = 0;
        b[3] = 0;
        ecritRapport();
    }
    display().outputBits = 0;
}

} // namespace vx::drive

#include "drivestate.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/pintables.h"
#include "drive/driveevents.h"
#include "drive/reglage.h"
#include "platform/hidboard.h"
#include "platform/lastgasp.h"
#include "platform/machineio.h"
#include "platform/parport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <cmath>
#include <atomic>
#include <set>

namespace vx::drive {

Reglage_Decoupe& reglage() {
    static Reglage_Decoupe r;
    return r;
}

DriveInputs& inputs() {
    static DriveInputs i;
    return i;
}

DriveDisplay& display() {
    static DriveDisplay d;
    return d;
}

DriveState& state() {
    static DriveState s;
    // The configuration display refills the board's pin tables while the
    // board is in use: the step byte of the report goes with them.
    static const bool accroche = (setApresTablesUSB(&effaceRapportPas), true);
    (void)accroche;
    return s;
}

void effaceRapportPas() {
    std::lock_guard lock(outputLock());
    state().Buffer_USB[3] = 0;
}

DriveHooks& hooks() {
    static DriveHooks h;
    return h;
}

std::recursive_mutex& outputLock() {
    static std::recursive_mutex m;
    return m;
}

std::uint8_t controleMoteursOff() {
    int v = 11;
    v |= 1 << bitEquiv(config().Pin_Moteur);
    v &= ~(1 << bitEquiv(config().Pin_Chauffe));
    return std::uint8_t(v);
}

void prepareLastGasp() {
    std::uint8_t report[kLongueurRapportUSB] = {0, 17, 0, 0};
    safety::setLastGaspValues(0, controleMoteursOff(), report, sizeof report);
}

void preparePort() {
    prepareLastGasp();
    if (auto* p = dynamic_cast<io::ParallelPort*>(&io::port())) {
        const int base = g().Port_LPT;
        if (!p->isOpen() || p->base() != base) p->open(base);
    }
}

void prepareBoard() {
    prepareLastGasp();
    if (g().Mode_USB == 0) return;
    if (auto* b = dynamic_cast<io::HidBoard*>(&io::board())) {
        if (!b->isOpen()) b->open();
    }
}

namespace {
std::mutex g_failMutex;
std::set<QString> g_reported;
std::atomic<std::uint64_t> g_failures{0};
}

OpenWindows openWindows() {
    OpenWindows o;
    o.bloc = g().Bloc_Ouvert.load();
    o.wizard = g().CDS_Actif.load();
    o.config = inputs().configVisible.load();
    o.script = inputs().scriptVisible.load();
    return o;
}

std::uint64_t failuresSeen() { return g_failures.load(); }

namespace {
// With a grbl controller the parallel port is not the machine's output: a
// port that is not there is no failure then (a failed write on a port that
// is open still is).
bool portHorsUsage(const QString& text) {
    if (config().Carte.trimmed().compare(QLatin1String("GRBL"), Qt::CaseInsensitive) != 0) return false;
    if (io::port().isOpen()) return false;
    const io::OutputFault::Kind k = io::port().lastFault().kind;
    const bool absent = k == io::OutputFault::Kind::NoInterface || k == io::OutputFault::Kind::Open ||
                        k == io::OutputFault::Kind::Claim || k == io::OutputFault::Kind::None ||
                        k == io::OutputFault::Kind::Absent;
    return absent && text == portFailureText();
}
} // namespace

void reportFailure(const QString& text) {
    if (portHorsUsage(text)) return;
    g_failures.fetch_add(1);
    // A signal or a crash has made the machine safe and cut its outputs: the
    // writes refused since then are no failure to show.
    if (safety::lastGaspWritten()) return;
    {
        std::lock_guard lock(g_failMutex);
        if (!g_reported.insert(text).second) return;
    }
    events().message(text, MessageKind::Warning);
}

void forgetFailures() {
    std::lock_guard lock(g_failMutex);
    g_reported.clear();
}

namespace {

// The text of a device failure in the user's language: the key's text of
// the section "Machine", with the device and the system's reason put in;
// the backend's own text where the language file has none.
QString texteMachine(const char* cle, const QString& a, const QString& b, const QString& repli) {
    QString t = Lit_Chaine_Langue(QStringLiteral("Machine"), QString::fromLatin1(cle));
    // A key missing from the language file reads as its default "0".
    if (t.isEmpty() || t == QLatin1String("0")) return repli;
    if (t.contains(QLatin1String("%2"))) return t.arg(a, b);
    if (t.contains(QLatin1String("%1"))) return t.arg(a);
    return t;
}

} // namespace

QString portFailureText() {
    const io::OutputFault f = io::port().lastFault();
    const QString e = io::port().lastError();
    switch (f.kind) {
    case io::OutputFault::Kind::NoInterface: return texteMachine("PortAucun", f.reason, QString(), e);
    case io::OutputFault::Kind::Open: return texteMachine("PortOuverture", f.device, f.reason, e);
    case io::OutputFault::Kind::Claim: return texteMachine("PortReserve", f.device, f.reason, e);
    case io::OutputFault::Kind::Write: return texteMachine("PortEcriture", f.device, f.reason, e);
    case io::OutputFault::Kind::Read: return texteMachine("PortLecture", f.device, f.reason, e);
    default: break;
    }
    if (!e.isEmpty()) return e;
    return Texte_Langue(QStringLiteral("Machine"), QStringLiteral("PortFerme"), QStringLiteral("Port parallèle %1 : le port n'est pas ouvert"), {QString::number(g().Port_LPT)});
}

QString boardFailureText() {
    const io::OutputFault f = io::board().lastFault();
    const QString e = io::board().lastError();
    switch (f.kind) {
    case io::OutputFault::Kind::Absent: return texteMachine("CarteAbsente", QString(), QString(), e);
    case io::OutputFault::Kind::Open:
        return texteMachine("CarteOuverture", f.device,
                            f.reason.isEmpty() ? QStringLiteral("?") : f.reason, e);
    default: break;
    }
    if (!e.isEmpty()) return e;
    return Texte_Langue(QStringLiteral("Machine"), QStringLiteral("CarteMuette"), QStringLiteral("Carte USB : la carte ne répond pas"));
}

void toUi(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

std::int64_t ceilSteps(double steps) {
    if (!std::isfinite(steps)) return 0;
    return static_cast<std::int64_t>(std::ceil(steps - 1e-9));
}

} // namespace vx::drive

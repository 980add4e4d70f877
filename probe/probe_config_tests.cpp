// probe: the machine tests of the configuration form on the recording fake
// with a fake clock.
//
// port-test CONFIGDIR [--lpt2] [--closed] [--fail-after N] [--stuck V]
//     the port test ("&tester"); --closed: the port cannot be opened;
//     --fail-after N: writes fail after N; --stuck V: the data register
//     always reads back V. Prints each write as run-lines does, then
//     Text10=, Text10_color=R;G;B, read= (the last value read back, -1 for
//     none), data=, control= (final registers) and writes=.
//
// config-test CONFIGDIR TEST [ARG] [OPTIONS] runs one test of the form:
//     jog CODE          the jog button CODE (0 to 7)
//     calibration       the heat calibration (--percent P sets HScroll2 first)
//     timer             the external-timer test (--status V: the status register)
// OPTIONS: --close-at MS closes the form (its closing sequence) when the fake
// clock reaches MS; without it a calibration or a timer test is ended by
// STOP at 2000 ms. --board (the USB board), --heat-on (the form's heat
// button pressed), --guillotine, --sync, --distance D (both jog distances).
// Prints the writes as above, then closed_at=, ended_at= (fake ms; the time
// the test's loop returned), heat_after_close=, status_reads_after_close=,
// PB_Chauffe=, Main_PB_Chauffe=, Text11=, Label42=, Text27(0)= ..
// Text27(3)=, data=, control=, board=, Flag_Stop=, saved= and the messages.
#include "probe.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "drive/compteurs.h"
#include "drive/drivestate.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "ui/config/config_form.h"
#include "ui/main/main_controller.h"
#include "ui/common/driveevents_ui.h"

#include <functional>
#include <optional>

namespace {

using vx::probe::print;
using vx::probe::rapport;
using vx::probe::temps;
using Reg = vx::io::RecordingMachine::Reg;

// A fake clock that runs a hook once, the first time it is read at or past
// a given time.
class HorlogeHook : public vx::io::FakeClock {
public:
    std::int64_t nowNs() override {
        const std::int64_t t = FakeClock::nowNs();
        if (hook && t >= a) {
            auto h = std::move(hook);
            hook = nullptr;
            h();
        }
        return t;
    }
    std::int64_t a = 0;
    std::function<void()> hook;
};

// The fake port seen through the status reads it answers and a data
// register that may read back a fixed value.
class Port : public vx::io::PortIO {
public:
    explicit Port(vx::io::RecordingMachine& m) : m_(m) {}
    bool out(int address, std::uint8_t value) override {
        // Writes fail once `echecApres` of them went through (counted from the test's start).
        if (echecApres && ecrits >= *echecApres) return false;
        ++ecrits;
        return m_.out(address, value);
    }
    std::optional<std::uint8_t> in(int address) override {
        const int offset = address - m_.baseAddress;
        if (offset == 1) {
            ++lecturesStatus;
            if (status) return m_.isOpen() ? std::optional<std::uint8_t>(*status) : std::nullopt;
        }
        if (offset == 0 && bloque && m_.isOpen()) return std::uint8_t(*bloque);
        return m_.in(address);
    }
    bool isOpen() const override { return m_.isOpen(); }
    std::optional<int> bloque;
    std::optional<int> status;
    std::optional<int> echecApres;
    int ecrits = 0;
    long lecturesStatus = 0;

private:
    vx::io::RecordingMachine& m_;
};

// The session: the configuration as start-up loads it, the form shown over
// its model, the fake machine and clock.
class Session {
public:
    Session(const QString& dir, bool board, QTextStream& out) : out_(out), port_(machine_) {
        vx::probe::dossierProgramme(dir);
        vx::io::setClock(&clock_);
        vx::io::setPort(&port_);
        vx::io::setBoard(&machine_);
        machine_.boardOpen = board;
        machine_.keepRepeats = false;
        vx::drive::installeEtatSur();
        vx::mainwin::install();
        vx::frmconfig::install();
        vx::bindDriveInputs();
        vx::probe::chargeConfigurationDemarrage();
        machine_.baseAddress = vx::g().Port_LPT;
        if (board) vx::probe::brancheCarteUsb();
        vx::jauge().reinitialise();
        vx::jauge().Form_Load();
        vx::drive::installeJauge();
        vx::drive::hooks().countStep = [](const QString& labels) { vx::jauge().Maj_Compteurs(labels); };
        vx::drive::mouvementsEnLigne(true);
        ctl().show();
        if (board) vx::drive::state().Buffer_USB[2] = 32;
        machine_.writes.clear();
    }
    ~Session() {
        vx::drive::hooks().countStep = nullptr;
        vx::drive::mouvementsEnLigne(false);
        vx::safety::setSafeStateRoutine(nullptr);
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
        vx::io::setClock(nullptr);
    }
    vx::frmconfig::ConfigController& ctl() { return *vx::frmconfig::controller(); }
    vx::FormModel& f() { return ctl().model(); }

    void imprimeEcritures(std::size_t depuis = 0) {
        for (std::size_t i = depuis; i < machine_.writes.size(); ++i) {
            const auto& w = machine_.writes[i];
            out_ << "t=" << temps(w.tNs) << ";reg=";
            switch (w.reg) {
            case Reg::Data: out_ << "data;value=" << w.value; break;
            case Reg::Status: out_ << "status;value=" << w.value; break;
            case Reg::Control: out_ << "control;value=" << w.value; break;
            case Reg::Board: out_ << "board;value=" << rapport(w.report); break;
            }
            out_ << '\n';
        }
    }

    QTextStream& out_;
    HorlogeHook clock_;
    vx::io::RecordingMachine machine_{&clock_};
    Port port_;
};

std::optional<int> entier(const QString& t) {
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

int portTest(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    bool lpt2 = false, ferme = false;
    std::optional<int> apres, bloque;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--lpt2")) lpt2 = true;
        else if (a == QLatin1String("--closed")) ferme = true;
        else if ((a == QLatin1String("--fail-after") || a == QLatin1String("--stuck")) && i + 1 < args.size()) {
            const auto v = entier(args[++i]);
            if (!v) return 2;
            (a == QLatin1String("--stuck") ? bloque : apres) = *v;
        } else {
            return 2;
        }
    }
    Session s(args[0], false, out);
    if (lpt2) s.ctl().clique(QStringLiteral("Option2"));
    s.machine_.baseAddress = vx::g().Port_LPT;
    s.machine_.keepRepeats = true;
    s.machine_.writes.clear();
    if (ferme) s.machine_.portOpen = false;
    s.port_.ecrits = 0;
    s.port_.echecApres = apres;
    s.port_.bloque = bloque;
    s.ctl().clique(QStringLiteral("Command3(2)"));
    s.imprimeEcritures();
    vx::FormModel& f = s.f();
    print(out, QStringLiteral("Text10"), f[QStringLiteral("Text10")].text());
    const qint64 c = f[QStringLiteral("Text10")].extra(QStringLiteral("BackColor")).toLongLong();
    print(out, QStringLiteral("Text10_color"),
          QStringLiteral("%1;%2;%3").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
    print(out, QStringLiteral("read"), QString::number(s.ctl().dernierLu()));
    print(out, QStringLiteral("data"), QString::number(s.machine_.reg(0)));
    print(out, QStringLiteral("control"), QString::number(s.machine_.reg(2)));
    print(out, QStringLiteral("writes"), QString::number(s.machine_.writes.size()));
    return 0;
}

int configTest(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    const QString test = args[1];
    int i = 2;
    std::optional<int> code;
    if (test == QLatin1String("jog")) {
        if (args.size() < 3) return 2;
        code = entier(args[2]);
        if (!code || *code < 0 || *code > 7) return 2;
        i = 3;
    } else if (test != QLatin1String("calibration") && test != QLatin1String("timer")) {
        return 2;
    }
    std::optional<std::int64_t> fermeA;
    std::optional<int> pourcent, status;
    std::optional<QString> distance;
    bool board = false, chaud = false, guillotine = false, sync = false;
    for (; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool valeur = i + 1 < args.size();
        if (a == QLatin1String("--board")) board = true;
        else if (a == QLatin1String("--heat-on")) chaud = true;
        else if (a == QLatin1String("--guillotine")) guillotine = true;
        else if (a == QLatin1String("--sync")) sync = true;
        else if (a == QLatin1String("--distance") && valeur) distance = args[++i];
        else if ((a == QLatin1String("--close-at") || a == QLatin1String("--percent") || a == QLatin1String("--status")) &&
                 valeur) {
            const auto v = entier(args[++i]);
            if (!v) return 2;
            if (a == QLatin1String("--close-at")) fermeA = std::int64_t(*v);
            else if (a == QLatin1String("--percent")) pourcent = *v;
            else status = *v;
        } else {
            return 2;
        }
    }

    Session s(args[0], board, out);
    vx::FormModel& f = s.f();
    vx::frmconfig::ConfigController& k = s.ctl();
    s.port_.status = status;
    if (distance) {
        f[QStringLiteral("Text12")].setText(*distance);
        f[QStringLiteral("Text9")].setText(*distance);
    }
    if (sync) f[QStringLiteral("Check10")].setValue(1);
    if (guillotine) f[QStringLiteral("Check11")].setValue(1);
    if (pourcent) f[QStringLiteral("HScroll2")].setValue(*pourcent);
    if (chaud) f[QStringLiteral("PB_Chauffe")].setValue(1);
    s.machine_.writes.clear();

    // The close (or STOP) at its time, from inside the running loop.
    std::optional<std::int64_t> fermeLe;
    std::size_t ecrituresAvant = 0;
    long lecturesAvant = 0;
    const bool boucleSansFin = test != QLatin1String("jog");
    if (fermeA) {
        s.clock_.a = *fermeA * 1000000;
        s.clock_.hook = [&] {
            fermeLe = s.clock_.peekNs();
            k.arreteTests();
            ecrituresAvant = s.machine_.writes.size();
            lecturesAvant = s.port_.lecturesStatus;
        };
    } else if (boucleSansFin) {
        s.clock_.a = 2000 * 1000000LL;
        s.clock_.hook = [&k] { k.Command2_Click(); };
    }

    if (test == QLatin1String("jog")) k.Command1_Click(*code);
    else if (test == QLatin1String("calibration")) k.Command4_Click(0);
    else k.Command4_Click(2);
    const std::int64_t finBoucle = s.clock_.peekNs();
    // The rest of the closing, once the loop has returned.
    if (fermeLe) {
        k.Form_Unload();
    } else if (fermeA) {
        // The test ended before the time of the close: close then.
        s.clock_.advanceNs(std::max<std::int64_t>(0, *fermeA * 1000000 - s.clock_.peekNs()));
        fermeLe = s.clock_.peekNs();
        ecrituresAvant = s.machine_.writes.size();
        lecturesAvant = s.port_.lecturesStatus;
        k.Form_Unload();
    }
    s.imprimeEcritures();

    bool chaudApres = false;
    if (fermeLe) {
        const int bit = 1 << vx::io::bitEquiv(vx::config().Pin_Chauffe);
        for (std::size_t w = ecrituresAvant; w < s.machine_.writes.size(); ++w) {
            const auto& e = s.machine_.writes[w];
            if (e.reg == Reg::Control && (e.value & bit)) chaudApres = true;
            if (e.reg == Reg::Board && e.report.size() > 2 && (e.report[2] & vx::drive::kChauffeUSB)) chaudApres = true;
        }
    }
    print(out, QStringLiteral("closed_at"), fermeLe ? temps(*fermeLe) : QString());
    print(out, QStringLiteral("ended_at"), temps(finBoucle));
    print(out, QStringLiteral("heat_after_close"), chaudApres ? QStringLiteral("1") : QStringLiteral("0"));
    print(out, QStringLiteral("status_reads_after_close"),
          QString::number(fermeLe ? s.port_.lecturesStatus - lecturesAvant : 0));
    print(out, QStringLiteral("PB_Chauffe"), QString::number(f[QStringLiteral("PB_Chauffe")].value()));
    print(out, QStringLiteral("Main_PB_Chauffe"),
          QString::number(vx::form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].value()));
    print(out, QStringLiteral("Text5"), f[QStringLiteral("Text5")].text());
    print(out, QStringLiteral("Indice"), f[QStringLiteral("Indice")].text());
    print(out, QStringLiteral("Text11"), f[QStringLiteral("Text11")].text());
    print(out, QStringLiteral("Label42"), f[QStringLiteral("Label42")].caption());
    print(out, QStringLiteral("Label42_visible"), f[QStringLiteral("Label42")].visible() ? QStringLiteral("1") : QStringLiteral("0"));
    for (int n = 0; n < 4; ++n) print(out, QStringLiteral("Text27(%1)").arg(n), vx::jauge().texte(n));
    print(out, QStringLiteral("data"), QString::number(s.machine_.reg(0)));
    print(out, QStringLiteral("control"), QString::number(s.machine_.reg(2)));
    print(out, QStringLiteral("board"), rapport(vx::drive::state().Buffer_USB));
    print(out, QStringLiteral("Flag_Stop"), QString::number(vx::g().Flag_Stop.load()));
    print(out, QStringLiteral("saved"), QString::number(k.sauvegardes()));
    return 0;
}

VX_PROBE_COMMAND("port-test", "CONFIGDIR [--lpt2] [--closed] [--fail-after N] [--stuck V]", portTest);
VX_PROBE_COMMAND("config-test",
                 "CONFIGDIR jog CODE | calibration | timer [--close-at MS] [--board] [--heat-on] [--guillotine] [--sync] "
                 "[--distance D] [--percent P] [--status V]",
                 configTest);

} // namespace

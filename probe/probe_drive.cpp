// probe: the step output on the recording fake with a fake clock.
//
// run-lines CONFIGDIR RUNFILE [--board] [--simulate] [--feed V] [--heat PERCENT]
//           [--real-clock] [--last-gasp FILE]
// loads the settings of CONFIGDIR as start-up does, checks the whole run file
// (a malformed line is printed as error=line N: TEXT and nothing is sent),
// sends every line (count-direction;step*heat:labels !comment) through Envoi_Pas and
// prints each write as t=<ms>;reg=data|control|board;value=<v> (a board
// report as its bytes 0 to 3, "0/17/32/160"), then the final output state.
//
// --real-clock: the steps run at their real rate, so that a run lasts as long
// as on the machine (t= counts from the start of the run). The fake then
// records a control write only when it changes the register and a report
// only when it differs from the last one (the loops write on every pass),
// and each report takes 1 ms, as on the board's USB link.
// --last-gasp FILE: the "machine" is FILE, opened for appending: every write
// that reaches the fake (data, control, board) and every write of the last
// gasp appends one line reg=data|control|board;value=<v>. The last gasp
// writes to the port, and with --board to the board as well.
//
// The signal handlers are those of the program: SIGINT, SIGTERM, SIGHUP and
// SIGQUIT make the outputs safe at once and end the run with exit code 4;
// a crash signal makes them safe and ends the probe by that signal.
#include "probe.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "drive/drivestate.h"
#include "drive/motion.h"
#include "core/pintables.h"
#include "drive/reglage.h"
#include "drive/runline.h"
#include "drive/stepoutput.h"
#include "platform/lastgasp.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QFile>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

using vx::probe::print;
using vx::probe::rapport;
using vx::probe::temps;

QString rapport(const std::uint8_t* b) { return rapport(std::vector<std::uint8_t>(b, b + 4)); }

int runLines(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    bool board = false, simulate = false, realClock = false;
    std::optional<int> feed, heat;
    QString lastGaspFile;
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--board")) board = true;
        else if (a == QLatin1String("--simulate")) simulate = true;
        else if (a == QLatin1String("--real-clock")) realClock = true;
        else if (a == QLatin1String("--last-gasp") && i + 1 < args.size()) lastGaspFile = args[++i];
        else if ((a == QLatin1String("--feed") || a == QLatin1String("--heat")) && i + 1 < args.size()) {
            const int v = int(vx::num::roundHalfEvenInt(vx::num::leading(args[++i])));
            (a == QLatin1String("--feed") ? feed : heat) = v;
        } else {
            return 2;
        }
    }

    // The configuration as start-up loads it.
    vx::probe::dossierProgramme(args[0]);
    vx::Globals& G = vx::g();
    try {
        const auto refus = vx::probe::chargeConfigurationDemarrage();
        for (const vx::Valeur_Refusee& v : refus) print(out, QStringLiteral("error"), vx::probe::refusText(v));
        if (!refus.empty()) return 1;
    } catch (const vx::VxError& e) {
        print(out, QStringLiteral("error"), QString::number(e.number()) + u' ' + e.text());
        return 1;
    }
    const auto lines = vx::textfile::readLines(args[1]);
    if (!lines) {
        print(out, QStringLiteral("error"), QStringLiteral("53 File not found: ") + args[1]);
        return 1;
    }

    vx::io::FakeClock fakeClock;
    vx::io::SteadyClock steadyClock;
    vx::io::Clock& clock = realClock ? static_cast<vx::io::Clock&>(steadyClock) : fakeClock;
    vx::io::RecordingMachine machine(&clock);
    machine.baseAddress = G.Port_LPT;
    if (realClock) {
        machine.keepRepeats = false;
        machine.reportNs = 1000000;
    }
    vx::io::setClock(&clock);
    vx::io::setPort(&machine);
    vx::io::setBoard(&machine);

    // The program's end on a signal: the last gasp at once, then the safe state.
    vx::safety::installSignalHandlers();
    vx::drive::installeEtatSur();
    vx::drive::prepareLastGasp();
    int gaspFd = -1;
    if (!lastGaspFile.isEmpty()) {
        gaspFd = ::open(QFile::encodeName(lastGaspFile).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (gaspFd < 0) {
            print(out, QStringLiteral("error"), QStringLiteral("75 Path/File access error: ") + lastGaspFile);
            vx::safety::setSafeStateRoutine(nullptr);
            vx::io::setPort(nullptr);
            vx::io::setBoard(nullptr);
            vx::io::setClock(nullptr);
            return 1;
        }
        machine.lineFd = gaspFd;
        vx::safety::setLastGaspPort(gaspFd, vx::safety::Sink::Text);
        if (board) vx::safety::setLastGaspBoard(gaspFd, vx::safety::Sink::Text);
    }
    const std::int64_t t0 = realClock ? clock.nowNs() : 0;
    if (board) {
        vx::probe::brancheCarteUsb();
        // Moves run with the motors on: the board's heat and motor byte
        // starts at 32, as the port's control register starts with its
        // motor-enable bit clear.
        vx::drive::state().Buffer_USB[2] = 32;
    }
    auto& r = vx::drive::reglage();
    if (feed) r.HScroll1 = *feed;
    if (heat) {
        r.Indice = *heat;
        r.PB_Chauffe = 1;
    }
    r.Debut_Periode_Chauffe = 0;
    std::int64_t steps = 0;
    vx::drive::hooks().countStep = [&steps](const QString&) { ++steps; };
    G.Flag_Stop = 0;
    const int mode = simulate ? 1 : 0;

    // The whole file is checked before anything moves: a malformed line (one
    // that does not read, or a count that no move of this machine can hold)
    // is named and nothing is sent.
    const vx::drive::LignesBloc runs = vx::drive::lireLignesBloc(*lines);
    for (const auto& [numero, texte] : runs.malformed)
        print(out, QStringLiteral("error"), QStringLiteral("line %1: %2").arg(numero).arg(texte));
    int rc = runs.malformed.empty() ? 0 : 1;
    std::size_t printed = 0;
    for (const vx::drive::Ligne_Bloc_Pas& l : rc == 0 ? runs.runs : std::vector<vx::drive::Ligne_Bloc_Pas>{}) {
        vx::drive::Envoi_Pas(l.count, l.direction, l.step, mode, l.heat, l.labels);
        vx::probe::printWrites(out, machine, printed, t0);
        printed = machine.writes.size();
        if (G.Flag_Stop.load() == 1) break;
    }

    // After a last gasp the machine holds what it wrote (the fake refused
    // every write since).
    const bool gasped = vx::safety::lastGaspWritten();
    const vx::safety::LastGaspValues gasp = vx::safety::lastGaspValues();
    print(out, QStringLiteral("data"), QString::number(gasped ? gasp.data : machine.reg(0)));
    print(out, QStringLiteral("control"), QString::number(gasped ? gasp.control : machine.reg(2)));
    print(out, QStringLiteral("board"), gasped && board ? rapport(gasp.report) : rapport(vx::drive::state().Buffer_USB));
    print(out, QStringLiteral("writes"), QString::number(machine.writes.size()));
    print(out, QStringLiteral("steps"), QString::number(steps));
    print(out, QStringLiteral("time"), temps(realClock ? clock.nowNs() - t0 : fakeClock.peekNs()));
    print(out, QStringLiteral("Flag_Stop"), QString::number(G.Flag_Stop.load()));
    if (vx::safety::signalReceived()) rc = vx::safety::kSignalExitCode;

    vx::drive::hooks().countStep = nullptr;
    vx::safety::setSafeStateRoutine(nullptr);
    if (gaspFd >= 0) {
        vx::safety::releaseLastGaspPort(gaspFd);
        vx::safety::releaseLastGaspBoard(gaspFd);
        ::close(gaspFd);
    }
    vx::io::setPort(nullptr);
    vx::io::setBoard(nullptr);
    vx::io::setClock(nullptr);
    return rc;
}

VX_PROBE_COMMAND("run-lines",
                 "CONFIGDIR RUNFILE [--board] [--simulate] [--feed V] [--heat PERCENT] [--real-clock] [--last-gasp FILE]",
                 runLines);

} // namespace

// probe: the manual moves, the keyboard jog and the positioning moves on the
// recording fake with a fake clock.
//
// jog CONFIGDIR MOVE [OPTIONS]     MOVE is one of
//     axis CODE D1 D2              Deplacement_Axe
//     slope CODE D1 D2 ANGLE       Deplacement_Pente
//     arrow I D1 D2                the panel's arrow I (D1, D2 the jog distance texts)
//     light I D1 D2 ANGLE          the panel's light I (ANGLE the slope text)
//     keys K1,K2,...               the keyboard button gets the focus, then each key number
//     origin                       the gauge's "Ret 0rigine"
// goto CONFIGDIR X1 X2 Y1 Y2 [OPTIONS]   Aller_Position as a motion
//
// OPTIONS: --sync ("Synchroniser"), --guillotine ("Guillotine", which checks
// "Synchroniser" too), --board (the USB board), --feed V, --heat PERCENT
// (heat asked for at that percentage), --gauge A;B;C;D (the counters' start
// texts), --stop-at N (STOP once N steps are counted), --real-port (the
// program's own parallel port of the settings, ppdev on /dev/parport0 for
// 888 or /dev/parport1 for 632, in place of the recording fake; what it says
// prints as message= lines).
//
// Prints every write as run-lines does, every Envoi_Pas call of the moves as
// send=COUNT;DIR;STEP;LABELS, every message box as message=N (a numbered
// message) or message=TEXT, mode=... after each key, then the counters
// X1= .. Y2=, heat=on|off and motors=on|off of the output in use, control=
// (the port's control register), board= (bytes 0 to 3 of the board's last
// report), Flag_Stop= as the last motion left it (before the safe state that
// ends every motion), and steps= (steps counted).
#include "probe.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "core/messages.h"
#include "app/clavierfenetres.h"
#include "drive/clavier.h"
#include "drive/compteurs.h"
#include "drive/course.h"
#include "drive/cutenvironment.h"
#include "drive/driveevents.h"
#include "drive/executeur.h"
#include "drive/stepfile.h"
#include "drive/drivestate.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/panneau.h"
#include "drive/positionnement.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/parport.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "platform/vxerror.h"
#include "ui/common/driveevents_ui.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <optional>

namespace {

using vx::probe::print;
using vx::probe::rapport;
using vx::probe::temps;
using Reg = vx::io::RecordingMachine::Reg;

// A number given on the command line: the comma notation, or a number with a point.
std::optional<double> nombre(const QString& t) {
    if (const auto v = vx::num::system(t)) return v;
    if (t.contains(u'.')) return vx::num::leading(t);
    return std::nullopt;
}

std::optional<int> entier(const QString& t) {
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

struct Options {
    bool sync = false;
    bool guillotine = false;
    bool board = false;
    std::optional<int> feed, heat;
    std::optional<QStringList> gauge;
    std::int64_t stopAt = -1;
    bool realPort = false;
};

// The options after the move's own arguments; false on an unknown one.
bool options(const QStringList& args, int from, Options& o) {
    for (int i = from; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--sync")) o.sync = true;
        else if (a == QLatin1String("--guillotine")) o.guillotine = true;
        else if (a == QLatin1String("--board")) o.board = true;
        else if (a == QLatin1String("--real-port")) o.realPort = true;
        else if ((a == QLatin1String("--feed") || a == QLatin1String("--heat")) && i + 1 < args.size()) {
            const int v = int(vx::num::roundHalfEvenInt(vx::num::leading(args[++i])));
            (a == QLatin1String("--feed") ? o.feed : o.heat) = v;
        } else if (a == QLatin1String("--gauge") && i + 1 < args.size()) {
            const QStringList t = args[++i].split(u';');
            if (t.size() != 4) return false;
            o.gauge = t;
        } else if (a == QLatin1String("--stop-at") && i + 1 < args.size()) {
            const auto n = entier(args[++i]);
            if (!n) return false;
            o.stopAt = *n;
        } else {
            return false;
        }
    }
    return true;
}

// Answers every box at once, printing it where it comes among the writes:
// Yes to a question ("RAZ ?"), OK to the rest.
class ProbeDialogs : public vx::ScriptedDialogs {
public:
    std::function<void(const QString&)> montre;
    int message(const QString& text, const QString& title, vx::Buttons buttons, vx::Icon icon) override {
        vx::ScriptedDialogs::message(text, title, buttons, icon);
        if (montre) montre(text);
        return buttons == vx::Buttons::YesNo || buttons == vx::Buttons::YesNoCancel ? vx::answer::Yes : vx::answer::Ok;
    }
};

// The session of one run: the configuration as start-up loads it, the fake
// machine and clock, the printing of writes, calls and messages.
class Session {
public:
    Session(const QString& configDir, const Options& o, QTextStream& out) : o_(o), out_(out) {
        vx::probe::dossierProgramme(configDir);
        vx::Globals& G = vx::g();
        vx::probe::chargeConfigurationDemarrage();
        machine_.baseAddress = G.Port_LPT;
        vx::io::setClock(&clock_);
        vx::io::setPort(&machine_);
        // The port as the program has it: opened by the first command that
        // needs it, from the address of the settings.
        if (o.realPort) vx::io::setPort(&portReel_);
        vx::io::setBoard(&machine_);
        if (o.board) {
            vx::probe::brancheCarteUsb();
            vx::drive::state().Buffer_USB[2] = 32;
        }
        auto& r = vx::drive::reglage();
        if (o.feed) r.HScroll1 = *o.feed;
        if (o.heat) {
            r.Indice = *o.heat;
            r.PB_Chauffe = 1;
            vx::form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].setValue(1);
        }
        r.Debut_Periode_Chauffe = 0;
        const bool sync = o.sync || o.guillotine;
        vx::form(QStringLiteral("Main"))[QStringLiteral("Check10")].setChecked(sync);
        vx::form(QStringLiteral("Main"))[QStringLiteral("Pente")].setText(vx::num::general(r.Pente.load()));
        r.Check10 = sync;
        r.Check11 = o.guillotine;

        previous_ = &vx::dialogs();
        dialogs_.montre = [this](const QString& text) {
            flush();
            // A numbered message shows as its number.
            const QString numero = text == vx::Texte_Message(vx::folder::program(), 38, vx::g().Langue)
                                       ? QStringLiteral("38")
                                       : QString(text).replace(u'\n', QStringLiteral("\\n"));
            print(out_, QStringLiteral("message"), numero);
        };
        vx::setDialogs(&dialogs_);

        vx::jauge().reinitialise();
        vx::jauge().Form_Load();
        // The safe state that ends every motion; the stop flag is noted as
        // the motion left it.
        vx::safety::setSafeStateRoutine([this] {
            flagAvantSur_ = vx::g().Flag_Stop.load();
            ++surs_;
            vx::drive::etatSur();
        });
        vx::drive::installeJauge();
        vx::drive::mouvementsEnLigne(true);
        vx::drive::hooks().countStep = [this](const QString& labels) {
            vx::jauge().Maj_Compteurs(labels);
            if (++steps_ == o_.stopAt) vx::drive::Stop_Mouvement();
        };
        vx::drive::mouvementHooks().envoi = [this](double count, std::uint8_t dir, std::uint8_t step,
                                                   const QString& labels) {
            flush();
            out_ << "send=" << vx::num::general(count) << ';' << dir << ';' << step << ';' << labels << '\n';
        };
        if (o.gauge)
            for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, (*o.gauge)[i]);
        flush();
    }

    ~Session() {
        vx::drive::mouvementHooks().envoi = nullptr;
        vx::drive::hooks().countStep = nullptr;
        vx::jauge().hooks = {};
        vx::drive::mouvementsEnLigne(false);
        vx::safety::setSafeStateRoutine(nullptr);
        vx::setDialogs(previous_ == &dialogs_ ? nullptr : previous_);
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
        vx::io::setClock(nullptr);
    }

    // Runs a command (a motion, a key), then notes the stop flag as it left
    // it: before the safe state when a motion ran.
    void run(const std::function<void()>& command) {
        const int avant = surs_;
        command();
        flagFin_ = surs_ != avant ? flagAvantSur_ : vx::g().Flag_Stop.load();
        flush();
    }
    void motion(const std::function<void()>& body) {
        run([&body] { vx::drive::lanceMouvement(body); });
    }

    // The writes not printed yet.
    void flush() {
        for (; printed_ < machine_.writes.size(); ++printed_) {
            const auto& w = machine_.writes[printed_];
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

    void fin(const std::function<void()>& avantSteps = {}) {
        flush();
        const char* noms[4] = {"X1", "X2", "Y1", "Y2"};
        for (int i = 0; i < 4; ++i) print(out_, QString::fromLatin1(noms[i]), vx::jauge().texte(i));
        bool chaud, moteurs;
        if (o_.board) {
            const int b2 = vx::drive::state().Buffer_USB[2];
            chaud = (b2 & vx::drive::kChauffeUSB) != 0;
            moteurs = (b2 & vx::drive::kPinMoteurUSB) != 0;
        } else {
            const int c = machine_.reg(2);
            chaud = (c >> vx::io::bitEquiv(vx::config().Pin_Chauffe)) & 1;
            moteurs = !((c >> vx::io::bitEquiv(vx::config().Pin_Moteur)) & 1);
        }
        print(out_, QStringLiteral("heat"), chaud ? QStringLiteral("on") : QStringLiteral("off"));
        print(out_, QStringLiteral("motors"), moteurs ? QStringLiteral("on") : QStringLiteral("off"));
        print(out_, QStringLiteral("control"), QString::number(machine_.reg(2)));
        print(out_, QStringLiteral("board"), rapport(vx::drive::state().Buffer_USB));
        print(out_, QStringLiteral("Flag_Stop"), QString::number(flagFin_ < 0 ? vx::g().Flag_Stop.load() : flagFin_));
        if (avantSteps) avantSteps();
        print(out_, QStringLiteral("steps"), QString::number(steps_));
    }

    QTextStream& out() { return out_; }
    vx::io::RecordingMachine& machine() { return machine_; }
    std::int64_t nowNs() { return clock_.peekNs(); }

private:
    Options o_;
    QTextStream& out_;
    vx::io::FakeClock clock_;
    vx::io::RecordingMachine machine_{&clock_};
    vx::io::ParallelPort portReel_;
    ProbeDialogs dialogs_;
    vx::Dialogs* previous_ = nullptr;
    std::size_t printed_ = 0;
    std::int64_t steps_ = 0;
    int flagFin_ = -1;
    int flagAvantSur_ = 1;
    int surs_ = 0;
};

// The travel check's verdict of the last motion, and the gauge in mm and in
// whole steps.
void printTravel(QTextStream& out) {
    print(out, QStringLiteral("travel"), vx::drive::texteVerdict(vx::drive::verdictCourse()));
}

int erreur(QTextStream& out, const QString& text) {
    print(out, QStringLiteral("error"), text);
    return 1;
}

vx::drive::ReglageJog reglageJog(const QString& d1, const QString& d2, const Options& o) {
    vx::drive::ReglageJog r;
    r.Text12 = d1;
    r.Text13 = d2;
    r.Pente = vx::drive::reglage().Pente.load();
    r.Check10 = o.sync || o.guillotine;
    r.Check11 = o.guillotine;
    return r;
}

int jog(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    const QString move = args[1];
    int n = 0;  // arguments of the move
    if (move == QLatin1String("axis") || move == QLatin1String("arrow")) n = 3;
    else if (move == QLatin1String("slope") || move == QLatin1String("light")) n = 4;
    else if (move == QLatin1String("keys")) n = 1;
    else if (move == QLatin1String("origin")) n = 0;
    else return 2;
    if (args.size() < 2 + n) return 2;
    Options o;
    if (!options(args, 2 + n, o)) return 2;
    const QStringList a = args.mid(2, n);

    std::optional<Session> s;
    try {
        s.emplace(args[0], o, out);
    } catch (const vx::VxError& e) {
        return erreur(out, QString::number(e.number()) + u' ' + e.text());
    }
    auto& g = vx::g();
    if (move == QLatin1String("axis") || move == QLatin1String("slope")) {
        const auto code = entier(a[0]);
        const auto d1 = nombre(a[1]);
        const auto d2 = nombre(a[2]);
        const auto angle = n == 4 ? nombre(a[3]) : std::optional<double>(0);
        if (!code || !d1 || !d2 || !angle) return erreur(out, QStringLiteral("bad move arguments: ") + a.join(u' '));
        const int sync = (o.sync || o.guillotine) ? 1 : 0;
        s->motion([&] {
            g.Flag_Stop = 0;
            if (n == 3) vx::drive::Deplacement_Axe(*code, *d1, *d2, sync);
            else vx::drive::Deplacement_Pente(*code, *angle, *d1, *d2, sync);
        });
    } else if (move == QLatin1String("arrow") || move == QLatin1String("light")) {
        const auto index = entier(a[0]);
        if (!index) return erreur(out, QStringLiteral("bad move arguments: ") + a.join(u' '));
        vx::drive::ReglageJog r = reglageJog(a[1], a[2], o);
        if (n == 4) {
            const auto angle = nombre(a[3]);
            if (!angle) return erreur(out, QStringLiteral("bad slope: ") + a[3]);
            r.Pente = *angle;
            g.Flag_Stop = 0;
            s->motion([i = *index, r] { vx::drive::Mouvement_Lumiere(i, r); });
        } else {
            g.Flag_Stop = 0;
            s->motion([i = *index, r] { vx::drive::Mouvement_Fleche(i, r); });
        }
    } else if (move == QLatin1String("keys")) {
        std::vector<int> keys;
        for (const QString& k : a[0].split(u',', Qt::SkipEmptyParts)) {
            const auto v = entier(k);
            if (!v) return erreur(out, QStringLiteral("bad key: ") + k);
            keys.push_back(*v);
        }
        auto& clavier = vx::drive::pilotageClavier();
        clavier.setMode({});
        s->run([&clavier] { clavier.focusIn(vx::vuesClavier()); });
        for (int k : keys) {
            s->run([&clavier, k] { clavier.Deplacement_Clavier(k, vx::vuesClavier()); });
            print(out, QStringLiteral("mode"), clavier.mode().texte());
        }
    } else {
        s->run([] { vx::drive::Command2_Click_Jauge(); });
    }
    s->fin();
    printTravel(out);
    return 0;
}

int aller(const QStringList& args, QTextStream& out) {
    if (args.size() < 5) return 2;
    double cibles[4];
    for (int i = 0; i < 4; ++i) {
        const auto v = nombre(args[1 + i]);
        if (!v) return erreur(out, QStringLiteral("bad position: ") + args[1 + i]);
        cibles[i] = *v;
    }
    Options o;
    if (!options(args, 5, o)) return 2;
    std::optional<Session> s;
    try {
        s.emplace(args[0], o, out);
    } catch (const vx::VxError& e) {
        return erreur(out, QString::number(e.number()) + u' ' + e.text());
    }
    s->motion([&cibles] {
        vx::g().Flag_Stop = 0;
        vx::drive::Aller_Position(cibles[0], cibles[1], cibles[2], cibles[3]);
    });
    s->fin();
    printTravel(out);
    return 0;
}


// The reports of run-cut: the windows' side, with the status line and the
// progress kept; while the pre-heat runs the fake keeps only the writes that
// change a register, so that seconds of heat modulation print as their edges.
class RapportsSonde : public vx::DriveEventsUi {
public:
    explicit RapportsSonde(Session& s) : s_(s) {}
    void statusShown(const QString& text) override {
        s_.flush();
        s_.machine().keepRepeats = text != QStringLiteral("Préchauffe...");
        kept.statusShown(text);
    }
    void progressRange(std::int64_t max) override { kept.progressRange(max); }
    void progressShown(std::int64_t value) override { kept.progressShown(value); }
    void progressPhase(const QString& text) override { kept.progressPhase(text); }
    // The block form's Tag and heat controls are kept, not shown.
    void blockTagShown(const QString& tag) override { dernierTag = tag; }
    void blockHeatSliderShown(int) override {}
    void blockHeatButtonShown(int) override {}
    vx::drive::RecordingDriveEvents kept;
    std::optional<QString> dernierTag;   // the last Tag a run set

private:
    Session& s_;
};

// run-cut CONFIGDIR JOBFILE [--free] [--simulate] [--preheat S] [jog's options]
// builds the cut of JOBFILE (build-cut's job file) in CONFIGDIR and runs it on
// the recording fake: an assisted cut (free with --free), a simulation with
// --simulate, the status form's heat button on with --heat, the pre-heat
// seconds of --preheat (the block form's "5" otherwise); --repeat N runs the
// same job N times (all of them, whatever one of them gives). After each run:
// travel= (ok, or refused;axis=..;planned=..;limit=..), gauge=X1;X2;Y1;Y2 in
// mm, position_steps=X1;X2;Y1;Y2 in whole steps and time= (the run's
// seconds on the drive's clock, from the build to the last step).
int runCut(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    bool libre = false, simulation = false;
    int repeat = 1;
    QString prechauffe = QStringLiteral("5");
    QStringList reste = args.mid(0, 2);
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--free")) libre = true;
        else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size()) {
            const auto n = entier(args[++i]);
            if (!n || *n < 1) return 2;
            repeat = *n;
        }
        else if (args[i] == QLatin1String("--simulate")) simulation = true;
        else if (args[i] == QLatin1String("--preheat") && i + 1 < args.size()) prechauffe = args[++i];
        else reste << args[i];
    }
    Options o;
    if (!options(reste, 2, o)) return 2;
    const QString fichierJob = QFileInfo(args[1]).absoluteFilePath();
    if (!QFileInfo::exists(fichierJob)) return erreur(out, QStringLiteral("53 File not found: ") + args[1]);

    std::optional<Session> s;
    try {
        s.emplace(args[0], o, out);
    } catch (const vx::VxError& e) {
        return erreur(out, QString::number(e.number()) + u' ' + e.text());
    }
    // The machine as the program leaves it between motions: heat and motors
    // off on the port and on the board.
    {
        auto& machine = s->machine();
        machine.out(machine.baseAddress, 0);
        machine.out(machine.baseAddress + 2, vx::drive::controleMoteursOff());
        machine.writes.clear();
        auto& b = vx::drive::state().Buffer_USB;
        b[0] = 0;
        b[1] = 17;
        b[2] = 0;
        b[3] = 0;
    }
    vx::drive::CutJob job;
    if (const int rc = vx::probe::lisTravailDecoupe(fichierJob, job, out); rc != 0) return rc;
    auto& G = vx::g();
    const int mode = simulation ? 1 : 0;
    job.mode = mode;
    job.blocOuvert = true;
    job.dossier = QDir(args[0]).absolutePath();

    vx::drive::MemoryCutEnvironment env;
    RapportsSonde rapports(*s);
    const vx::drive::EventsInstalled installes(rapports);
    vx::probe::environnementTravail(job, env, libre, prechauffe, o.heat.has_value());

    G.Bloc_Ouvert = true;
    G.CDS_Actif = false;
    for (int run = 1; run <= repeat; ++run) {
        // Each run as the cut launcher starts it: the cut kind set again.
        env.etat = libre ? QStringLiteral("free") : QStringLiteral("assist");
        rapports.dernierTag.reset();
        G.Mode_Decoupe = mode;
        const std::int64_t t0 = s->nowNs();
        s->motion([&] { vx::drive::Decoupe(job, env); });
        const std::int64_t duree = s->nowNs() - t0;
        G.Mode_Decoupe = 0;
        if (repeat > 1 || run == 1) {
            s->flush();
            if (repeat > 1) print(out, QStringLiteral("repeat_run"), QString::number(run));
            printTravel(out);
            vx::probe::printJauge(out);
            print(out, QStringLiteral("time"), vx::num::fixed(double(duree) / 1e9, 3));
        }
    }
    G.Bloc_Ouvert = false;
    s->fin([&] {
        print(out, QStringLiteral("Tag"), rapports.dernierTag.value_or(env.tag()));
        print(out, QStringLiteral("status"), rapports.kept.lastStatus());
        print(out, QStringLiteral("progress_max"), QString::number(rapports.kept.progressMaximum()));
        const std::vector<std::int64_t> valeurs = rapports.kept.progressValues();
        print(out, QStringLiteral("progress"), QString::number(valeurs.empty() ? 0 : valeurs.back()));
        const bool present = QFileInfo::exists(vx::drive::cheminFichierRun(job.dossier));
        print(out, QStringLiteral("runfile"), present ? QStringLiteral("present") : QStringLiteral("absent"));
    });
    return 0;
}

VX_PROBE_COMMAND("jog",
                 "CONFIGDIR axis CODE D1 D2 | slope CODE D1 D2 ANGLE | arrow I D1 D2 | light I D1 D2 ANGLE | "
                 "keys K1,K2,... | origin [--sync] [--guillotine] [--board] [--feed V] [--heat PERCENT] "
                 "[--gauge A;B;C;D] [--stop-at N] [--real-port]",
                 jog);
VX_PROBE_COMMAND("goto",
                 "CONFIGDIR X1 X2 Y1 Y2 [--sync] [--guillotine] [--board] [--feed V] [--heat PERCENT] "
                 "[--gauge A;B;C;D] [--stop-at N] [--real-port]",
                 aller);
VX_PROBE_COMMAND("run-cut",
                 "CONFIGDIR JOBFILE [--free] [--simulate] [--repeat N] [--board] [--stop-at N] [--gauge A;B;C;D] [--feed V] "
                 "[--heat PERCENT] [--preheat S] [--real-port]",
                 runCut);

} // namespace

void vx::probe::printJauge(QTextStream& out) {
    QStringList mm, pas;
    for (int i = 0; i < 4; ++i) {
        const auto p = vx::jauge().position(i);
        mm << (p ? vx::num::fixed(*p, 4) : vx::jauge().texte(i));
        pas << QString::number(vx::jauge().pas(i));
    }
    vx::probe::print(out, QStringLiteral("gauge"), mm.join(u';'));
    vx::probe::print(out, QStringLiteral("position_steps"), pas.join(u';'));
}

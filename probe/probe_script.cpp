// probe: the action scripts of the form "SAP".
//
// script-load FILE               rows=N, per row row<i>.col1= .. col5= and the readings
//                                row<i>.code=, .value=, .sync=, .back=, .heat= (0/1)
// script-save FILE NAME          FILE loaded, saved as if NAME were typed in the save
//                                dialog; file=<path written>
// script-circle D                points=23, p<i>=X;Y
// script-run CONFIGDIR FILE [--stop-at-ms MS] [--stop-at N] [--gauge A;B;C;D] [--real-port]
//                                the settings of CONFIGDIR, FILE as the script, GO on
//                                the recording fake with a fake clock (0 at GO); STOP
//                                pressed once the clock reaches MS or right after the
//                                N-th step; the counters' start texts A to D
//                                (0 otherwise); --real-port: the program's own
//                                parallel port of the settings in place of the
//                                fake, every message it gives as message=. Per row that ran gauge<i>=X1;X2;Y1;Y2,
//                                heat<i>=, steps<i>=; per drive call call=ROUTINE;ARGS;
//                                every write the fake received as run-cut prints
//                                them (t=...;reg=...;value=...); then steps=, elapsed_ms=, heat=, motors=, Flag_Stop=,
//                                PB_Chauffe=, Main.PB_Chauffe=, Command7=, files=, and
//                                refused=<row> when the check refused the run,
//                                travel= as jog prints it.
#include "probe.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "drive/course.h"
#include "drive/compteurs.h"
#include "drive/drivestate.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "drive/stepfile.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/parport.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "tools/scriptrunner.h"
#include "tools/scripttable.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

using vx::probe::print;
using vx::tools::Ligne_Script;

// A script that cannot be read gives error=<message> and status 1; a wrong number of arguments
// gives 2 without any output.
int scriptLoad(const QStringList& args, QTextStream& out) {
    if (args.size() != 1) return 2;
    QString erreur;
    const auto rows = vx::tools::chargeScript(args[0], &erreur);
    if (!rows) {
        print(out, QStringLiteral("error"), erreur);
        return 1;
    }
    print(out, QStringLiteral("rows"), QString::number(rows->size()));
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const Ligne_Script& l = (*rows)[i];
        // Rows count from 1 in the output and from 0 in the vector, so the first row prints under
        // "row1.".
        const QString p = QStringLiteral("row") + QString::number(i + 1) + u'.';
        // The raw cells come first and the readings after them, so a reading can be checked
        // against the text it was taken from.
        for (int c = 0; c < 5; ++c) print(out, p + QStringLiteral("col") + QString::number(c + 1), l.cells[c]);
        print(out, p + QStringLiteral("code"), l.code());
        print(out, p + QStringLiteral("value"), vx::num::general(l.valeur()));
        print(out, p + QStringLiteral("sync"), QString::number(l.synchro()));
        print(out, p + QStringLiteral("back"), l.guillotine() ? QStringLiteral("1") : QStringLiteral("0"));
        print(out, p + QStringLiteral("heat"), l.chauffe() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return 0;
}

int scriptSave(const QStringList& args, QTextStream& out) {
    if (args.size() != 2) return 2;
    QString erreur;
    const auto rows = vx::tools::chargeScript(args[0], &erreur);
    if (!rows) {
        print(out, QStringLiteral("error"), erreur);
        return 1;
    }
    const QString path = vx::tools::cheminSauvegardeScript(args[1]);
    // An empty path skips the write. The command then prints file= with nothing after it and
    // returns 0, so a name that yields no path is a normal result; a write that fails gives status
    // 1.
    if (!path.isEmpty() && !vx::tools::sauveScript(path, *rows, &erreur)) {
        print(out, QStringLiteral("error"), erreur);
        return 1;
    }
    print(out, QStringLiteral("file"), path);
    return 0;
}

int scriptCircle(const QStringList& args, QTextStream& out) {
    if (args.size() != 1) return 2;
    // The whole text is tried as a number first. When that gives no value, the number that
    // leading() takes from the text is used, so a text that is not a number is not refused here.
    const auto d = vx::num::system(args[0]);
    const double v = d ? *d : vx::num::leading(args[0]);
    const auto pts = vx::tools::cercleScript(v);
    print(out, QStringLiteral("points"), QString::number(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i)
        print(out, QStringLiteral("p") + QString::number(i + 1),
              vx::num::general(pts[i].x) + u';' + vx::num::general(pts[i].y));
    return 0;
}

// A fake clock that presses STOP once it reads the given time.
class StopClock : public vx::io::FakeClock {
public:
    // The time is tested when something reads the clock, so STOP comes with the first reading at
    // or past the limit and not in between. That reading still returns its own time t, taken
    // before the press.
    std::int64_t nowNs() override {
        const std::int64_t t = FakeClock::nowNs();
        if (at >= 0 && t >= at) {
            // Disarmed before the press, so that STOP is pressed once and a clock reading made
            // during the click cannot press it again.
            at = -1;
            vx::tools::Command7_Click();
        }
        return t;
    }
    // In nanoseconds of this clock; a negative value means that no stop is waiting.
    std::int64_t at = -1;
};

// Arguments and script are checked first, then the fakes are installed, the script is run, the end
// state is printed and the globals are released. The returns with 1 or 2 come before anything is
// installed, so they have nothing to undo.
int scriptRun(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    // -1 leaves a stop out. The step counter is raised before it is compared, so it starts at 1
    // and never matches -1 or 0.
    std::int64_t stopAtMs = -1, stopAt = -1;
    QStringList depart;
    bool portReel = false;
    for (int i = 2; i < args.size(); ++i) {
        bool ok = false;
        // ok starts false for each word, so an unknown option, an option without its value and a
        // number that does not parse all end in status 2.
        if (args[i] == QLatin1String("--stop-at-ms") && i + 1 < args.size()) stopAtMs = args[++i].toLongLong(&ok);
        else if (args[i] == QLatin1String("--stop-at") && i + 1 < args.size()) stopAt = args[++i].toLongLong(&ok);
        else if (args[i] == QLatin1String("--real-port")) ok = portReel = true;
        else if (args[i] == QLatin1String("--gauge") && i + 1 < args.size()) {
            // Exactly four parts are needed, but a part may be empty: "1;;;" splits into four
            // texts, three of them empty.
            depart = args[++i].split(u';');
            ok = depart.size() == 4;
        }
        if (!ok) return 2;
    }
    QString erreur;
    const auto rows = vx::tools::chargeScript(args[1], &erreur);
    if (!rows) {
        print(out, QStringLiteral("error"), erreur);
        return 1;
    }
    // Made absolute once, since the settings, the run and the search for the step files all use
    // this folder.
    const QString dossier = QFileInfo(args[0]).absoluteFilePath();
    vx::probe::dossierProgramme(dossier);
    vx::Globals& G = vx::g();
    vx::Charge_Configuration();

    // The machine keeps a pointer to the clock, so the clock is declared first and outlives it.
    StopClock clock;
    vx::io::RecordingMachine machine{&clock};
    // Taken from the settings, so this must come after Charge_Configuration.
    machine.baseAddress = G.Port_LPT;
    vx::io::setClock(&clock);
    vx::io::setPort(&machine);
    // One fake serves as port and as board, so the writes to both end up in a single record in the
    // order they were made.
    vx::io::setBoard(&machine);
    vx::io::ParallelPort port;
    // Replaces the port alone; the fake stays installed as the board.
    if (portReel) vx::io::setPort(&port);
    vx::drive::inputs().scriptVisible = true;
    vx::jauge().reinitialise();
    vx::jauge().Form_Load();
    // The start texts go in last, so nothing that the reset or Form_Load writes can replace them.
    // Without --gauge the list is empty and the loop does nothing.
    for (int i = 0; i < depart.size(); ++i) vx::jauge().ecrit(i, depart[i]);
    vx::drive::installeEtatSur();
    vx::drive::installeJauge();
    vx::drive::mouvementsEnLigne(true);
    std::int64_t steps = 0, stepsLigne = 0;
    // Set after installeJauge, so this is the hook in force during the run, and it must pass the
    // labels on to Maj_Compteurs itself. With --stop-at 3 the third call updates the counters,
    // raises steps to 3 and then presses STOP.
    vx::drive::hooks().countStep = [&](const QString& labels) {
        vx::jauge().Maj_Compteurs(labels);
        ++stepsLigne;
        if (++steps == stopAt) vx::tools::Command7_Click();
    };
    vx::tools::ScriptHooks hooks;
    // A routine without arguments prints its bare name, with no trailing ";".
    hooks.appel = [&out](const QString& routine, const QString& a) {
        print(out, QStringLiteral("call"), a.isEmpty() ? routine : routine + u';' + a);
    };
    // Zeroed at the start of a row, so that finLigne prints the steps of that row alone, while
    // steps goes on counting over the whole run.
    hooks.debutLigne = [&](int) { stepsLigne = 0; };
    hooks.finLigne = [&](int row) {
        const QString n = QString::number(row);
        QStringList jauge;
        for (int i = 0; i < 4; ++i) jauge << vx::jauge().texte(i);
        print(out, QStringLiteral("gauge") + n, jauge.join(u';'));
        print(out, QStringLiteral("heat") + n, QString::number(vx::drive::reglage().PB_Chauffe.load()));
        print(out, QStringLiteral("steps") + n, QString::number(stepsLigne));
    };
    // Armed after the set-up, so clock readings made there cannot trigger it. Milliseconds become
    // nanoseconds: 1500 gives 1500000000.
    clock.at = stopAtMs >= 0 ? stopAtMs * 1000000 : -1;
    // peekNs does not go through the overridden nowNs, so taking the time here and at the end
    // cannot press STOP.
    const std::int64_t debut = clock.peekNs();
    vx::tools::RefusScript refus;
    const auto l = vx::tools::Command4_Click(*rows, dossier, hooks, {}, &refus);

    const int b = vx::io::bitEquiv(vx::config().Pin_Chauffe);
    const int c = machine.reg(2);
    // Heat counts as on when either path says so: the heating pin's bit in the fake's register 2,
    // or the heating bit in the USB buffer. With b = 3 and c = 8, (8 >> 3) & 1 is 1, so the heat
    // is on.
    const bool chaud = ((c >> b) & 1) != 0 || (vx::drive::state().Buffer_USB[2] & vx::drive::kChauffeUSB) != 0;
    // The motor bit reads the other way round: a clear bit means that the motors are on.
    const bool moteurs = !((c >> vx::io::bitEquiv(vx::config().Pin_Moteur)) & 1);
    vx::probe::printWrites(out, machine);
    print(out, QStringLiteral("steps"), QString::number(steps));
    print(out, QStringLiteral("elapsed_ms"), vx::num::general(double(clock.peekNs() - debut) / 1e6));
    print(out, QStringLiteral("heat"), chaud ? QStringLiteral("on") : QStringLiteral("off"));
    print(out, QStringLiteral("motors"), moteurs ? QStringLiteral("on") : QStringLiteral("off"));
    print(out, QStringLiteral("Flag_Stop"), QString::number(G.Flag_Stop.load()));
    print(out, QStringLiteral("PB_Chauffe"), QString::number(vx::form(QStringLiteral("SAP"))[QStringLiteral("PB_Chauffe")].value()));
    print(out, QStringLiteral("Main.PB_Chauffe"),
          QString::number(vx::form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].value()));
    const bool jaune = vx::form(QStringLiteral("SAP"))[QStringLiteral("Command7")].extra(QStringLiteral("BackColor")).toLongLong() ==
                       vx::drive::kJaune;
    print(out, QStringLiteral("Command7"), jaune ? QStringLiteral("yellow") : QStringLiteral("face"));
    QStringList files;
    // Looked up after the run, so a name appears when its file is in the folder at that moment,
    // whether this run wrote it or it was there before.
    for (const QString& f : {vx::drive::cheminFichierPas(dossier), vx::drive::cheminFichierRun(dossier)})
        if (QFileInfo::exists(f)) files << QFileInfo(f).fileName();
    print(out, QStringLiteral("files"), files.join(u','));
    if (l == vx::tools::Lancement::Refuse) print(out, QStringLiteral("refused"), QString::number(refus.ligne));
    print(out, QStringLiteral("travel"), vx::drive::texteVerdict(vx::drive::verdictCourse()));

    // The hook refers to locals of this function, and the port, board and clock pointers lead to
    // local objects. They are all cleared before the return, or later code would use objects that
    // no longer exist.
    vx::drive::hooks().countStep = nullptr;
    vx::drive::mouvementsEnLigne(false);
    vx::safety::setSafeStateRoutine(nullptr);
    vx::io::setPort(nullptr);
    vx::io::setBoard(nullptr);
    vx::io::setClock(nullptr);
    return 0;
}

VX_PROBE_COMMAND("script-load", "FILE", scriptLoad);
VX_PROBE_COMMAND("script-save", "FILE NAME", scriptSave);
VX_PROBE_COMMAND("script-circle", "D", scriptCircle);
VX_PROBE_COMMAND("script-run", "CONFIGDIR FILE [--stop-at-ms MS] [--stop-at N] [--gauge A;B;C;D] [--real-port]",
                 scriptRun);

} // namespace

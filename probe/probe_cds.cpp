/*
 * Runs the wizard's superposition preview and its cut on the form models and prints what they left
 * behind. The preview and the cut each record their outcome in one static state, which the
 * printing reads afterwards, so a step must run before the print for its section to appear. The
 * cut runs against a recording machine and a fake clock, installed through process-wide pointers
 * and hooks that are restored or cleared at its end. The block form's fields and the root chart
 * are printed in either case.
 */
#include "probe_cds.h"

#include "probe.h"

#include "app/blocpilote.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "drive/compteurs.h"
#include "drive/cutenvironment.h"
#include "drive/drivestate.h"
#include "drive/executeur.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "geometry/profilechart.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/safestate.h"
#include "ui/block/bloc_forme.h"
#include "ui/block/bloc_graphique.h"
#include "ui/block/bloc_model.h"
#include "ui/wizard/cds_model.h"
#include "ui/wizard/cds_placement.h"
#include "ui/wizard/cds_superposition.h"

#include <memory>
#include <optional>

namespace vx::probe::cds {

namespace {

// What is kept of a cut once its machine is gone: the fake lives only inside the launch, so the
// output states are copied here for the later print.
struct Lancement {
    QString resultat;
    std::int64_t steps = 0;
    bool chaud = false;
    bool moteurs = false;
};

struct Etat {
    bool apercu = false;
    std::optional<Lancement> lancement;
};
// Built on the first call and kept until the process ends; a second launch replaces the first
// one's result.
Etat& etat() {
    static Etat e;
    return e;
}

} // namespace

void apercu(QTextStream& out) {
    (void)out;
    safety::runHandler([] { vx::cds::Trace_Superposition_CDS(); });
    etat().apercu = true;
}

// The cut is stopped from inside the step that brings the count to stopAt. The count is raised
// before the test, so 1 stops at the first step, while 0 or a negative number lets the cut run to
// its end.
void lancement(QTextStream& out, std::int64_t stopAt) {
    Globals& G = g();
    G.Port_LPT = 888;
    G.Mode_USB = 0;
    G.Mode_Decoupe = 0;
    io::FakeClock horloge;
    io::RecordingMachine machine{&horloge};
    machine.baseAddress = G.Port_LPT;
    io::setClock(&horloge);
    io::setPort(&machine);
    io::setBoard(&machine);
    drive::installeEtatSur();
    // The gauge follows the wire, so that the return move after the
    // assisted cut goes back where the cut started, as in the program.
    jauge().reinitialise();
    jauge().Form_Load();
    drive::installeJauge();
    drive::mouvementsEnLigne(true);
    // The run file goes to the cut executor.
    const bool sansExecuteur = !executeurDecoupe();
    // An executor already in place is kept; the flag makes the end of the function remove only one
    // that was set here.
    if (sansExecuteur)
        executeurDecoupe() = [](const QString& run, drive::CutEnvironment& env) { drive::Execute_Decoupe(run, env); };
    // The heat question answered Yes, the pre-cut dialog's assisted cut.
    if (auto* s = dynamic_cast<ScriptedDialogs*>(&dialogs())) s->answers.push_back(answer::Yes);
    auto warn = bloc::crochets().warnDecoupe;
    bloc::crochets().warnDecoupe = [] {
        bloc::Warn_Load();
        bloc::Warn_Activate();
        bloc::Warn_Command4_Click(0);
    };
    Lancement l;
    bool stop = false;
    auto compte = drive::hooks().countStep;
    drive::hooks().countStep = [&](const QString& labels) {
        // A hook that was already there receives the labels in place of the direct gauge update,
        // so a step is not counted twice on the gauge by this lambda.
        if (compte) compte(labels);
        else jauge().Maj_Compteurs(labels);
        // Equality makes the stop a single press, made while Command6_Click is still running
        // further up the stack.
        if (++l.steps == stopAt) {
            stop = true;
            vx::cds::Command4_Click();
        }
    };
    // The outputs start safe, as at the program's start (not printed).
    safety::makeSafe();
    // Taken after makeSafe, so that printWrites starts past the writes of the safe state.
    const std::size_t ecritures = machine.writes.size();
    const int avant = vx::cds::decoupesLancees();
    safety::runHandler([] { vx::cds::Command6_Click(); });
    // The launch counter tells a refusal from a run: if Command6_Click leaves it unchanged, no cut
    // started. Otherwise "stopped" means that stopAt was reached, even if that was the last step.
    if (vx::cds::decoupesLancees() == avant) l.resultat = QStringLiteral("refused");
    else l.resultat = stop ? QStringLiteral("stopped") : QStringLiteral("done");
    // The two outputs read with opposite senses: heat is on when its bit is 1, motors are on when
    // theirs is 0. With shifts of 3 for heat and 2 for motors, a register of 8 gives heat on and
    // motors on; 12 gives heat on and motors off.
    const int c = machine.reg(2);
    l.chaud = (c >> io::bitEquiv(config().Pin_Chauffe)) & 1;
    l.moteurs = !((c >> io::bitEquiv(config().Pin_Moteur)) & 1);
    etat().lancement = l;
    printWrites(out, machine, ecritures);

    // The step hook refers to locals of this function and the global pointers to its fakes, so
    // they must be replaced before the return or they would dangle.
    drive::hooks().countStep = compte;
    bloc::crochets().warnDecoupe = warn;
    if (sansExecuteur) executeurDecoupe() = nullptr;
    drive::mouvementsEnLigne(false);
    safety::setSafeStateRoutine(nullptr);
    io::setPort(nullptr);
    io::setBoard(nullptr);
    io::setClock(nullptr);
}

void imprime(QTextStream& out) {
    bloc::Bloc b;
    for (const char* n : {"Text1", "Text12", "Text8", "Text26", "Text18", "Text4", "Text11", "Text5", "Text3", "Text10",
                          "Text7", "Text9", "Text17", "zFleche"})
        print(out, QStringLiteral("BLOC.") + QLatin1String(n), b.box(QLatin1String(n)).text());
    for (bloc::Champ c : bloc::champsCalcules())
        print(out, QStringLiteral("BLOC.") + bloc::controleChamp(c), b.texte(c));
    print(out, QStringLiteral("BLOC.T_Perreur"), b.texte(bloc::Champ::Etat_Placement));

    const PointTable& racine = rootChart().chartData();
    for (int r = 1; r <= racine.rowCount(); ++r) {
        // A missing column gives an empty text, so the row keeps its separator and its place.
        const QString x = racine.columnCount() >= 1 ? racine.shown(r, 1) : QString();
        const QString y = racine.columnCount() >= 2 ? racine.shown(r, 2) : QString();
        print(out, QStringLiteral("Main.MSChart1.row%1").arg(r), x + u';' + y);
    }

    if (etat().apercu) {
        const PointTable& t = bloc::graphiqueCDS().grille();
        print(out, QStringLiteral("sup.rows"), QString::number(t.rowCount()));
        for (int r = 1; r <= t.rowCount(); ++r) {
            QStringList cellules;
            // Rows are padded to six cells: a table of four columns prints as a;b;c;d;; with two
            // empty cells at the end.
            for (int c = 1; c <= 6; ++c) cellules << (c <= t.columnCount() ? t.shown(r, c) : QString());
            print(out, QStringLiteral("sup%1").arg(r), cellules.join(u';'));
        }
        FormModel& f = vx::cds::cdsForm();
        print(out, QStringLiteral("F_CDS.Picture4.ScaleWidth"),
              num::general(f[QStringLiteral("Picture4")].extra(QStringLiteral("ScaleWidth")).toDouble()));
        print(out, QStringLiteral("F_CDS.VScroll1"), QString::number(f[QStringLiteral("VScroll1")].value()));
        const auto& segments = vx::cds::imageSuperposition().segments();
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const vx::cds::Segment& s = segments[i];
            print(out, QStringLiteral("seg%1").arg(i + 1),
                  vx::cds::nomCouleur(s.couleur) + u';' + num::general(s.x1) + u';' + num::general(s.y1) + u';' +
                      num::general(s.x2) + u';' + num::general(s.y2));
        }
    }
    if (const auto& l = etat().lancement) {
        print(out, QStringLiteral("cut"), l->resultat);
        print(out, QStringLiteral("steps"), QString::number(l->steps));
        print(out, QStringLiteral("heat"), l->chaud ? QStringLiteral("on") : QStringLiteral("off"));
        print(out, QStringLiteral("motors"), l->moteurs ? QStringLiteral("on") : QStringLiteral("off"));
    }
}

} // namespace vx::probe::cds

// probe: the block form's opening, closing and cut launch on the models,
// without a window.
//   block-open PROJECT [--go] [--close]
//     loads the program folder's settings and the project (as "Ouvrir"
//     opens it, profiles included, when it names both profiles), runs the
//     form's load and first activation (--go: the main window's GO, which
//     opens the form), then --close the quit command. Prints open=1|0 (the
//     form still loaded), Tag, Etat_Placement, Bloc_Ouvert, the computed
//     fields as block-geometry prints them, Main.Text2, Main.Text1,
//     Main.Text3, Main.Text4, travel= (the cut the form would launch, built
//     and checked as the cut checks it before its first step, from the gauge
//     at 0: ok, or refused;axis=X1|X2|Y1|Y2|Z;planned=..;limit=.., Z a panel
//     wider than the machine; unchecked when the form is not open), then
//     every message shown.
//   block-cut PROJECT [--heat-on] [--answer yes|no] [--dialog assist|free|cancel]
//             [--preheat N] [--simulate] [--gauge A;B;C;D]
//     opens the project as the main window's "Ouvrir" does (fields and both
//     profiles in the charts), opens the form by GO, then launches one cut (or, with
//     --simulate, one simulation) against the recording fake with a fake
//     clock: --heat-on switches the main window's heat button on first,
//     --answer answers the no-heat question (yes by default), --dialog is the
//     pre-cut dialog's button (assist by default), --preheat the seconds
//     typed into it, --gauge the counters' texts before the form opens
//     (where a stopped cut left the wire). The outputs start in the safe
//     state. Prints every
//     write the fake received after that as run-cut does
//     (t=...;reg=...;value=...), steps= (steps counted), Tag, Command3.Enabled, Command9.Enabled, Command6.Visible,
//     Label32, PB_Chauffe (the form's heat button), Main.PB_Chauffe,
//     Prechauffe, heat=on|off and motors=on|off of the port, DECOUPE.TXT and
//     DECOUPE.DPC (1 when the file remains), travel= (the run's verdict),
//     gauge= (mm) and position_steps= where the wire ended, start_steps=
//     where it started, time= (the run's seconds on the drive's clock), then
//     every message shown.
#include "probe.h"

#include "app/blocpilote.h"
#include "app/project.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "drive/compteurs.h"
#include "drive/course.h"
#include "drive/cutbuilder.h"
#include "app/formcutenvironment.h"
#include "drive/cutenvironment.h"
#include "drive/executeur.h"
#include "geometry/profilechart.h"
#include "drive/drivestate.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/stepfile.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/machineio.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/safestate.h"
#include "platform/vxerror.h"
#include "ui/block/bloc_forme.h"
#include "ui/block/bloc_model.h"
#include "ui/common/formregistry.h"
#include "ui/main/main_controller.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <exception>
#include <functional>

namespace {

using vx::probe::essaie;
using vx::probe::print;
using Reg = vx::io::RecordingMachine::Reg;

QString n(double v) { return vx::num::general(v); }
QString oui(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

// The settings of the program folder, the main window's model and rules, the
// project, then the block form opened on the models.
// With `commeLaFenetre` the project is opened as the main window's "Ouvrir"
// opens it: the fields, then both profiles loaded into the charts.
void ouvre(QTextStream& out, const QString& projet, bool go, bool commeLaFenetre = false) {
    essaie(out, [] { vx::probe::chargeConfigurationDemarrage(); });
    vx::mainwin::MainController& main = vx::mainwin::install();
    if (commeLaFenetre) {
        // The file dialog answers with the project.
        if (auto* d = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs()))
            d->files.push_front(QFileInfo(projet).absoluteFilePath());
        main.MN_Open_Click();
    } else {
        QString chemin = projet;
        vx::Charge_Projet(chemin);
    }
    vx::bloc::installeForme();
    // The form without a window: opening it runs its load and activation on
    // the models; its close takes the skins off through the main window.
    vx::forms::registerForm(QStringLiteral("BLOC"), [](QWidget*) -> QWidget* {
        vx::bloc::Form_Load();
        vx::bloc::Form_Activate();
        return nullptr;
    });
    vx::bloc::crochets().retirePeaux = [&main] { main.Retire_Peaux(); };
    essaie(out, [&] {
        if (go) {
            main.Command4_Click();
        } else {
            vx::bloc::Form_Load();
            vx::bloc::Form_Activate();
        }
    });
}

void imprimeEtat(QTextStream& out) {
    using vx::bloc::Champ;
    vx::bloc::Bloc b;
    print(out, QStringLiteral("open"), oui(vx::bloc::Charge()));
    print(out, QStringLiteral("Tag"), b.etat());
    print(out, QStringLiteral("Etat_Placement"), b.texte(Champ::Etat_Placement));
    print(out, QStringLiteral("Bloc_Ouvert"), oui(vx::g().Bloc_Ouvert.load()));
    for (Champ c : vx::bloc::champsCalcules())
        if (c != Champ::Y_Fin_Entier) print(out, vx::bloc::nomChamp(c), b.texte(c));
    print(out, QStringLiteral("Y_Fin_Entier"), b.texte(Champ::Y_Fin_Entier));
}

void imprimeMain(QTextStream& out) {
    vx::FormModel& m = vx::form(QStringLiteral("Main"));
    for (const char* c : {"Text2", "Text1", "Text3", "Text4"})
        print(out, QStringLiteral("Main.") + QLatin1String(c), m[QLatin1String(c)].text());
}

// The block's cut against the machine, checked as the cut itself checks it
// before its first step (one computation, from the same step counts): the
// panel's width, then the cut built from both profiles and its whole path
// from the gauge at 0 (the positioning to the bottom lines, the catch-up,
// the outline, the return). Without a profile only the moves around the
// outline are checked. "unchecked" when the form is not open.
void imprimeCourse(QTextStream& out) {
    const vx::drive::VerdictCourse v = vx::verdictBloc();
    print(out, QStringLiteral("travel"), vx::drive::texteVerdict(v));
    // The line the form shows.
    print(out, QStringLiteral("LabelCourse"), vx::form(QStringLiteral("BLOC"))[QStringLiteral("LabelCourse")].caption());
}

// Whether a project names a root and a tip profile.
bool nommeDesProfils(const QString& projet) {
    vx::ini::IniFile f(projet);
    auto nomme = [&f](const char* cle) {
        const QString v = f.read(QStringLiteral("Aile"), QString::fromLatin1(cle), QString(), vx::ini::kWhole).trimmed();
        return !v.isEmpty() && v != QLatin1String("0");
    };
    return nomme("Emplanture") && nomme("Saumon");
}

int blockOpen(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    bool go = false, close = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--go")) go = true;
        else if (args[i] == QLatin1String("--close")) close = true;
        else return 2;
    }
    // A project that names its profiles is opened as the main window's
    // "Ouvrir" opens it, profiles included, so that the verdict is that of
    // the cut the form would launch.
    ouvre(out, args[0], go, nommeDesProfils(args[0]));
    if (close) essaie(out, [] { vx::bloc::IM_QUIT_Click(); });
    imprimeEtat(out);
    imprimeMain(out);
    imprimeCourse(out);
    return 0;
}

int blockCut(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    bool chauffe = false, simulation = false, repondOui = true;
    QString dialogue = QStringLiteral("assist");
    QString prechauffe;
    QStringList jaugeDepart;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--heat-on")) chauffe = true;
        else if (a == QLatin1String("--simulate")) simulation = true;
        else if (a == QLatin1String("--answer") && i + 1 < args.size()) {
            const QString v = args[++i];
            if (v != QLatin1String("yes") && v != QLatin1String("no")) return 2;
            repondOui = v == QLatin1String("yes");
        } else if (a == QLatin1String("--dialog") && i + 1 < args.size()) {
            dialogue = args[++i];
            if (dialogue != QLatin1String("assist") && dialogue != QLatin1String("free") &&
                dialogue != QLatin1String("cancel"))
                return 2;
        } else if (a == QLatin1String("--preheat") && i + 1 < args.size()) {
            prechauffe = args[++i];
        } else if (a == QLatin1String("--gauge") && i + 1 < args.size()) {
            jaugeDepart = args[++i].split(u';');
            if (jaugeDepart.size() != 4) return 2;
        } else {
            return 2;
        }
    }

    // The recording fake and a fake clock in place of the machine.
    vx::Globals& G = vx::g();
    G.Port_LPT = 888;
    G.Mode_USB = 0;
    G.Mode_Decoupe = 0;
    vx::io::FakeClock clock;
    vx::io::RecordingMachine machine{&clock};
    machine.baseAddress = G.Port_LPT;
    vx::io::setClock(&clock);
    vx::io::setPort(&machine);
    vx::io::setBoard(&machine);
    vx::drive::installeEtatSur();
    // The gauge follows the wire, so that the return move after an assisted
    // cut goes back where the cut started, as in the program.
    vx::jauge().reinitialise();
    vx::jauge().Form_Load();
    vx::drive::installeJauge();
    vx::drive::mouvementsEnLigne(true);
    if (auto* s = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs()))
        s->answers.push_back(repondOui ? vx::answer::Yes : vx::answer::No);

    ouvre(out, args[0], true, true);
    // The wire where a stopped cut or a jog left it (counted in the steps of
    // the settings just loaded); the form's line says what the cut will do
    // from there.
    if (!jaugeDepart.isEmpty()) {
        for (int i = 0; i < jaugeDepart.size(); ++i) vx::jauge().ecrit(i, jaugeDepart[i]);
        essaie(out, [] { vx::bloc::Maj_Verdict_Course(); });
    }
    QStringList depart;
    for (int i = 0; i < 4; ++i) depart << QString::number(vx::jauge().pas(i));
    // The outputs start safe, as at the program's start (not printed).
    vx::safety::makeSafe();
    if (chauffe) vx::form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].setValue(1);
    vx::bloc::crochets().warnDecoupe = [&] {
        vx::bloc::Warn_Load();
        vx::bloc::Warn_Activate();
        if (!prechauffe.isNull()) vx::form(QStringLiteral("WARN_DECOUPE"))[QStringLiteral("Text1")].setText(prechauffe);
        if (dialogue == QLatin1String("cancel")) vx::bloc::Warn_Command7_Click();
        else vx::bloc::Warn_Command4_Click(dialogue == QLatin1String("free") ? 1 : 0);
    };
    const std::size_t avant = machine.writes.size();
    std::int64_t pas = 0;
    vx::drive::hooks().countStep = [&](const QString& labels) {
        vx::jauge().Maj_Compteurs(labels);
        ++pas;
    };
    const std::int64_t t0 = clock.peekNs();
    essaie(out, [&] {
        vx::safety::runHandler([&] {
            if (simulation) vx::bloc::Command9_Click();
            else vx::bloc::Command3_Click();
        });
    });

    vx::probe::printWrites(out, machine, avant);
    print(out, QStringLiteral("steps"), QString::number(pas));
    // The verdict of the run's check, where the wire ended (mm and steps),
    // where it started, and the run's time on the drive's clock.
    print(out, QStringLiteral("travel"), vx::drive::texteVerdict(vx::drive::verdictCourse()));
    vx::probe::printJauge(out);
    print(out, QStringLiteral("start_steps"), depart.join(u';'));
    print(out, QStringLiteral("time"), vx::num::fixed(double(clock.peekNs() - t0) / 1e9, 3));
    vx::FormModel& b = vx::bloc::blocForm();
    print(out, QStringLiteral("Tag"), b.value(QStringLiteral("Tag")).toString());
    print(out, QStringLiteral("Command3.Enabled"), oui(b[QStringLiteral("Command3")].enabled()));
    print(out, QStringLiteral("Command9.Enabled"), oui(b[QStringLiteral("Command9")].enabled()));
    print(out, QStringLiteral("Command6.Visible"), oui(b[QStringLiteral("Command6")].visible()));
    print(out, QStringLiteral("Label32"), b[QStringLiteral("Label32")].caption());
    print(out, QStringLiteral("PB_Chauffe"), n(b[QStringLiteral("PB_Chauffe")].value()));
    print(out, QStringLiteral("Main.PB_Chauffe"), n(vx::form(QStringLiteral("Main"))[QStringLiteral("PB_Chauffe")].value()));
    print(out, QStringLiteral("Prechauffe"), b[QStringLiteral("Prechauffe")].text());
    print(out, QStringLiteral("LabelCourse"), b[QStringLiteral("LabelCourse")].caption());
    const int c = machine.reg(2);
    const bool chaud = (c >> vx::io::bitEquiv(vx::config().Pin_Chauffe)) & 1;
    const bool moteurs = !((c >> vx::io::bitEquiv(vx::config().Pin_Moteur)) & 1);
    print(out, QStringLiteral("heat"), chaud ? QStringLiteral("on") : QStringLiteral("off"));
    print(out, QStringLiteral("motors"), moteurs ? QStringLiteral("on") : QStringLiteral("off"));
    const QString dossier = vx::folder::program();
    print(out, QStringLiteral("DECOUPE.TXT"), oui(QFileInfo::exists(vx::drive::cheminFichierPas(dossier))));
    print(out, QStringLiteral("DECOUPE.DPC"), oui(QFileInfo::exists(vx::drive::cheminFichierRun(dossier))));

    vx::bloc::crochets().warnDecoupe = nullptr;
    vx::drive::hooks().countStep = nullptr;
    vx::drive::mouvementsEnLigne(false);
    vx::safety::setSafeStateRoutine(nullptr);
    vx::io::setPort(nullptr);
    vx::io::setBoard(nullptr);
    vx::io::setClock(nullptr);
    return 0;
}

VX_PROBE_COMMAND("block-open", "PROJECT [--go] [--close]", blockOpen);
VX_PROBE_COMMAND("block-cut",
                 "PROJECT [--heat-on] [--answer yes|no] [--dialog assist|free|cancel] [--preheat N] [--simulate] "
                 "[--gauge A;B;C;D]",
                 blockCut);

} // namespace

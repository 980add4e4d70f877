// probe: the cut estimates form ESTIM without a window.
//
// estimate CONFIGDIR JOBFILE [--board] [--plus N] [--minus N] [--valider]
//          [--gauge A;B;C;D] [--free] [--heat] [--preheat S] [--feed V]
// loads the settings of CONFIGDIR as start-up does, reads the cut of JOBFILE
// (build-cut's job file) and, from its section [Estim], the block form's
// Combo3 (the material's list text), HScroll8, Indice, Text8 and Text18 and
// the main window's Text2, Text3, Text22, Text28 and HScroll1. It opens
// ESTIM over them (Load), runs "Calc" (the build as an estimate in
// CONFIGDIR), clicks "+" N times, then "-" N times, then "Valider ces
// Données" with --valider, and prints Text1(0)= .. Text1(13)=, then
// HScroll8=, HScroll9= (of the block form), Text22=, Text28=,
// Togglebutton3= (of the main window) and Mode_Decoupe=, then travel= (the
// verdict of the run's travel check), run_steps= (every step the run
// outputs) and time= (the run's seconds at the main window's feed: the
// positioning from the gauge, the catch-up, the outline, the return, and the
// pre-heat when the heat is on). The run is planned as run-cut runs the same
// job: from the counters of --gauge (0 otherwise), assisted or --free, with
// the heat button on with --heat and the pre-heat seconds of --preheat ("5"
// otherwise); --feed sets the main window's feed (the settings' one, unless
// the job's [Estim] names it).
#include "probe.h"

#include "app/estimformulaires.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/pintables.h"
#include "core/jauge.h"
#include "drive/course.h"
#include "drive/cutbuilder.h"
#include "drive/cutenvironment.h"
#include "drive/reglage.h"
#include "drive/estimations.h"
#include "drive/stepoutput.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

using vx::probe::print;

int estimate(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    bool board = false, valider = false, libre = false, chauffe = false;
    int plus = 0, minus = 0;
    std::optional<QStringList> jauge;
    std::optional<int> feed;
    QString prechauffe = QStringLiteral("5");
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == QLatin1String("--board")) board = true;
        else if (a == QLatin1String("--valider")) valider = true;
        else if (a == QLatin1String("--free")) libre = true;
        else if (a == QLatin1String("--heat")) chauffe = true;
        else if (a == QLatin1String("--preheat") && i + 1 < args.size()) prechauffe = args[++i];
        else if (a == QLatin1String("--feed") && i + 1 < args.size()) feed = args[++i].toInt(&ok);
        else if (a == QLatin1String("--gauge") && i + 1 < args.size()) {
            jauge = args[++i].split(u';');
            ok = jauge->size() == 4;
        }
        else if (a == QLatin1String("--plus") && i + 1 < args.size()) plus = args[++i].toInt(&ok);
        else if (a == QLatin1String("--minus") && i + 1 < args.size()) minus = args[++i].toInt(&ok);
        else return 2;
        if (!ok) return 2;
    }
    const QString job = QFileInfo(args[1]).absoluteFilePath();
    if (!QFileInfo::exists(job)) return vx::probe::fichierIntrouvable(out, args[1]);

    vx::probe::dossierProgramme(args[0]);
    vx::Globals& G = vx::g();
    G.Mode_Decoupe = 0;
    if (!vx::probe::chargeConfigurationOuErreur(out)) return 1;
    if (board) {
        G.Mode_USB = -1;
        vx::drive::Init_Pins_USB();
    }
    vx::drive::CutJob j;
    if (const int rc = vx::probe::lisTravailDecoupe(job, j, out); rc != 0) return rc;
    j.mode = 99;
    j.dossier = QDir(args[0]).absolutePath();
    vx::jauge().reinitialise();
    vx::jauge().Form_Load();
    if (jauge)
        for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, (*jauge)[i]);
    vx::drive::MemoryCutEnvironment env;
    vx::probe::environnementTravail(j, env, libre, prechauffe, chauffe);

    auto lis = [&](const char* cle, const char* defaut) {
        return vx::ini::read(job, QStringLiteral("Estim"), QString::fromLatin1(cle), QString::fromLatin1(defaut));
    };
    auto entier = [](const QString& t) { return int(vx::num::roundHalfEvenInt(vx::num::leading(t))); };
    vx::FormModel& bloc = vx::form(QStringLiteral("BLOC"));
    vx::FormModel& main = vx::form(QStringLiteral("Main"));
    bloc[QStringLiteral("HScroll8")].setRange(1, 10);
    bloc[QStringLiteral("HScroll9")].setRange(1, 250);
    bloc[QStringLiteral("Combo3")].setText(lis("Combo3", "libre"));
    bloc[QStringLiteral("HScroll8")].setValue(entier(lis("HScroll8", "5")));
    bloc[QStringLiteral("HScroll9")].setValue(125);
    bloc[QStringLiteral("Indice")].setCaption(lis("Indice", "50"));
    bloc[QStringLiteral("Text8")].setText(lis("Text8", "0"));
    bloc[QStringLiteral("Text18")].setText(lis("Text18", "0"));
    main[QStringLiteral("Text2")].setText(lis("Text2", "0"));
    main[QStringLiteral("Text3")].setText(lis("Text3", "0"));
    main[QStringLiteral("Text22")].setText(lis("Text22", "0"));
    main[QStringLiteral("Text28")].setText(lis("Text28", "0"));
    const int feedReglage = vx::drive::reglage().HScroll1.load();
    main[QStringLiteral("HScroll1")].setValue(
        feed ? *feed : entier(lis("HScroll1", QString::number(feedReglage).toLatin1().constData())));

    vx::ScriptedDialogs dialogs;
    vx::Dialogs* previous = &vx::dialogs();
    vx::setDialogs(&dialogs);
    {
        vx::drive::Estimations estim([&j, &env](const std::function<void(double)>& progression)
                                         -> std::optional<vx::drive::EstimationRun> {
            vx::drive::CutHooks hooks;
            hooks.progression = progression;
            const vx::drive::CutResult r = vx::drive::Prepare_Decoupe(j, hooks);
            if (r.arrete) return std::nullopt;
            vx::drive::verdictCourse() = {};
            return vx::drive::estimeRun(r.total, r.fichierRun, env);
        });
        auto clic = [&](const std::function<void()>& f) {
            try {
                f();
            } catch (const std::exception& e) {
                print(out, QStringLiteral("error"), QString::fromUtf8(e.what()));
            }
        };
        clic([&] { estim.Form_Load(vx::entreesEstimation()); });
        clic([&] { estim.Command2_Click(); });
        for (int k = 0; k < plus; ++k) clic([&] { estim.Command3_Click(0); });
        for (int k = 0; k < minus; ++k) clic([&] { estim.Command3_Click(1); });
        if (valider) clic([&] { vx::appliqueEstimation(estim.Command1_Click()); });
        for (const auto& m : dialogs.shown) print(out, QStringLiteral("message"), QString(m.text).replace(u'\n', QStringLiteral("\\n")));
        for (int i = 0; i <= 13; ++i) print(out, QStringLiteral("Text1(%1)").arg(i), estim.texte(i));
        print(out, QStringLiteral("travel"), vx::drive::texteVerdict(vx::drive::verdictCourse()));
        if (const auto& run = estim.run()) {
            print(out, QStringLiteral("run_steps"), QString::number(run->pasRun));
            print(out, QStringLiteral("time"), vx::num::fixed(estim.secondesRun(), 3));
        }
    }
    vx::setDialogs(previous == &dialogs ? nullptr : previous);
    print(out, QStringLiteral("HScroll8"), QString::number(bloc[QStringLiteral("HScroll8")].value()));
    print(out, QStringLiteral("HScroll9"), QString::number(bloc[QStringLiteral("HScroll9")].value()));
    print(out, QStringLiteral("Text22"), main[QStringLiteral("Text22")].text());
    print(out, QStringLiteral("Text28"), main[QStringLiteral("Text28")].text());
    print(out, QStringLiteral("Togglebutton3"), QString::number(main[QStringLiteral("Togglebutton3")].value()));
    print(out, QStringLiteral("Mode_Decoupe"), QString::number(G.Mode_Decoupe));
    return 0;
}

VX_PROBE_COMMAND("estimate", "CONFIGDIR JOBFILE [--board] [--plus N] [--minus N] [--valider]", estimate);

} // namespace

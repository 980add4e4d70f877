/*
 * Gathers the block form's boxes, both profile charts, the configuration and the pin tables into
 * one cut job, and hands it to the drive to be run, estimated or checked. travailBloc() feeds all
 * three uses, so they work from the same values. Runs and start-point moves go through
 * lanceMouvement(), with the form values captured beforehand. The build made for a verdict is
 * wrapped in ConstructionSeule, because the cut mode, stop flag and start time are globals shared
 * with real runs. Both the pilot and the executor can be replaced by the caller.
 */
#include "blocpilote.h"

#include "drive/grblcut.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "core/pintables.h"
#include "drive/cutbuilder.h"
#include "app/formcutenvironment.h"
#include "drive/driveevents.h"
#include "drive/cutenvironment.h"
#include "drive/executeur.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/positionnement.h"
#include "drive/stepfile.h"
#include "drive/stepoutput.h"
#include "geometry/profilechart.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/vxerror.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace vx {

namespace {

PiloteBloc* g_pilote = nullptr;

FormModel& bloc() { return form(QStringLiteral("BLOC")); }

// A chart cell as a number: the comma notation the charts hold ("0,0400000"),
// else the number it begins with.
double lit(const QString& t) {
    if (const auto v = num::system(t)) return *v;
    return num::leading(t);
}

// Chart rows and columns count from 1. An empty chart gives no points and zero extents.
drive::ContourDecoupe contour(const ProfileChart& c) {
    drive::ContourDecoupe d;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int r = 1; r <= c.rowCount(); ++r) {
        const drive::ContourDecoupe::Point p{lit(c.cell(r, 1)), lit(c.cell(r, 2))};
        // The first point seeds all four bounds. Starting from the zeros would count the origin as
        // a point: an outline with X from 20 to 120 would measure 120 instead of 100.
        if (d.points.empty()) {
            minX = maxX = p.x;
            minY = maxY = p.y;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        d.points.push_back(p);
    }
    d.etendueX = maxX - minX;
    d.etendueY = maxY - minY;
    return d;
}

// A field's number as the form shows it, decimals after the comma included
// (the cut gets 9,6 as 9.6, not as 9).
double champ(const char* controle) { return lit(bloc()[QLatin1String(controle)].text()); }

} // namespace

PiloteBloc& piloteBloc() {
    static PiloteMachine machine;
    return g_pilote ? *g_pilote : machine;
}

void setPiloteBloc(PiloteBloc* p) { g_pilote = p; }

ExecuteurDecoupe& executeurDecoupe() {
    // The returned reference is to this one object, so assigning to it changes the executor of
    // later runs. grbl::actif() is asked at each run, not when the executor is created.
    static ExecuteurDecoupe e = [](const QString& fichierRun, drive::CutEnvironment& env) {
        // A grbl controller takes the cut as G-code over its serial port.
        // (A simulation, which writes nothing, stays the port's.)
        if (drive::grbl::actif()) drive::grbl::Execute_Decoupe_Grbl(fichierRun, env, drive::grbl::optionsConfig());
        else drive::Execute_Decoupe(fichierRun, env);
    };
    return e;
}

drive::CutJob travailBloc() {
    drive::CutJob j;
    j.emplanture = contour(rootChart());
    j.saumon = contour(tipChart());
    FormModel& b = bloc();
    j.aileGauche = b[QStringLiteral("Option1(0)")].checked();
    drive::PlacementMachine& p = j.placement;
    p.X_BA_Cote0 = champ("Text2");
    p.X_BA_CoteW = champ("Text21");
    p.X_BdF_Cote0 = champ("Text19");
    p.X_BdF_CoteW = champ("Text20");
    p.Y_Bas_Cote0 = champ("Text29");
    p.Y_Bas_CoteW = champ("Text30");
    p.Y_Haut_Cote0 = champ("Text32");
    p.Y_Haut_CoteW = champ("Text23");
    p.Y_Bas_Fin = champ("Text33");
    j.degagement = b[QStringLiteral("I_degagement")].listIndex();
    // The root thickness stands in the main window, so champ(), which reads the block form only,
    // cannot fetch it.
    j.epaisseurEmplanture = lit(form(QStringLiteral("Main"))[QStringLiteral("Text1")].text());
    j.fleche = champ("zFleche");
    j.config = config();
    j.pins = drive::pins();
    j.mode = g().Mode_Decoupe;
    j.blocOuvert = g().Bloc_Ouvert.load();
    return j;
}

std::optional<drive::EstimationRun> estimationBloc(const std::function<void(double)>& progression) {
    // Only the progress hook is set: the build is given no executer hook to pass its run file to.
    // A VxError from the build is not caught here, unlike in verdictBloc(), and reaches the
    // caller.
    drive::CutHooks h;
    h.progression = progression;
    const drive::CutResult r = drive::Prepare_Decoupe(travailBloc(), h);
    if (r.arrete) return std::nullopt;
    FormCutEnvironment env;
    return drive::estimeRun(r.total, r.fichierRun, env);
}

// The initialisers save the three globals before the body sets the mode to 0. Create the object
// before travailBloc(), which copies Mode_Decoupe into the job.
ConstructionSeule::ConstructionSeule()
    : mode_(g().Mode_Decoupe), arret_(g().Flag_Stop.load()), debut_(g().Debut_Decoupe) {
    g().Mode_Decoupe = 0;
}

// Runs on every way out of the scope, an exception included, and puts back the saved values
// whatever was written in between.
ConstructionSeule::~ConstructionSeule() {
    Globals& G = g();
    G.Mode_Decoupe = mode_;
    G.Flag_Stop = arret_;
    G.Debut_Decoupe = debut_;
}

drive::VerdictCourse verdictBloc() {
    namespace d = drive;
    // Cleared first, so that an early return or a failed build does not leave the verdict of an
    // earlier check.
    d::verdictCourse() = {};
    if (!g().Bloc_Ouvert.load()) return d::verdictCourse();
    const ConstructionSeule construction;
    try {
        QTemporaryDir dossier;
        FormCutEnvironment env;
        if (rootChart().rowCount() > 0 && tipChart().rowCount() > 0) {
            d::CutJob job = travailBloc();
            // Only the job's own copy of the mode becomes 99; the global one stays at the 0 set by
            // ConstructionSeule.
            job.mode = 99;
            // The temporary folder is deleted with its contents when dossier goes out of scope, so
            // the run file has to be checked inside this block.
            job.dossier = dossier.path();
            const d::CutResult r = d::Prepare_Decoupe(job);
            if (!r.arrete) d::Verifie_Decoupe(r.fichierRun, env);
        } else {
            // With either chart empty, a run file without content takes the place of the outline,
            // so the check still has a file to open.
            const QString vide = dossier.filePath(QStringLiteral("vide.dpc"));
            QFile f(vide);
            if (f.open(QIODevice::WriteOnly)) f.close();
            d::Verifie_Decoupe(vide, env);
        }
    } catch (const VxError&) {
        // The verdict holds a refusal; a cut that cannot be built says so
        // when it is launched.
    }
    return d::verdictCourse();
}

void Affiche_Progression_Decoupe() {
    if (bloc().value(QStringLiteral("Tag")).toString() != QLatin1String("0")) return;
    if (jauge().hooks.redessine) jauge().hooks.redessine();
}

void PiloteMachine::decoupe(std::function<void()> fin) {
    const drive::CutJob job = travailBloc();
    // The environment takes the form's values here, on the window thread.
    auto env = std::make_shared<FormCutEnvironment>();
    // Set before the launch, since the motion thread may use the environment as soon as it starts.
    // The shared pointer keeps it alive after this method returns.
    env->setPointsEmplanture(int(job.emplanture.points.size()));
    const bool lance = drive::lanceMouvement(
        [job, env] {
            drive::CutHooks h;
            h.progression = [](double v) { drive::events().progressShown(std::int64_t(v)); };
            h.executer = [env](const QString& run) {
                if (executeurDecoupe()) executeurDecoupe()(run, *env);
            };
            drive::Prepare_Decoupe(job, h);
        },
        fin);
    // False means that nothing was launched, so fin is called here; otherwise the caller would
    // wait for an end that does not come.
    if (!lance && fin) fin();
}

bool PiloteMachine::moteursOn() { return drive::Moteurs_On(); }

void PiloteMachine::chauffe(int on) { drive::Chauffe_OnOff(on); }

void PiloteMachine::stop() { g().Flag_Stop = 1; }

void PiloteMachine::afficheProgression() { Affiche_Progression_Decoupe(); }

void PiloteMachine::supprimeFichiers() { drive::supprimeFichiersDecoupe(folder::program()); }

void PiloteMachine::positionnerDepart(std::function<void()> fin) {
    auto env = std::make_shared<FormCutEnvironment>();
    // A stop left over from an earlier run would end this move. It is cleared before the launch,
    // because clearing it later could erase a stop asked for during the move.
    g().Flag_Stop = 0;
    const bool lance = drive::lanceMouvement(
        [env] {
            drive::Moteurs_On();
            drive::Positionner_Depart(0, *env);
        },
        fin);
    if (!lance && fin) fin();
}

} // namespace vx

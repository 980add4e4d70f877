// grbl-run: a job's cut streamed to a grbl controller on a serial port.
#include "probe.h"

#include "core/config.h"

#include "core/globals.h"
#include "core/jauge.h"
#include "drive/cutbuilder.h"
#include "drive/cutenvironment.h"
#include "drive/driveevents.h"
#include "drive/grblcut.h"
#include "drive/motion.h"
#include "platform/numbers.h"

#include <QDir>
#include <QFileInfo>

namespace {

namespace gr = vx::drive::grbl;

// grbl-run CONFIGDIR JOBFILE --port DEVICE [--axes XYZA|XYUV] [--preheat S]
// [--stop-at-line K] builds the cut of JOBFILE (build-cut's job file) in
// CONFIGDIR, streams its G-code (the program's G-code export) to the grbl
// controller on DEVICE, a STOP raised once K lines are answered, and prints
// the gauge at the end (X1= X2= Y1= Y2=, mm), lines= (lines answered) and
// stopped=0|1; error= tells why nothing or not everything ran.
int grblRun(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    gr::Options o;
    bool axesDonnees = false;
    QString prechauffe = QStringLiteral("5");
    for (int i = 2; i < args.size(); ++i) {
        const bool valeur = i + 1 < args.size();
        if (args[i] == QLatin1String("--port") && valeur) o.port = args[++i];
        else if (args[i] == QLatin1String("--axes") && valeur) {
            o.axes = args[++i].toUpper();
            axesDonnees = true;
            if (o.axes != QLatin1String("XYZA") && o.axes != QLatin1String("XYUV")) return 2;
        } else if (args[i] == QLatin1String("--preheat") && valeur) prechauffe = args[++i];
        else if (args[i] == QLatin1String("--stop-at-line") && valeur) {
            bool ok = false;
            o.arretApresLigne = args[++i].toInt(&ok);
            if (!ok || o.arretApresLigne < 0) return 2;
        } else return 2;
    }
    if (o.port.isEmpty()) return 2;
    const QString fichierJob = QFileInfo(args[1]).absoluteFilePath();
    if (!QFileInfo::exists(fichierJob)) return vx::probe::fichierIntrouvable(out, args[1]);
    if (!gr::generateurGcode()) {
        vx::probe::print(out, QStringLiteral("error"), QStringLiteral("the G-code export of a cut is not wired into this program"));
        return 1;
    }
    vx::probe::dossierProgramme(args[0]);
    if (!vx::probe::chargeConfigurationOuErreur(out)) return 1;
    // The export writes the letters the stream maps back.
    if (axesDonnees) vx::config().Gcode_Axes = o.axes;
    else o.axes = vx::config().Gcode_Axes;
    vx::jauge().reinitialise();
    vx::drive::installeEtatSur();

    vx::drive::CutJob job;
    if (const int rc = vx::probe::lisTravailDecoupe(fichierJob, job, out); rc != 0) return rc;
    job.mode = 0;
    job.blocOuvert = true;
    job.dossier = QDir(args[0]).absolutePath();
    vx::drive::MemoryCutEnvironment env;
    vx::probe::environnementTravail(job, env, false, prechauffe, false);
    env.etat = QStringLiteral("assist");

    vx::drive::RecordingDriveEvents rapports;
    const vx::drive::EventsInstalled installes(rapports);
    auto& G = vx::g();
    G.Bloc_Ouvert = true;
    G.Flag_Stop = 0;
    gr::Resultat r;
    vx::drive::motion().runInline([&] {
        vx::drive::CutHooks h;
        h.executer = [&](const QString& run) { r = gr::Execute_Decoupe_Grbl(run, env, o); };
        vx::drive::Prepare_Decoupe(job, h);
    });
    G.Bloc_Ouvert = false;
    const char* const noms[4] = {"X1", "X2", "Y1", "Y2"};
    for (int i = 0; i < 4; ++i)
        vx::probe::print(out, QString::fromLatin1(noms[i]), vx::num::fixed(vx::jauge().position(i).value_or(0), 4));
    vx::probe::print(out, QStringLiteral("lines"), QString::number(r.lignes));
    vx::probe::print(out, QStringLiteral("stopped"), r.arrete ? QStringLiteral("1") : QStringLiteral("0"));
    if (!r.erreur.isEmpty()) vx::probe::print(out, QStringLiteral("error"), r.erreur);
    return 0;
}

VX_PROBE_COMMAND("grbl-run", "CONFIGDIR JOBFILE --port DEVICE [--axes XYZA|XYUV] [--preheat S] [--stop-at-line K]", grblRun);

} // namespace

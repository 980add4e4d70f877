// probe: the cut as a G-code file for a CNC controller.
//
// gcode-export CONFIGDIR JOBFILE OUT [--axes XYZA|XYUV] [--gauge A;B;C;D]
//              [--preheat S] [--free]
// loads the settings of CONFIGDIR as start-up does, reads the cut of JOBFILE
// (build-cut's job file) and writes its run as run-cut would run it (from
// the counters of --gauge, 0 otherwise; assisted or --free; the pre-heat
// seconds of --preheat, "5" otherwise) to OUT as G-code, in the axis letters
// of --axes (the settings' otherwise). Prints lines= (the file's lines) and
// time= (its seconds at its F words, dwells included); a refused run prints
// travel= and error= and writes nothing.
#include "probe.h"

#include "app/gcodeexport.h"
#include "core/jauge.h"
#include "drive/course.h"
#include "drive/cutbuilder.h"
#include "drive/cutenvironment.h"
#include "drive/gcode.h"
#include "platform/numbers.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

using vx::probe::print;

int gcodeExport(const QStringList& args, QTextStream& out) {
    if (args.size() < 3) return 2;
    bool libre = false;
    std::optional<QString> axes;
    std::optional<QStringList> jauge;
    QString prechauffe = QStringLiteral("5");
    for (int i = 3; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--free")) libre = true;
        else if (a == QLatin1String("--preheat") && i + 1 < args.size()) prechauffe = args[++i];
        else if (a == QLatin1String("--axes") && i + 1 < args.size()) {
            axes = args[++i].toUpper();
            if (*axes != QLatin1String("XYZA") && *axes != QLatin1String("XYUV")) return 2;
        } else if (a == QLatin1String("--gauge") && i + 1 < args.size()) {
            jauge = args[++i].split(u';');
            if (jauge->size() != 4) return 2;
        } else return 2;
    }
    const QString job = QFileInfo(args[1]).absoluteFilePath();
    if (!QFileInfo::exists(job)) return vx::probe::fichierIntrouvable(out, args[1]);

    vx::probe::dossierProgramme(args[0]);
    if (!vx::probe::chargeConfigurationOuErreur(out)) return 1;
    vx::drive::CutJob j;
    if (const int rc = vx::probe::lisTravailDecoupe(job, j, out); rc != 0) return rc;
    j.blocOuvert = true;
    vx::jauge().reinitialise();
    vx::jauge().Form_Load();
    if (jauge)
        for (int i = 0; i < 4; ++i) vx::jauge().ecrit(i, (*jauge)[i]);
    vx::drive::MemoryCutEnvironment env;
    vx::probe::environnementTravail(j, env, libre, prechauffe, true);

    vx::drive::OptionsGcode o = vx::optionsGcodeConfig();
    if (axes) o.axes = vx::drive::axesGcode(*axes);
    o.projet = QFileInfo(job).completeBaseName();
    vx::drive::verdictCourse() = {};
    const vx::ExportGcode e = vx::exporteGcode(j, env, o, QFileInfo(args[2]).absoluteFilePath());
    print(out, QStringLiteral("travel"), vx::drive::texteVerdict(vx::drive::verdictCourse()));
    if (!e.ecrit) {
        print(out, QStringLiteral("error"), QString(e.message).replace(u'\n', QStringLiteral("\\n")));
        return 1;
    }
    print(out, QStringLiteral("lines"), QString::number(e.lignes));
    print(out, QStringLiteral("time"), vx::num::fixed(e.secondes, 3));
    return 0;
}

VX_PROBE_COMMAND("gcode-export", "CONFIGDIR JOBFILE OUT [--axes XYZA|XYUV] [--gauge A;B;C;D] [--preheat S] [--free]",
                 gcodeExport);

} // namespace

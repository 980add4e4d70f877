// probe: CUT export and import, HPGL import and profile resampling.
#include "probe.h"
#include "app/wingfields.h"
#include "probe_rows.h"

#include "app/cutfile.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "app/pltfile.h"
#include "app/project.h"
#include "core/windowhelpers.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "geometry/resample.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"

#include <QFileInfo>

namespace {

using vx::probe::printExtents;
using vx::probe::printRows;

// cut-export PROJECT.cvb OUT.CUT: opens the project as the main window does
// (profiles loaded with the thickness locks) and writes both charts.
int cutExport(const QStringList& args, QTextStream& out) {
    if (args.size() != 2) return 2;
    vx::initMainFields();
    QString project = QFileInfo(args[0]).absoluteFilePath();
    // The project's folder is where the open dialog left the current folder.
    vx::folder::setCurrent(QFileInfo(project).absolutePath());
    if (!vx::Charge_Projet(project)) return 1;
    vx::Charge_Profil(1, vx::rootChart(), 1);
    vx::Charge_Profil(2, vx::tipChart(), 1);
    const QString target = QFileInfo(args[1]).absoluteFilePath();
    const bool written = vx::exportCutTo(target);
    vx::probe::print(out, QStringLiteral("written"), written ? QStringLiteral("1") : QStringLiteral("0"));
    vx::probe::print(out, QStringLiteral("file"), target);
    vx::probe::print(out, QStringLiteral("root_rows"), QString::number(vx::rootChart().rowCount()));
    vx::probe::print(out, QStringLiteral("tip_rows"), QString::number(vx::tipChart().rowCount()));
    return written ? 0 : 1;
}

// cut-import FILE.CUT: splits the file and loads both profiles. The question
// before existing profile files are replaced is answered yes.
int cutImport(const QStringList& args, QTextStream& out) {
    if (args.size() != 1) return 2;
    vx::initMainFields();
    if (auto* s = dynamic_cast<vx::ScriptedDialogs*>(&vx::dialogs())) s->defaultAnswerYesNo = vx::answer::Yes;
    QString path = QFileInfo(args[0]).absoluteFilePath();
    const vx::CutProfilePaths files = vx::cutProfilePaths(path);
    const bool loaded = vx::Import_CUT(path);
    vx::probe::print(out, QStringLiteral("loaded"), loaded ? QStringLiteral("1") : QStringLiteral("0"));
    vx::probe::print(out, QStringLiteral("root_file"), files.root);
    vx::probe::print(out, QStringLiteral("tip_file"), files.tip);
    vx::probe::print(out, QStringLiteral("name"), vx::Nom_Fichier(path));
    printRows(out, QStringLiteral("root_"), vx::rootChart());
    printRows(out, QStringLiteral("tip_"), vx::tipChart());
    return loaded ? 0 : 1;
}

// plt-import FILE.PLT: the points put into both charts and the extents.
int pltImport(const QStringList& args, QTextStream& out) {
    if (args.size() != 1) return 2;
    vx::initMainFields();
    const std::optional<vx::PltReading> lu = vx::Import_PLT(QFileInfo(args[0]).absoluteFilePath());
    const bool read = lu.has_value();
    vx::probe::print(out, QStringLiteral("read"), read ? QStringLiteral("1") : QStringLiteral("0"));
    // The extents of the plot; 0 when none was read.
    auto etendue = [&](std::int32_t vx::PltReading::*champ) { return vx::num::general(lu ? (*lu).*champ : 0); };
    vx::probe::print(out, QStringLiteral("Dxf_Min_X"), etendue(&vx::PltReading::minX));
    vx::probe::print(out, QStringLiteral("Dxf_Max_X"), etendue(&vx::PltReading::maxX));
    vx::probe::print(out, QStringLiteral("Dxf_Min_Y"), etendue(&vx::PltReading::minY));
    vx::probe::print(out, QStringLiteral("Dxf_Max_Y"), etendue(&vx::PltReading::maxY));
    printExtents(out, true);
    printExtents(out, false);
    printRows(out, QString(), vx::rootChart());
    vx::probe::print(out, QStringLiteral("tip_rows"), QString::number(vx::tipChart().rowCount()));
    return read ? 0 : 1;
}

// resample FILE N [--side root|tip]: loads FILE into the side's chart and
// resamples it to N points (N 0: the other chart's row count, which is empty).
int resample(const QStringList& args, QTextStream& out) {
    QStringList pos;
    bool root = true;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--side") && i + 1 < args.size()) {
            const QString s = args[++i];
            if (s == QLatin1String("tip")) root = false;
            else if (s != QLatin1String("root")) return 2;
        } else {
            pos << args[i];
        }
    }
    if (pos.size() != 2) return 2;
    vx::initMainFields();
    const QString file = QFileInfo(pos[0]).absoluteFilePath();
    vx::g().Fichier_Emplanture = root ? file : QString();
    vx::g().Fichier_Saumon = root ? QString() : file;
    vx::ProfileChart& chart = root ? vx::rootChart() : vx::tipChart();
    vx::Charge_Profil(root ? 1 : 2, chart);
    const int result = vx::Harmoniser_Profil(root ? QStringLiteral("E") : QStringLiteral("S"),
                                                       vx::num::leading(pos[1]));
    vx::probe::print(out, QStringLiteral("result"), QString::number(result));
    printRows(out, QString(), chart);
    return result == 99 ? 1 : 0;
}

VX_PROBE_COMMAND("cut-export", "PROJECT.cvb OUT.CUT", cutExport);
VX_PROBE_COMMAND("cut-import", "FILE.CUT", cutImport);
VX_PROBE_COMMAND("plt-import", "FILE.PLT", pltImport);
VX_PROBE_COMMAND("resample", "FILE N [--side root|tip]", resample);

} // namespace

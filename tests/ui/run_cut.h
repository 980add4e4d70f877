#pragma once
// The block form's cut as the probe's run-cut runs it: the job the form
// would build (both outlines and the placement) written as run-cut's job
// file into a program folder, and run-cut's output for it.
#include "program_folder.h"
#include "app/blocpilote.h"
#include "drive/cutbuilder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vxtest {

// Writes `job` as "job.job" (with "job_root.dat" and "job_tip.dat") into `dir`.
inline void writeCutJob(const vx::drive::CutJob& job, const QString& dir) {
    auto n = [](double v) { return QString::number(v, 'g', 17); };
    auto contour = [&n](const vx::drive::ContourDecoupe& k, const QString& chemin) {
        QString t;
        for (const auto& p : k.points) t += n(p.x) + u' ' + n(p.y) + QStringLiteral("\r\n");
        writeText(chemin, t);
    };
    contour(job.emplanture, dir + QStringLiteral("/job_root.dat"));
    contour(job.saumon, dir + QStringLiteral("/job_tip.dat"));
    const auto& p = job.placement;
    writeText(dir + QStringLiteral("/job.job"),
              QStringLiteral("[Cut]\r\nRoot=job_root.dat\r\nTip=job_tip.dat\r\nAile_Gauche=%1\r\nDegagement=%2\r\n"
                             "Epaisseur_Emplanture=%3\r\nzFleche=%4\r\n[Placement]\r\nX_BA_Cote0=%5\r\n"
                             "X_BdF_Cote0=%6\r\nY_Haut_Cote0=%7\r\nY_Bas_Cote0=%8\r\nX_BA_CoteW=%9\r\n")
                      .arg(job.aileGauche ? 1 : 0)
                      .arg(job.degagement)
                      .arg(n(job.epaisseurEmplanture), n(job.fleche), n(p.X_BA_Cote0), n(p.X_BdF_Cote0),
                           n(p.Y_Haut_Cote0), n(p.Y_Bas_Cote0), n(p.X_BA_CoteW)) +
                  QStringLiteral("X_BdF_CoteW=%1\r\nY_Haut_CoteW=%2\r\nY_Bas_CoteW=%3\r\nY_Bas_Fin=%4\r\n")
                      .arg(n(p.X_BdF_CoteW), n(p.Y_Haut_CoteW), n(p.Y_Bas_CoteW), n(p.Y_Bas_Fin)));
}

// The block form's present job through run-cut in the program folder `dir`,
// the gauge at `depart` on all four axes, with run-cut's `options`; its
// standard output (empty when it did not end within two minutes).
inline QString runCutOfTheForm(const QString& dir, const QString& depart, const QStringList& options) {
    writeCutJob(vx::travailBloc(), dir);
    QProcess sonde;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("LD_PRELOAD"));
    sonde.setProcessEnvironment(env);
    sonde.start(programDir() + QStringLiteral("/vorlix-probe"),
                QStringList{QStringLiteral("run-cut"), dir, dir + QStringLiteral("/job.job"), QStringLiteral("--gauge"),
                            QStringLiteral("%1;%1;%1;%1").arg(depart)} +
                    options);
    if (!sonde.waitForFinished(120000)) return QString();
    return QString::fromUtf8(sonde.readAllStandardOutput());
}

} // namespace vxtest

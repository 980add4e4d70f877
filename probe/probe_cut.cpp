// probe: the cut file builder in estimate mode.
//
// build-cut CONFIGDIR JOBFILE [--dir WORKDIR] loads the settings of
// CONFIGDIR as start-up does and builds the cut that JOBFILE describes, with
// WORKDIR (default CONFIGDIR) as the folder of the step file and the run
// file. JOBFILE is a profile-string file:
//   [Cut]       Root, Tip (outline files beside the job: "X Y" a line, point
//               or comma), Aile_Gauche (0/1), Degagement (0..3, -1 none),
//               Epaisseur_Emplanture, zFleche, Bloc_Ouvert (default 1)
//   [Placement] X_BA_Cote0, X_BdF_Cote0, Y_Haut_Cote0, Y_Bas_Cote0,
//               X_BA_CoteW, X_BdF_CoteW, Y_Haut_CoteW, Y_Bas_CoteW, Y_Bas_Fin
// Prints step=<line> for every step-file line as it is written, then
// run=<line> for every run-file line and total=<steps>; a stopped build
// prints stopped=1 (and its message) and no run line. WORKDIR keeps
// "DECOUPE.DPC".
#include "probe.h"

#include "drive/cutenvironment.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/pintables.h"
#include "drive/cutbuilder.h"
#include "drive/stepfile.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace {

using vx::probe::print;

// A number written with a decimal point or a decimal comma.
std::optional<double> nombre(QString texte) {
    texte = texte.trimmed();
    texte.replace(u'.', u',');
    return vx::num::system(texte);
}

// An outline file: "X Y" a line; lines that hold no such pair (a title) are passed over.
std::optional<vx::drive::ContourDecoupe> contour(const QString& chemin) {
    const auto lignes = vx::textfile::readLines(chemin);
    if (!lignes) return std::nullopt;
    vx::drive::ContourDecoupe c;
    static const QRegularExpression blancs(QStringLiteral("[\\s;]+"));
    for (const QString& l : *lignes) {
        const QStringList champs = l.split(blancs, Qt::SkipEmptyParts);
        if (champs.size() < 2) continue;
        const auto x = nombre(champs[0]);
        const auto y = nombre(champs[1]);
        if (!x || !y) continue;
        c.points.push_back({*x, *y});
    }
    if (!c.points.empty()) {
        double minX = c.points[0].x, maxX = minX, minY = c.points[0].y, maxY = minY;
        for (const auto& p : c.points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        c.etendueX = maxX - minX;
        c.etendueY = maxY - minY;
    }
    return c;
}

} // namespace

void vx::probe::environnementTravail(const vx::drive::CutJob& job, vx::drive::MemoryCutEnvironment& env, bool libre,
                                     const QString& prechauffe, bool chauffe) {
    const auto& p = job.placement;
    auto boite = [](const char* nom, const QString& texte) { return vx::drive::PlacementBox(QString::fromLatin1(nom), texte); };
    env.boites.trailingEdgeRoot = boite("Text19", vx::num::general(p.X_BdF_Cote0));
    env.boites.trailingEdgeTip = boite("Text20", vx::num::general(p.X_BdF_CoteW));
    env.boites.bottomRoot = boite("Text29", vx::num::general(p.Y_Bas_Cote0));
    env.boites.bottomTip = boite("Text30", vx::num::general(p.Y_Bas_CoteW));
    env.boites.preheat = boite("Prechauffe", prechauffe);
    env.gauche = job.aileGauche;
    env.indexDegagement = job.degagement;
    env.etat = libre ? QStringLiteral("free") : QStringLiteral("assist");
    env.chauffe = chauffe ? 1 : 0;
    env.lignesEmplanture = int(job.emplanture.points.size());
}

int vx::probe::lisTravailDecoupe(const QString& job, vx::drive::CutJob& j, QTextStream& out) {
    const QDir aCote = QFileInfo(job).absoluteDir();
    auto lis = [&](const char* section, const char* cle, const QString& defaut = QString()) {
        return vx::ini::read(job, QString::fromLatin1(section), QString::fromLatin1(cle), defaut);
    };
    int rc = 0;
    auto valeur = [&](const char* section, const char* cle, double defaut) {
        const QString t = lis(section, cle);
        if (t.trimmed().isEmpty()) return defaut;
        const auto v = nombre(t);
        if (!v) {
            print(out, QStringLiteral("error"), QStringLiteral("13 Type mismatch: [%1] %2=%3")
                                                    .arg(QLatin1String(section), QLatin1String(cle), t));
            rc = 1;
            return defaut;
        }
        return *v;
    };

    for (const char* cote : {"Root", "Tip"}) {
        const QString nom = lis("Cut", cote);
        const QString chemin = aCote.absoluteFilePath(vx::folder::fromStored(nom));
        const auto c = nom.isEmpty() ? std::optional<vx::drive::ContourDecoupe>() : contour(chemin);
        if (!c) {
            print(out, QStringLiteral("error"), QStringLiteral("53 File not found: ") + chemin);
            return 1;
        }
        (cote[0] == 'R' ? j.emplanture : j.saumon) = *c;
    }
    j.aileGauche = valeur("Cut", "Aile_Gauche", 0) != 0;
    j.degagement = int(vx::num::roundHalfEven(valeur("Cut", "Degagement", 0)));
    j.epaisseurEmplanture = valeur("Cut", "Epaisseur_Emplanture", 0);
    j.fleche = valeur("Cut", "zFleche", 0);
    j.blocOuvert = valeur("Cut", "Bloc_Ouvert", 1) != 0;
    auto& p = j.placement;
    p.X_BA_Cote0 = valeur("Placement", "X_BA_Cote0", 0);
    p.X_BdF_Cote0 = valeur("Placement", "X_BdF_Cote0", 0);
    p.Y_Haut_Cote0 = valeur("Placement", "Y_Haut_Cote0", 0);
    p.Y_Bas_Cote0 = valeur("Placement", "Y_Bas_Cote0", 0);
    p.X_BA_CoteW = valeur("Placement", "X_BA_CoteW", 0);
    p.X_BdF_CoteW = valeur("Placement", "X_BdF_CoteW", 0);
    p.Y_Haut_CoteW = valeur("Placement", "Y_Haut_CoteW", 0);
    p.Y_Bas_CoteW = valeur("Placement", "Y_Bas_CoteW", 0);
    p.Y_Bas_Fin = valeur("Placement", "Y_Bas_Fin", 0);
    if (rc != 0) return rc;
    j.config = vx::config();
    j.pins = vx::drive::pins();
    return 0;
}

namespace {

int buildCut(const QStringList& args, QTextStream& out) {
    if (args.size() < 2) return 2;
    QString travail = args[0];
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir") && i + 1 < args.size()) travail = args[++i];
        else return 2;
    }
    const QString job = QFileInfo(args[1]).absoluteFilePath();
    if (!QFileInfo::exists(job)) return vx::probe::fichierIntrouvable(out, args[1]);

    // The configuration as start-up loads it.
    vx::probe::dossierProgramme(args[0]);
    if (!vx::probe::chargeConfigurationOuErreur(out)) return 1;

    vx::drive::CutJob j;
    if (const int rc = vx::probe::lisTravailDecoupe(job, j, out); rc != 0) return rc;
    j.config = vx::config();
    j.pins = vx::drive::pins();
    j.mode = 99;
    j.dossier = QDir(travail).absolutePath();

    vx::drive::CutHooks hooks;
    hooks.ligne = [&out](std::string_view l) {
        out << "step=" << QString::fromUtf8(l.data(), qsizetype(l.size())) << '\n';
    };
    vx::Globals& G = vx::g();
    G.Mode_Decoupe = 99;
    const vx::drive::CutResult r = vx::drive::Prepare_Decoupe(j, hooks);
    G.Mode_Decoupe = 0;
    if (r.arrete) {
        print(out, QStringLiteral("stopped"), QStringLiteral("1"));
        return 1;
    }
    const auto run = vx::textfile::readLines(r.fichierRun);
    if (run)
        for (const QString& l : *run) print(out, QStringLiteral("run"), l);
    print(out, QStringLiteral("total"), QString::number(r.total));
    return 0;
}

VX_PROBE_COMMAND("build-cut", "CONFIGDIR JOBFILE [--dir WORKDIR]", buildCut);

} // namespace

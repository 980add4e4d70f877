// probe: the block form's 2D views, without a window.
//   block-views PROJECT [--side left|right] [--set NAME=VALUE]... --view top|front|section
//     loads the configuration of the program folder, the project and the
//     profiles it names (into the root and tip charts and their extents),
//     fills the block form as block-geometry does, makes the named chart the
//     active one with the form shown, redraws it through Trace_Vue_Active and
//     prints its grid: rows=N, then row1= ... rowN= with the twelve cells of
//     the row separated by ";" (an empty cell is an empty text), then
//     Fleche_Aile and Y_Fin_Entier.
#include "probe.h"
#include "probe_block.h"
#include "app/wingfields.h"

#include "app/project.h"
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/vxerror.h"
#include "ui/block/bloc_graphique.h"
#include "ui/block/bloc_model.h"
#include "ui/block/bloc_placement.h"
#include "ui/block/bloc_vues.h"

#include <QFileInfo>
#include <exception>
#include <functional>

namespace {

using vx::probe::essaie;
using vx::probe::print;

// A profile named in the project: as stored, else beside the project.
QString profil(const QString& stored, const QString& dossier) {
    if (stored.trimmed().isEmpty() || stored == QLatin1String("0")) return {};
    const QString p = vx::folder::resolve(stored);
    if (QFileInfo::exists(p)) return p;
    const QString beside = vx::folder::findNoCase(dossier, QFileInfo(vx::folder::fromStored(stored)).fileName());
    return QFileInfo::exists(beside) ? beside : QString();
}

int blockViews(const QStringList& args, QTextStream& out) {
    if (args.isEmpty()) return 2;
    const QString projet = args[0];
    vx::probe::RemplissageBloc remplissage;
    QString vue;
    for (int i = 1; i < args.size(); ++i) {
        const QString& o = args[i];
        if (i + 1 >= args.size()) return 2;
        const QString v = args[++i];
        if (const int pris = remplissage.lis(o, v); pris != 0) {
            if (pris < 0) return 2;
        } else if (o == QLatin1String("--view")) {
            vue = v;
        } else {
            return 2;
        }
    }
    QString graphe;
    if (vue == QLatin1String("top")) graphe = QStringLiteral("MSChart1");
    else if (vue == QLatin1String("front")) graphe = QStringLiteral("MSChart2");
    else if (vue == QLatin1String("section")) graphe = QStringLiteral("MSChart3");
    else return 2;

    vx::Globals& G = vx::g();
    essaie(out, [] { vx::probe::chargeConfigurationDemarrage(); });
    vx::probe::designMain(true);
    const QFileInfo pf(projet);
    QString path = pf.absoluteFilePath();
    vx::folder::setCurrent(pf.absolutePath());
    if (!vx::Charge_Projet(path)) return 1;
    const QString racine = profil(G.Fichier_Emplanture, pf.absolutePath());
    const QString saumon = profil(G.Fichier_Saumon, pf.absolutePath());
    if (!racine.isEmpty()) {
        G.Fichier_Emplanture = racine;
        essaie(out, [] { vx::Charge_Profil(1, vx::rootChart(), 1); });
    }
    if (!saumon.isEmpty()) {
        G.Fichier_Saumon = saumon;
        essaie(out, [] { vx::Charge_Profil(2, vx::tipChart(), 1); });
    }

    // The form as block-geometry fills it.
    vx::bloc::Bloc b(vx::bloc::install());
    vx::bloc::installeVues();
    vx::probe::remplitBloc(out, remplissage, b);

    // The named chart active, the form shown.
    vx::bloc::setFormeVisible(true);
    vx::bloc::Charge_Vues();
    G.Graphique_Courant = graphe;
    essaie(out, [] { vx::bloc::Trace_Vue_Active(); });

    const vx::PointTable& t = vx::bloc::graphiqueBloc(graphe)->grille();
    print(out, QStringLiteral("rows"), QString::number(t.rowCount()));
    for (int r = 1; r <= t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= vx::bloc::GraphiqueBloc::kColonnes; ++c)
            cells << (c <= t.columnCount() ? t.shown(r, c) : QString());
        print(out, QStringLiteral("row%1").arg(r), cells.join(u';'));
    }
    print(out, QStringLiteral("Fleche_Aile"), vx::num::general(G.Fleche_Aile));
    print(out, QStringLiteral("Y_Fin_Entier"), b.texte(vx::bloc::Champ::Y_Fin_Entier));
    return 0;
}

VX_PROBE_COMMAND("block-views", "PROJECT [--side left|right] [--set NAME=VALUE]... --view top|front|section",
                 blockViews);

} // namespace

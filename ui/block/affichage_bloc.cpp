/*
 * Lets the cut display read and write the block form's charts, status line, duration and lamps,
 * and drives it from a timer. Each tick gathers the current source, lets the display write through
 * the view, then has the view announce the charts that changed. Cell writes are silent and only
 * put their chart on a pending list, so signaleChangements() must follow them or no redraw is
 * asked for.
 */
#include "affichage_bloc.h"

#include "bloc_graphique.h"
#include "bloc_model.h"
#include "bloc_vues.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/numbers.h"

#include <QSignalBlocker>

#include <utility>

namespace vx::bloc {

namespace {

// The chart of a view: the wizard's section chart while the section goes to
// the wizard (Trace_Profils_Bloc's rule).
GraphiqueBloc* graphique(drive::VueGraphique vue) {
    switch (vue) {
    case drive::VueGraphique::Dessus: return &vueDessus();
    case drive::VueGraphique::Face: return &vueFace();
    case drive::VueGraphique::Profils:
        // Chosen anew on each call: the wizard's chart needs both the block form hidden and
        // CDS_Actif true.
        return !formeVisible() && g().CDS_Actif.load() ? &graphiqueCDS() : &vueProfil();
    case drive::VueGraphique::Aucune: break;
    }
    return nullptr;
}

bool dansLaGrille(const GraphiqueBloc* gr, int ligne, int colonne) {
    return gr && ligne >= 1 && ligne <= gr->grille().rowCount() && colonne >= 1 &&
           colonne <= gr->grille().columnCount();
}

Control& ligneEtat() {
    return form(g().CDS_Actif.load() ? QStringLiteral("F_CDS") : QStringLiteral("BLOC"))[QStringLiteral("Text14")];
}

} // namespace

drive::VueGraphique vueDevant(const QString& graphiqueCourant) {
    const QString nom = graphiqueCourant.trimmed();
    if (nom == QLatin1String("MSChart1")) return drive::VueGraphique::Dessus;
    if (nom == QLatin1String("MSChart2")) return drive::VueGraphique::Face;
    // "MSChart3" ends here too, so the section chart is never reported as the one in front.
    return drive::VueGraphique::Aucune;
}

std::optional<double> VueBlocModeles::cellule(drive::VueGraphique nom, int ligne, int colonne, bool* existe) const {
    const GraphiqueBloc* gr = graphique(nom);
    const bool ok = dansLaGrille(gr, ligne, colonne);
    if (existe) *existe = ok;
    if (!ok) return std::nullopt;
    const QString& t = gr->grille().at(ligne, colonne);
    // A blank cell returns nullopt with `existe` true, which tells it apart from a cell outside
    // the grid.
    if (t.trimmed().isEmpty()) return std::nullopt;
    if (const auto v = num::system(t)) return *v;
    return num::leading(t);
}

bool VueBlocModeles::setCellule(drive::VueGraphique nom, int ligne, int colonne, double valeur) {
    GraphiqueBloc* gr = graphique(nom);
    if (!dansLaGrille(gr, ligne, colonne)) return false;
    // A one-cell table turns the number into text the way a PointTable does, so the test below
    // compares text with text.
    PointTable t(1, 1);
    t.setNumber(1, 1, valeur);
    if (gr->grille().at(ligne, colonne) != t.at(1, 1)) {
        {
            // Holds back the chart's signals for this one write; the pending list stands in for
            // them.
            const QSignalBlocker bloque(gr);
            gr->setCellule(ligne, colonne, t.at(1, 1));
        }
        if (!changes_.contains(gr)) changes_.append(gr);
    }
    return true;
}

void VueBlocModeles::signaleChangements() {
    // The list is emptied before the signals go out, so a cell written by a slot lands in a fresh
    // list and does not disturb this loop.
    const QList<GraphiqueBloc*> changes = std::exchange(changes_, {});
    for (GraphiqueBloc* gr : changes) emit gr->grilleChanged();
}

bool VueBlocModeles::statut(QString* texte) const {
    if (texte) *texte = ligneEtat().text();
    return true;
}

bool VueBlocModeles::setStatut(const QString& texte) {
    ligneEtat().setText(texte);
    return true;
}

void VueBlocModeles::montreStatut() { ligneEtat().setVisible(true); }

void VueBlocModeles::setDuree(const QString& texte) { blocForm()[QStringLiteral("Label32")].setCaption(texte); }

bool VueBlocModeles::led(int k) const {
    // A lamp outside 0 to 10 reads as off, and setLed ignores it.
    return k >= 0 && k <= 10 && blocForm().control(QStringLiteral("Led"), k).visible();
}

void VueBlocModeles::setLed(int k, bool visible) {
    if (k >= 0 && k <= 10) blocForm().control(QStringLiteral("Led"), k).setVisible(visible);
}

AffichageDirect::AffichageDirect(QObject* parent) : QObject(parent) {
    timer_.setInterval(drive::AffichageDecoupe::kPeriodeMs);
    connect(&timer_, &QTimer::timeout, this, &AffichageDirect::rafraichit);
}

void AffichageDirect::demarre() {
    // Starting a running QTimer would begin its interval again, so a second call does nothing.
    if (!timer_.isActive()) timer_.start();
}

void AffichageDirect::arrete() {
    // Makes a repeated call harmless to the count: the last refresh runs once per started run.
    if (!timer_.isActive()) return;
    timer_.stop();
    rafraichit();
}

void AffichageDirect::rafraichit() {
    ++rafraichissements_;
    // Read at each refresh, so a change of Tag, front chart or start time counts from the next
    // tick.
    const drive::SourceAffichage source{form(QStringLiteral("BLOC")).value(QStringLiteral("Tag")).toString(),
                                        vueDevant(g().Graphique_Courant), g().Debut_Decoupe};
    affichage_.rafraichir(vue_, source);
    vue_.signaleChangements();
}

} // namespace vx::bloc

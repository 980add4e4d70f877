/*
 * Holds the state of four charts and announces changes through signals; drawing happens elsewhere.
 * An accessor builds its chart on first use, gives it its look through appliqueDessin and keeps it
 * in a static map, so later calls return the same object. Setters that signal store the value
 * first and emit afterwards, so a slot reading the chart back finds the new state. Titles are
 * copied from the language table, so a language change reaches existing charts through
 * retraduitTitres.
 */
#include "bloc_graphique.h"

#include "core/language.h"

#include <QHash>
#include <memory>

namespace vx::bloc {

namespace {

// Within the designed 369 by 305 chart this leaves 12 units free on the right (369 - 357) and 24
// at the top (305 - 281).
const RectangleTrace kRectangleDessin{48, 36, 357, 281};

// One counter serves all charts. It starts at 0, the rank of a chart never raised, so the first
// raise gives 1 and ranks above those.
int& compteurRang() {
    static int n = 0;
    return n;
}

QHash<QString, GraphiqueBloc*>& charts() {
    static QHash<QString, GraphiqueBloc*> map;
    return map;
}

// The key, not the name, identifies a chart: two charts are both named "MSChart3" and differ only
// by the prefix of their keys.
GraphiqueBloc& cree(const QString& key, const QString& name) {
    auto& map = charts();
    if (GraphiqueBloc* g = map.value(key)) return *g;
    // Kept for the program's life.
    auto* g = new GraphiqueBloc(name);
    // The chart is not in the map yet, so appliqueDessin must work on its argument alone; reaching
    // the chart through its accessor would enter cree again without end.
    appliqueDessin(*g);
    map.insert(key, g);
    return *g;
}

} // namespace

GraphiqueBloc::GraphiqueBloc(const QString& name, QObject* parent) : QObject(parent), name_(name) {
    setObjectName(name);
    rect_ = kRectangleDessin;
}

void GraphiqueBloc::setGrille(const PointTable& g) {
    // There is no comparison with the old grid: handing over an equal one still counts as a write
    // and still signals.
    grille_ = g;
    ++ecritures_;
    emit grilleChanged();
}

void GraphiqueBloc::setCellule(int row, int column, const QString& text) {
    grille_.set(row, column, text);
    ++ecritures_;
    emit grilleChanged();
}

void GraphiqueBloc::setTitre(const QString& t) {
    if (t == titre_) return;
    titre_ = t;
    emit apparenceChanged();
}

void GraphiqueBloc::setSerie(int k, const Serie& s) {
    // k counts from 1. A k of 0 wraps to a huge index, which at() rejects with std::out_of_range,
    // as it does 7.
    series_.at(std::size_t(k - 1)) = s;
    emit apparenceChanged();
}

void GraphiqueBloc::setMarqueur(int k, const Marqueur& m) {
    Marqueur& cur = marqueurs_.at(std::size_t(k - 1));
    if (cur == m) return;
    cur = m;
    emit apparenceChanged();
}

void GraphiqueBloc::setMaximumY(std::optional<double> v) {
    maximumY_ = v;
    emit apparenceChanged();
}

void GraphiqueBloc::setLayoutAuto(bool on) {
    if (on == layoutAuto_) return;
    layoutAuto_ = on;
    emit apparenceChanged();
}

void GraphiqueBloc::setRectangle(const RectangleTrace& r) {
    if (r == rect_) return;
    rect_ = r;
    // The automatic rectangle is only reported: it changes nothing drawn.
    if (!layoutAuto_) emit apparenceChanged();
}

void GraphiqueBloc::setTaille(double largeur, double hauteur) {
    largeur_ = largeur;
    hauteur_ = hauteur;
}

void GraphiqueBloc::reinitialiseTrace() {
    layoutAuto_ = true;
    rect_ = kRectangleDessin;
    emit apparenceChanged();
}

void GraphiqueBloc::setInfoBulle(const QString& t) {
    if (t == infoBulle_) return;
    infoBulle_ = t;
    emit infoBulleChanged(t);
}

void GraphiqueBloc::auPremierPlan() {
    rang_ = ++compteurRang();
    emit premierPlan();
}

GraphiqueBloc* graphiqueBloc(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("mschart1")) return &vueDessus();
    if (n == QLatin1String("mschart2")) return &vueFace();
    if (n == QLatin1String("mschart3")) return &vueProfil();
    return nullptr;
}

GraphiqueBloc& vueDessus() { return cree(QStringLiteral("BLOC.MSChart1"), QStringLiteral("MSChart1")); }
GraphiqueBloc& vueFace() { return cree(QStringLiteral("BLOC.MSChart2"), QStringLiteral("MSChart2")); }
GraphiqueBloc& vueProfil() { return cree(QStringLiteral("BLOC.MSChart3"), QStringLiteral("MSChart3")); }
GraphiqueBloc& graphiqueCDS() { return cree(QStringLiteral("F_CDS.MSChart3"), QStringLiteral("MSChart3")); }

QString titreVue(int vue) {
    switch (vue) {
    case 1: return Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Titre_Dessus"), QStringLiteral("DESSUS"));
    case 2: return Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Titre_Face"), QStringLiteral("FACE"));
    default: return Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Titre_Profil"), QStringLiteral("PROFIL"));
    }
}

void retraduitTitres() {
    vueDessus().setTitre(titreVue(1));
    vueFace().setTitre(titreVue(2));
    vueProfil().setTitre(titreVue(3));
    graphiqueCDS().setTitre(titreVue(3));
}

void appliqueDessin(GraphiqueBloc& g) {
    using S = GraphiqueBloc::Serie;
    using T = GraphiqueBloc::Trait;
    const QColor rouge(255, 0, 0), bleu(0, 0, 255), blanc(255, 255, 255), magenta(255, 0, 255);
    // The look follows the name, so the wizard's chart falls into the last branch together with
    // the section view.
    const QString n = g.name().toLower();
    std::array<S, GraphiqueBloc::kSeries> s{};
    if (n == QLatin1String("mschart1")) {
        g.setTitre(titreVue(1));
        s = {S{rouge, 20, T::Plein}, S{bleu, 40, T::Plein}, S{rouge, 20, T::Plein},
             S{rouge, 20, T::Plein}, S{blanc, 40, T::TiretPoint}, S{QColor(208, 195, 10), 20, T::Plein}};
    } else if (n == QLatin1String("mschart2")) {
        g.setTitre(titreVue(2));
        s = {S{QColor(192, 192, 50), 40, T::Plein}, S{bleu, 20, T::Plein}, S{magenta, 40, T::Plein},
             S{rouge, 20, T::Plein}, S{rouge, 20, T::Plein}, S{blanc, 40, T::TiretPoint}};
    } else {
        g.setTitre(titreVue(3));
        s = {S{rouge, 0, T::Plein}, S{bleu, 0, T::Plein}, S{magenta, 0, T::Plein},
             S{rouge, 0, T::Plein}, S{rouge, 0, T::Plein}, S{rouge, 0, T::Plein}};
    }
    for (int k = 1; k <= GraphiqueBloc::kSeries; ++k) g.setSerie(k, s[std::size_t(k - 1)]);
}

} // namespace vx::bloc

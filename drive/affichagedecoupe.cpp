/*
 * Redraws the block form's displays from the state that a running motion publishes. rafraichir is
 * the entry: it takes a snapshot with etatPublie, hands it to Affiche_Progression_Decoupe for the
 * wire, status and time, then compares the output bits and the count of motor switch-offs with
 * those of the previous refresh to decide whether the lamps need drawing. The drawing routines
 * reach the displays only through VueBloc, so they work the same over VueBlocMemoire. Results of
 * cell writes are ignored there, so a chart lacking a cell loses just that cell.
 */
#include "affichagedecoupe.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "core/language.h"
#include "drive/drivestate.h"
#include "drive/executeur.h"
#include "drive/motion.h"
#include "platform/numbers.h"

namespace vx::drive {

namespace {

constexpr VueGraphique kProfils = VueGraphique::Profils;

// The wire from (0, a) to (width, b) and back, in two columns of rows 1 to 3.
void fil(VueBloc& vue, VueGraphique graphique, int colonne, const QString& a, const QString& b, double largeur) {
    const auto va = num::system(a);
    const auto vb = num::system(b);
    // The third row repeats the first, which closes the line back to its start. With a = 10, b =
    // 20 and a width of 800 the rows are (0, 10), (800, 20), (0, 10).
    const std::pair<double, std::optional<double>> lignes[3] = {{0, va}, {largeur, vb}, {0, va}};
    for (int r = 0; r < 3; ++r) {
        vue.setCellule(graphique, r + 1, colonne, lignes[r].first);
        // A position that does not read is a failing step: skipped.
        if (lignes[r].second) vue.setCellule(graphique, r + 1, colonne + 1, *lignes[r].second);
    }
}

// The row number a comment begins with; nullopt when it begins with none.
std::optional<int> numeroDeLigne(const QString& t) {
    const QString s = t.trimmed();
    // At most nine digits are taken, so the number stays at or below 999999999 and fits an int;
    // "12 abc" gives 12.
    qsizetype n = 0;
    while (n < s.size() && s[n].isDigit() && n < 9) ++n;
    if (n == 0) return std::nullopt;
    return s.left(n).toInt();
}

// The root and tip points of row r copied into columns 7 to 10, the Y
// values 0.01 higher; column 10 only when column 6 holds a value.
void pointAtteint(VueBloc& vue, int r) {
    // Only the answer for column 1 is tested, to leave a row that the chart lacks alone. Empty
    // cells in columns 1, 2 and 5 count as 0, so an empty column 2 puts 0.01 in column 8.
    bool existe = false;
    const auto c1 = vue.cellule(kProfils, r, 1, &existe);
    if (!existe) return;
    const auto c2 = vue.cellule(kProfils, r, 2, &existe);
    const auto c5 = vue.cellule(kProfils, r, 5, &existe);
    const auto c6 = vue.cellule(kProfils, r, 6, &existe);
    vue.setCellule(kProfils, r, 7, c1.value_or(0));
    vue.setCellule(kProfils, r, 8, c2.value_or(0) + 0.01);
    vue.setCellule(kProfils, r, 9, c5.value_or(0));
    if (c6) vue.setCellule(kProfils, r, 10, *c6 + 0.01);
}

} // namespace

// Adding a chart that is already there replaces it, and its cells are lost.
void VueBlocMemoire::ajouteGraphique(VueGraphique graphique, int lignes, int colonnes) {
    graphiques[graphique] = Grille{lignes, colonnes, {}};
}

// Two cases give nullopt: a position outside the chart and an empty cell inside it. Only `existe`
// tells them apart.
std::optional<double> VueBlocMemoire::cellule(VueGraphique graphique, int ligne, int colonne, bool* existe) const {
    const auto it = graphiques.find(graphique);
    const bool ok = it != graphiques.end() && ligne >= 1 && ligne <= it->second.lignes && colonne >= 1 &&
                    colonne <= it->second.colonnes;
    if (existe) *existe = ok;
    if (!ok) return std::nullopt;
    const auto c = it->second.cellules.find({ligne, colonne});
    if (c == it->second.cellules.end()) return std::nullopt;
    return c->second;
}

bool VueBlocMemoire::setCellule(VueGraphique graphique, int ligne, int colonne, double valeur) {
    const auto it = graphiques.find(graphique);
    if (it == graphiques.end() || ligne < 1 || ligne > it->second.lignes || colonne < 1 || colonne > it->second.colonnes)
        return false;
    it->second.cellules[{ligne, colonne}] = valeur;
    return true;
}

bool VueBlocMemoire::statut(QString* texte) const {
    if (!aStatut) return false;
    if (texte) *texte = texteStatut;
    return true;
}

bool VueBlocMemoire::setStatut(const QString& texte) {
    if (!aStatut) return false;
    texteStatut = texte;
    // Counts the writes that succeed, also when the text is unchanged.
    ++ecrituresStatut;
    return true;
}

void VueBlocMemoire::setLed(int k, bool visible) {
    if (k >= 0 && k < 11) leds[std::size_t(k)] = visible;
}

QString dureeEcoulee(const QTime& debut, const QTime& maintenant) {
    if (!debut.isValid() || !maintenant.isValid()) return QStringLiteral("00:00:00");
    int s = debut.secsTo(maintenant);
    // A start later than the present means midnight has passed: from 23:59:50 to 00:00:10 the
    // difference is -86380 s, and adding 86400 gives 20 s. Both times lack a date, so a run of a
    // full day or more starts again from zero.
    if (s < 0) s += 24 * 3600;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString texteDuree(const QString& hms, bool simulation) {
    if (!simulation) return hms;
    return Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Duree_Simulation"), QStringLiteral("Simulation %1"), {hms});
}

QString texteStatutLigne(const QString& ligne) {
    const QString t = commentaireLigne(ligne);
    // The words are searched in the whole run line, not just in its comment, and upper and lower
    // case count as different.
    for (const char* mot : {"rattrappage", "_synchro", "retour", "avance"})
        if (ligne.contains(QLatin1String(mot))) return QStringLiteral(">> ") + t;
    return QStringLiteral("Pt. en cours : ") + t;
}

void Affiche_Progression_Decoupe(VueBloc& vue, const EtatAffichage& e) {
    // A real cut keeps its kind in the Tag: nothing is drawn then, but its
    // time runs, assisted or free alike.
    if (e.tag == QLatin1String("assist") || e.tag == QLatin1String("free")) {
        vue.setDuree(texteDuree(dureeEcoulee(e.debut, e.maintenant), e.simulation));
        return;
    }
    // With any other Tag even the elapsed time keeps its last text.
    if (e.tag != QLatin1String("0")) return;
    // The top view takes the gauge texts X1 and X2 into columns 9 and 10, the front view Y1 and Y2
    // into columns 11 and 12.
    if (e.devant == VueGraphique::Dessus) fil(vue, VueGraphique::Dessus, 9, e.positions[0], e.positions[1], e.machineLargeur);
    if (e.devant == VueGraphique::Face) fil(vue, VueGraphique::Face, 11, e.positions[2], e.positions[3], e.machineLargeur);
    // The time runs from the start, through the moves before and after the cut.
    vue.setDuree(texteDuree(dureeEcoulee(e.debut, e.maintenant), e.simulation));
    if (!e.ligne.contains(u'!')) return;
    QString statut;
    const bool aStatut = vue.statut(&statut);
    // A status that already holds ">>" is kept, and no profile point is marked, until other code
    // replaces that text. A missing status line does not block this branch: the point is still
    // marked.
    if (!aStatut || !statut.contains(QLatin1String(">>"))) {
        vue.montreStatut();
        vue.setStatut(texteStatutLigne(e.ligne));
        if (const auto r = numeroDeLigne(commentaireLigne(e.ligne))) pointAtteint(vue, *r);
    }
}

void Affiche_Bits_Port(VueBloc& vue, int valeur) {
    // Counts the binary digits, at least one. For 5 (101) it is 3: lamps 0 and 2 are lit, lamp 1
    // is hidden, and lamp 3 and those above are not touched.
    int chiffres = 1;
    for (unsigned v = unsigned(valeur) >> 1; v != 0; v >>= 1) ++chiffres;
    for (int k = 0; k < chiffres; ++k) vue.setLed(k, (unsigned(valeur) >> k) & 1u);
}

void Affiche_Leds(VueBloc& vue) {
    for (int k = 1; k <= 10; ++k) vue.setLed(k, true);
}

EtatAffichage AffichageDecoupe::etatPublie(const SourceAffichage& source) {
    EtatAffichage e;
    e.tag = source.tag;
    e.devant = source.devant;
    for (int i = 0; i < 4; ++i) e.positions[std::size_t(i)] = jauge().texte(i);
    e.machineLargeur = config().Machine_Largeur;
    e.ligne = decoupePubliee().ligne();
    e.debut = source.debut;
    // The time stands once the run's motion has ended.
    e.maintenant = maintenantDuRun(source.debut);
    e.simulation = g().Mode_Decoupe == 1;
    return e;
}

void AffichageDecoupe::rafraichir(VueBloc& vue, const SourceAffichage& source) {
    // Leaves before the remembered values are updated, so a change made while the form is closed
    // is still noticed at the next refresh.
    if (!g().Bloc_Ouvert.load()) return;
    Affiche_Progression_Decoupe(vue, etatPublie(source));
    const int bits = display().outputBits.load();
    // The first refresh draws the bits whatever their value, since the lamps have not been matched
    // to them yet.
    if (premier_ || bits != bits_) Affiche_Bits_Port(vue, bits);
    bits_ = bits;
    const std::uint64_t coupes = display().moteursCoupes.load();
    // Must follow the bits: when both changed since the last refresh, lamps 1 to 10 have to end
    // visible, and drawing the bits second could hide some again. The first refresh only notes the
    // count, so switch-offs from before it light nothing.
    if (!premier_ && coupes != moteursCoupes_) Affiche_Leds(vue);
    moteursCoupes_ = coupes;
    premier_ = false;
}

} // namespace vx::drive

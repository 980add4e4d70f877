#pragma once
// The live cut display: keeps the block form's displays in step with the
// machine while the wire moves. The wire's line in the placement view in
// front, the status line, the profile points reached, the elapsed time and
// the output-bit lamps are drawn by the window at display rate from what the
// motion publishes (the gauge, the executor's run line, the output bits and
// the motors' switching off); the motion loop never draws and never pumps
// events.
//
// The routines write into a VueBloc, the block form's displays as data: the
// block form implements it over its charts and controls, tests over memory.
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace vx::drive {

// The block form's charts: the top view, the front view, the profiles.
// Aucune: none of the two views is in front.
enum class VueGraphique { Aucune, Dessus, Face, Profils };

class VueBloc {
public:
    virtual ~VueBloc() = default;
    // A cell of a chart of the block form, rows and columns from 1. The
    // cell's value, nullopt for an empty cell; `existe` false for a row or
    // column the chart does not have.
    virtual std::optional<double> cellule(VueGraphique graphique, int ligne, int colonne, bool* existe) const = 0;
    // False when the chart has no such row or column.
    virtual bool setCellule(VueGraphique graphique, int ligne, int colonne, double valeur) = 0;
    // The status line Text14 of the status target (the wizard's while
    // CDS_Actif is true); false when it is missing.
    virtual bool statut(QString* texte) const = 0;
    virtual bool setStatut(const QString& texte) = 0;
    virtual void montreStatut() = 0;
    // Label32, the elapsed time.
    virtual void setDuree(const QString& texte) = 0;
    // The green lamps Led(0) to Led(10): visible or hidden.
    virtual bool led(int k) const = 0;
    virtual void setLed(int k, bool visible) = 0;
};

// The block form's displays held in memory (tests, and any caller without a
// window): charts as sparse grids of a given size.
class VueBlocMemoire : public VueBloc {
public:
    // A chart of `lignes` rows and `colonnes` columns, all cells empty.
    void ajouteGraphique(VueGraphique graphique, int lignes, int colonnes);
    std::optional<double> cellule(VueGraphique graphique, int ligne, int colonne, bool* existe) const override;
    bool setCellule(VueGraphique graphique, int ligne, int colonne, double valeur) override;
    bool statut(QString* texte) const override;
    bool setStatut(const QString& texte) override;
    void montreStatut() override { statutVisible = true; }
    void setDuree(const QString& texte) override { duree = texte; }
    bool led(int k) const override { return k >= 0 && k < 11 && leds[std::size_t(k)]; }
    void setLed(int k, bool visible) override;

    struct Grille {
        int lignes = 0;
        int colonnes = 0;
        std::map<std::pair<int, int>, double> cellules;
    };
    std::map<VueGraphique, Grille> graphiques;
    bool aStatut = true;
    QString texteStatut;
    bool statutVisible = false;
    QString duree;
    std::array<bool, 11> leds{};
    int ecrituresStatut = 0;
};

// What Affiche_Progression_Decoupe reads, as published when it runs.
struct EtatAffichage {
    QString tag;                       // the block form's Tag
    VueGraphique devant = VueGraphique::Aucune;   // the view in front (Graphique_Courant)
    std::array<QString, 4> positions;  // the gauge's X1, X2, Y1, Y2 texts
    double machineLargeur = 0;         // Machine_Largeur
    QString ligne;                     // the run line being executed
    QTime debut;                       // Debut_Decoupe
    QTime maintenant;                  // the time of day
    bool simulation = false;           // a simulation runs (Mode_Decoupe 1)
};

// What the block form tells the refresh: its Tag, the view in front
// (Graphique_Courant) and the start of the running cut (Debut_Decoupe).
struct SourceAffichage {
    QString tag;
    VueGraphique devant = VueGraphique::Aucune;
    QTime debut;
};

// Elapsed time from `debut` to `maintenant`, "hh:mm:ss" (over midnight counts on).
QString dureeEcoulee(const QTime& debut, const QTime& maintenant);

// The elapsed time as the block form shows it: "hh:mm:ss" for a cut; for a
// simulation the language file's "Duree_Simulation" of the section BLOC with
// the time put in ("Simulation hh:mm:ss"), so that it is never read as the
// time of a real cut.
QString texteDuree(const QString& hms, bool simulation);

// The status line of a run line whose comment is `t`: ">> " + t for a fixed
// move (the line holds "rattrappage", "_synchro", "retour" or "avance"),
// else "Pt. en cours : " + t.
QString texteStatutLigne(const QString& ligne);

// Affiche_Progression_Decoupe: the wire line of the view in front, the
// status line and the reached profile points, only while the Tag is "0";
// the elapsed time at every refresh of the run, whichever phase runs
// (pre-heat, positioning, cut, return). A failing step is skipped.
void Affiche_Progression_Decoupe(VueBloc& vue, const EtatAffichage& e);
// Affiche_Bits_Port: lamps 0 to L-1 (L the binary digits of the value, one
// for 0) show the value's bits; the lamps above keep their state.
void Affiche_Bits_Port(VueBloc& vue, int valeur);
// Affiche_Leds: lamps 1 to 10 visible, lamp 0 as it was.
void Affiche_Leds(VueBloc& vue);

// The display's refresh, called by the block form at display rate (about
// 30 times a second) on the window thread while it is open: reads the
// published state (the block form's model, the gauge, the executor's line,
// the output bits, the motors switched off since the last refresh) and
// draws what changed.
class AffichageDecoupe {
public:
    static constexpr int kPeriodeMs = 33;
    void rafraichir(VueBloc& vue, const SourceAffichage& source);
    // The state as published now: the block form's `source`, the gauge, the
    // configuration, the executor's line, the time.
    static EtatAffichage etatPublie(const SourceAffichage& source);

private:
    int bits_ = -1;
    std::uint64_t moteursCoupes_ = 0;
    bool premier_ = true;
};

} // namespace vx::drive

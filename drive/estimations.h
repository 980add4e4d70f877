#pragma once
// The cut estimates "ESTIM" ("ESTIMATIONS de la DECOUPE") as a model without
// a window: the present settings, the number of steps of the cut (the cut
// file builder run as an estimate), the durations, and the feed, heat and
// skin thicknesses suggested from the chosen foam material, which "Valider
// ces Données" hands back for the block form and the main window.
//
// The boxes "Text1(0)" .. "Text1(13)" are the model's texts; writing a box,
// by code or otherwise, runs its Change rule. The window shows them and the
// state of "Valider ces Données" and of the progress bar through the
// notifications below.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::drive {

// The duration text of T seconds: whole minutes "00", ":", whole seconds
// "00" (three digits of minutes from 100 on).
QString texteDuree(double secondes);

// The step period of a cut at a feed of `vitesse` mm/s, in seconds, as the
// stepping loop times it: 1000 x X1_mm / (vitesse x D), D = 750 on the
// port, on the board 600 while the gauge is shown, else 1000.
double periodeEstimee(double vitesse, bool carte);

// What "Calc" learns of the cut: the run file's steps, the steps the whole
// run outputs (positioning, catch-up, outline and return, as the run plans
// them), the seconds of pre-heat before the first step, and the verdict of
// the travel check when the run would be refused.
struct EstimationRun {
    std::int64_t total = 0;
    std::int64_t pasRun = 0;
    double prechauffe = 0;
    QString refus;
    // The run's time in seconds at a feed of `vitesse` mm/s.
    double secondes(double vitesse, bool carte) const;
};

// A foam material's law, from its list text "name;Chauffe_Min;V_Min;
// Chauffe_Max;V_Max_Mat;Epaisseur;Corde_Min;Corde_Max;Rayonnement_Min;
// Rayonnement_Max;". A field that is empty or not a number in the comma
// notation holds nothing.
struct MaterialLaw {
    std::optional<double> chauffeMin, vMin, chauffeMax, vMax, epaisseur;
    std::optional<double> cordeMin, cordeMax, rayonnementMin, rayonnementMax;
    // Rayonnement_Max as the list writes it: the root skin shown when it
    // cannot be interpolated.
    QString rayonnementMaxTexte;

    static MaterialLaw depuisListe(const QString& liste);
};

// What the estimate reads of the block form and the main window when it
// opens. Texts are shown in the boxes as the fields show them.
struct EstimationInputs {
    QString materiau;          // the material's list text (block form)
    QString peauEmplanture;    // the skins (main window)
    QString peauSaumon;
    int vitesse = 0;           // the block form's feed slider, mm/s
    QString chauffe;           // the block form's heat, as its caption shows it
    double chauffeMaximum = 0; // the maximum of the block form's heat slider
    QString cordeEmplanture;   // the chords (main window)
    QString cordeSaumon;
    double decalageX = 0;      // the block form's wing offsets, mm
    double decalageY = 0;
    int vitesseDecoupe = 0;    // the main window's cutting feed, mm/s
};

// "Valider ces Données": the block form's feed and heat sliders, the main
// window's skins; "découpes" is then checked.
struct EstimationChoice {
    int vitesse = 0;
    int chauffe = 0;
    QString peauEmplanture;
    QString peauSaumon;
};

class CutEnvironment;
// The run of a built cut planned from the gauge's position as the cut would
// run it from the block form (its verdict included).
EstimationRun estimeRun(std::int64_t total, const QString& fichierRun, CutEnvironment& env);

class Estimations {
public:
    // Runs the cut file builder as an estimate, reporting its progress
    // (0 to 100), and plans its run; nullopt when the build stopped.
    using Calcul = std::function<std::optional<EstimationRun>(const std::function<void(double)>& progression)>;

    // The boxes of this opening with their designed texts. Nothing of it
    // outlives the form.
    explicit Estimations(Calcul calcul);

    // Called with a box's index and its new text whenever it changes.
    std::function<void(int, const QString&)> boiteChangee;
    // Called when "Valider ces Données" or the progress bar changes.
    std::function<void()> etatChange;

    QString texte(int i) const;
    bool valideActif() const { return valideActif_; }
    bool barreVisible() const { return barreVisible_; }
    // The last "Calc": the run planned, and its time at the main window's feed.
    const std::optional<EstimationRun>& run() const { return run_; }
    double secondesRun() const;
    int barreValeur() const { return barreValeur_; }

    // Load: the present settings, the chords, the material's law.
    void Form_Load(const EstimationInputs& entrees);
    // "Calc": the builder with Mode_Decoupe 99 (back to 0 whatever happens),
    // the duration at the main window's feed, the step count, the suggestion.
    void Command2_Click();
    // "+" (0) up to V_Max, "-" (1) down to 1.
    void Command3_Click(int index);
    // "Valider ces Données": the sliders and the skins to write back; the
    // form then closes.
    EstimationChoice Command1_Click() const;
    // The Change rule of Text1(index).
    void Text1_Change(int index);

    // True on the board (Mode_USB not 0).
    static bool carte();

private:
    void ecrit(int i, const QString& t);
    double valeur(int i) const;
    void barre(bool visible, int valeur);

    std::array<QString, 14> boites_;
    EstimationInputs entrees_;
    MaterialLaw loi_;
    bool valideActif_ = false;
    bool barreVisible_ = false;
    int barreValeur_ = 0;
    Calcul calcul_;
    std::optional<EstimationRun> run_;
};

} // namespace vx::drive

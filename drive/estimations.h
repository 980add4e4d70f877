#pragma once
// The cut estimates "ESTIM" ("ESTIMATIONS de la DECOUPE") as a model without
// a window: the present settings, the number of steps of the cut (the cut
// file builder run as an estimate), the durations, and the feed, heat and
// skin thicknesses suggested from the chosen foam material, which "Valider
// ces Données" writes back into the block form and the main window.
//
// The boxes live in the form model "ESTIM" ("Text1(0)" .. "Text1(13)",
// "Rayonnement(0)" .. "Rayonnement(7)", "Command1", "ProgressBar1"); writing
// a Text1 box, by code or otherwise, runs its Change rule. The model reads
// and writes the form models "BLOC" and "Main".
#include "core/formmodel.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::drive {

// The duration text of T seconds: whole minutes "00", ":", whole seconds
// "00" (three digits of minutes from 100 on).
QString texteDuree(double secondes);

// The step period of a cut at a feed of `vitesse` mm/s, in seconds, as the
// stepping loop times it: 1000 x X1_mm / (vitesse x D), D = 750 on the
// port, 600 on the board (the cut shows the gauge).
double periodeEstimee(double vitesse, bool carte);

class Estimations : public QObject {
public:
    // Runs the cut file builder as an estimate, reporting its progress
    // (0 to 100); returns the run file's number of steps, or nullopt when
    // the build stopped.
    using Calcul = std::function<std::optional<std::int64_t>(const std::function<void(double)>& progression)>;

    // The model "ESTIM" of this opening, with its designed texts; the Text1
    // Change rules are connected. Nothing of it outlives the form.
    explicit Estimations(Calcul calcul);
    ~Estimations() override;

    FormModel& form() { return f_; }
    QString texte(int i) const;

    // Load: the present settings, the chords, the material's fields.
    void Form_Load();
    // "Calc": the builder with Mode_Decoupe 99 (back to 0 whatever happens),
    // the duration at the main window's feed, the step count, the suggestion.
    void Command2_Click();
    // "+" (0) up to V_Max, "-" (1) down to 1.
    void Command3_Click(int index);
    // "Valider ces Données": the sliders, the skins, "découpes". True: close the form.
    bool Command1_Click();
    // The Change rule of Text1(index).
    void Text1_Change(int index);

    // True on the board (Mode_USB not 0).
    static bool carte();

private:
    void ecrit(int i, const QString& t);
    double valeur(int i) const;

    FormModel f_{QStringLiteral("ESTIM")};
    Calcul calcul_;
};

} // namespace vx::drive

#pragma once
// The run of an action script (GO of the form "SAP"): the rows are checked,
// then run as one motion over a copy taken at GO. Pass 1 builds the step file
// of each circle row; pass 2 switches the motors on and runs the rows from
// top to bottom, each with its own heat request; at the end (also after STOP
// or an error) heat and motors are off and the stop flag is raised.
//
// A stop ends the run for good: no later leg, row, circle or return to the
// origin starts after it. A circle runs its own step file through the cut
// executor with no cut environment: no pre-heat, positioning, catch-up or
// end-of-cut returns.
#include "core/config.h"
#include "tools/scripttable.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace vx::tools {

// One point of the script circle, in diameter units from the start point.
struct PointCercle {
    double x = 0;
    double y = 0;
};

// The 23 points of a circle of diameter `d`: for a = 30, 45, ... 360 degrees,
// x = r sin a, y = r cos a - r (r = d / 2), divided by d and rounded to 12
// decimals; (0, 0) at 360 degrees exactly.
std::vector<PointCercle> cercleScript(double d);

// Builds the run file "DECOUPE.DPC" of a circle of diameter `d` in `dossier`
// through the segment writer (sides 1 and 2 merged) and the compaction; the
// step file "DECOUPE.TXT" never stays. False with the reason in `erreur`.
bool construitCercle(double d, const QString& dossier, const Config_Machine& config, QString* erreur = nullptr);

// The check of every row before anything moves: a value that is not a finite
// number, a circle of diameter 0 or less, an axis move, square or circle
// beyond the machine's travel (X: Machine_Longueur, Y: Machine_Hauteur).
struct RefusScript {
    int ligne = 0;       // grid row, from 1
    QString message;     // names the row
};
std::optional<RefusScript> verifieScript(const std::vector<Ligne_Script>& rows, const Config_Machine& config);

// The pause of a row: v x 1000 ms (single precision), at most 10 000 ms, on
// the program's clock, waited in slices of at most 50 ms; a stop ends it
// within a slice. False when stopped.
constexpr std::int64_t kTranchePauseNs = 50'000'000;
bool pauseScript(double v);

// What the run tells while it goes (on the motion thread).
struct ScriptHooks {
    // Every call of a drive routine, with its arguments as text ("1;30;30;0").
    std::function<void(const QString& routine, const QString& args)> appel;
    // A row of pass 2 starts and ends (grid row from 1).
    std::function<void(int row)> debutLigne;
    std::function<void(int row)> finLigne;
};

// The published state of the run, read by the window at display rate.
struct EtatScript {
    std::atomic<bool> enCours{false};
    std::atomic<int> ligne{0};    // grid row being run (0 none)
    std::atomic<int> passe{0};    // 1 building circles, 2 running
};
EtatScript& etatScript();

// The motion body: both passes over `rows` (step files in `dossier`) and the
// end sequence. The stop flag is not cleared here: GO clears it before.
void Execute_Script(const std::vector<Ligne_Script>& rows, const QString& dossier, const ScriptHooks& hooks = {});

// GO: an empty script does nothing (Vide); a refused row shows its message
// (Refuse, the row in `refus`); another motion running refuses the run
// (Occupe). Otherwise the stop flag is cleared and the run starts as a
// motion on a copy of the rows; `fin` runs on the window thread once it has
// ended and the machine is safe.
enum class Lancement { Lance, Vide, Refuse, Occupe };
Lancement Command4_Click(const std::vector<Ligne_Script>& rows, const QString& dossier, const ScriptHooks& hooks = {},
                         std::function<void()> fin = {}, RefusScript* refus = nullptr);

// STOP: raises the stop flag and switches the heat off.
void Command7_Click();

} // namespace vx::tools

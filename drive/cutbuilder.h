#pragma once
// Prepare_Decoupe: the cut file builder. Walks the root and the tip outline
// from their first to their last point so that both wire ends reach the same
// share of their contour together (the side behind advances alone, level
// sides advance together with their steps interleaved), inserts the chosen
// leading-edge clearance when both ends reach the leading edge, writes
// "DECOUPE.TXT", compacts it into "DECOUPE.DPC" and either hands the run file
// to the executor or, for an estimate, returns its number of steps.
//
// The builder takes everything it reads in a CutJob: it reads no chart and
// no form, and it never yields to the window system.
#include "core/config.h"
#include "core/pintables.h"
#include "drive/segment.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vx::drive {

// One cut outline: the rows as the chart gives them (outline units, in the
// order of the wire's path) and its extents (maximum minus minimum).
struct ContourDecoupe {
    struct Point {
        double x = 0;
        double y = 0;
    };
    std::vector<Point> points;
    double etendueX = 0;
    double etendueY = 0;
};

// The leading-edge clearance (the block form's list index; -1 none selected).
enum Degagement { Aucun = 0, Horizontal = 1, Carre = 2, Rectangle = 3 };

struct CutJob {
    ContourDecoupe emplanture;        // root outline, side 1
    ContourDecoupe saumon;            // tip outline, side 2
    bool aileGauche = false;          // "Aile Gauche": the root is cut on machine side plane W
    PlacementMachine placement;
    int degagement = Aucun;           // 0 to 3, -1 none
    double epaisseurEmplanture = 0;   // root thickness, mm (square and rectangle clearances)
    double fleche = 0;                // the wing's sweep, mm (becomes Fleche_Aile)
    Config_Machine config;
    PinTables pins;
    int mode = 0;                     // Mode_Decoupe: 0 cut, 1 simulation, 99 estimate
    bool blocOuvert = true;           // the block form is in use (the segment stepping's axis set)
    QString dossier;                  // folder of both files; empty: the program folder
};

// What the caller sees of the build while it runs.
struct CutHooks {
    // The progress value, 0 to 100 (the root's last row read over its row count).
    std::function<void(double)> progression;
    // Every step-file line as it is written.
    std::function<void(std::string_view)> ligne;
    // The executor: receives the run file of a cut or a simulation (not of an
    // estimate) once it is complete.
    std::function<void(const QString& fichierRun)> executer;
};

struct CutResult {
    bool arrete = false;          // the build stopped: nothing was compacted or run
    QString message;              // why it stopped, when a message was shown
    std::int64_t total = 0;       // steps of the run file (a complete build)
    QString fichierRun;           // the run file (a complete build)
    bool execute = false;         // the run file went to the executor
};

// Percentage along the contour of a point at x on an outline of X extent c,
// rounded to two decimals: first surface 100 (1 - x / c) / 2 (0 at the
// trailing edge, 50 at the leading edge), second surface 100 (0.5 + x / 2c).
double Pourcentage_Corde(double x, double c, bool secondeSurface);

// The side values of the wing: lengths and leading edges of both sides
// (millimetres on the machine side plane of each wire end).
struct ValeursCote {
    double longueurX = 0;
    double longueurY = 0;
    double bordAttaque = 0;
};
ValeursCote valeursEmplanture(const CutJob& job);
ValeursCote valeursSaumon(const CutJob& job);

// The tip's X axis: carriage 1 or 2 (by wing side and Panneau_Moteur).
int axeXSaumon(const CutJob& job);

// The number of fixed-move lines of a move over `distance` mm at `mm` per step.
std::int64_t lignesMouvement(double distance, double mm);

// Builds the cut. Sets Flag_Stop to 0, Debut_Decoupe to the time of day and
// Fleche_Aile to the sweep first. A segment that fails, an outline without
// rows or with a zero extent, or a failed file or compaction stops the build
// with a message (Flag_Stop := 1): nothing is compacted or run, the step file
// stays with what it holds.
CutResult Prepare_Decoupe(const CutJob& job, const CutHooks& hooks = {});

} // namespace vx::drive

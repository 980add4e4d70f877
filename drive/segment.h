#pragma once
// Segment_Pas: one straight segment of one cut outline turned into single
// wire steps, written as step lines (stepfile.h).
//
// A segment belongs to side 1 (the root, the first carriage) or side 2 (the
// tip, the second carriage). In direct mode its lines go straight to the step
// file; in merge mode the side-1 call keeps its steps in the row store and the
// side-2 call writes lines that carry the steps of both sides.
#include "core/config.h"
#include "core/pintables.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::drive {

class FichierPas;

// Where the wire ends run on the machine side planes 0 and W, in millimetres:
// the leading-edge (BA), trailing-edge (BdF), top and bottom lines, and the
// wing's bottom height at the panel end.
struct PlacementMachine {
    double X_BA_Cote0 = 0;
    double X_BdF_Cote0 = 0;
    double Y_Haut_Cote0 = 0;
    double Y_Bas_Cote0 = 0;
    double X_BA_CoteW = 0;
    double X_BdF_CoteW = 0;
    double Y_Haut_CoteW = 0;
    double Y_Bas_CoteW = 0;
    double Y_Bas_Fin = 0;
};

// What the segment stepping reads besides its arguments.
struct ContexteSegment {
    bool blocOuvert = false;      // the block form is in use (Bloc_Ouvert)
    bool aileGauche = false;      // "Aile Gauche" selected on the block form
    PlacementMachine placement;   // for side 2's sense reversal
    const Config_Machine* config = nullptr;  // pins and Panneau_Moteur
    const PinTables* pins = nullptr;         // Bits_Pas, Bits_Sens, Bits_Sens_Inv
};

// One kind of step: direction byte, step byte, labels. A segment has at most
// two kinds (the major axis alone, both axes).
struct RangeePas {
    std::uint8_t direction = 0;
    std::uint8_t pas = 0;
    std::string labels;
};
// The row store of a merge: the side-1 call empties and fills it, the side-2
// call reads it back. Each row is an index into the call's kinds of step.
struct StockageLignes {
    std::vector<RangeePas> sortes;
    std::vector<std::uint8_t> rangees;
    void clear() {
        sortes.clear();
        rangees.clear();
    }
    std::size_t size() const { return rangees.size(); }
};

// The arguments of one call, in the design's order (the row store and the
// step file are passed apart).
struct Segment {
    int mode = 0;              // 0 direct, 1 merge
    int cote = 1;              // 1 or 2
    double nouveauX = 0, ancienX = 0;
    double nouveauY = 0, ancienY = 0;
    double etendueX = 0, etendueY = 0;   // the outline's extents, outline units
    double longueurY = 0, longueurX = 0; // the millimetres the extents stand for
    double mmX = 0, mmY = 0;             // millimetres per step
    std::int64_t point = 0;              // the comment of every line
    // Where the wire end stood when the outline began, in outline units. The
    // wire is planned in whole steps from there: each end point is turned
    // into steps from the origin once, and the segment makes the difference
    // between its end and its start, so that the roundings of a whole
    // outline never add up and a closed outline ends where it began. Left
    // empty, the segment's own start is its origin (a segment by itself).
    std::optional<double> origineX, origineY;
};

// The labels and bits of the two axes that a call moves.
struct AxesSegment {
    char x[3] = "X1";
    char y[3] = "Y1";
    std::uint8_t pasX = 0, pasY = 0;
    std::uint8_t avantX = 0, arriereX = 0;   // Bits_Sens / Bits_Sens_Inv at the X direction pin
    std::uint8_t avantY = 0, arriereY = 0;
};
// The axis set of side `cote` (labels by wing side while the block form is in
// use, pins of the other carriage when Panneau_Moteur is 1). Throws
// vx::VxError 9 for a pin outside 2 to 9.
AxesSegment axesDuCote(int cote, const ContexteSegment& ctx);

// The heat value of a segment of `majeur` major-axis steps (10 to 20).
int chauffeSegment(std::int64_t majeur);

// Writes the segment's lines. Any error shows its text in a message box, sets
// the stop flag (vx::g().Flag_Stop := 1) and returns false; lines already
// written stay; the text shown goes to `message` when given. `fichier` may be
// null for a side-1 merge call.
bool Segment_Pas(const Segment& s, StockageLignes& stockage, FichierPas* fichier, const ContexteSegment& ctx,
                 QString* message = nullptr);

// The same without the message and the stop flag: throws vx::VxError.
void segmentPas(const Segment& s, StockageLignes& stockage, FichierPas* fichier, const ContexteSegment& ctx);

} // namespace vx::drive

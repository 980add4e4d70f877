#pragma once
// The calibration test cut of the materials form: a zigzag through a foam
// sample, stroke after stroke, with the wire heated at the point's heat and
// fed at its speed (both read live from the cut settings), until the heat
// button is released or the stop flag is raised.
//
// A pass is four strokes, both towers together: back along the cut axis by
// the stroke length, up (or down) by the step height, forward by the stroke
// length, up (or down) again. The wire climbs over two passes and comes
// back down over the next two. The lengths are read before every stroke, so
// a length changed during the cut applies to the next stroke.
//
// The body runs as a motion (lanceMouvement): on the motion thread in the
// program, inline in tests and the probe; whichever way it ends, the machine
// is left safe.
#include <functional>

namespace vx::drive {

struct ReglageCalibration {
    std::function<double()> longueurX;   // stroke length along the cut axis, mm
    std::function<double()> longueurY;   // step height, mm
};

struct CalibrationHooks {
    // Called after every stroke with the number of strokes done (and with 0
    // before the first one): where the window's events run during an inline
    // cut (tests, the probe press "Valid" there).
    std::function<void(int)> apresTrait;
};
CalibrationHooks& calibrationHooks();

// Motors on, heat on, then the passes while the heat button is pressed and
// the stop flag is not raised (both tested before each pass).
void Coupe_Calibration(const ReglageCalibration& r);

} // namespace vx::drive

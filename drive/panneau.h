#pragma once
// The moves of the main window's manual motion panel "Déplacements"
// (Frame5): the eight arrows Command1(0..7) jog one axis (or the same axis of
// both sides), the eight corner lights Option5(0..7) make an angled move,
// and with "Guillotine" every move is followed by its opposite. These are
// the motion bodies; the window switches its lights and starts them as
// motions (lanceMouvement).
#include "drive/jog.h"

namespace vx::drive {

// The opposite of an arrow or a light: 0 and 3, 1 and 2, 4 and 7, 5 and 6;
// -1 for any other index.
int Oppose(int index);

// The panel clears the stop flag when it starts one of these motions (on
// the window thread, so that a STOP pressed after the click always holds).
//
// The arrow `index`'s move: Deplacement_Axe with the index as
// code, both distances and "Synchroniser"; with "Guillotine", the opposite
// code again, in any case (after a STOP it ends at once); then heat off,
// motors off and Flag_Stop 1.
void Mouvement_Fleche(int index, const ReglageJog& r);

// The light `index`'s move: the slope 0 taken as 45; Deplacement_Direction with the index, and with "Guillotine" with the
// opposite index; then heat off, motors off and Flag_Stop 1.
void Mouvement_Lumiere(int index, ReglageJog r);

// STOP: Flag_Stop 1 (the running loop sees it at its next pass) and the heat off.
void Stop_Mouvement();

} // namespace vx::drive

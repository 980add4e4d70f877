#pragma once
// GO's two skin routines over the main window's model "Main". While the cut
// features are shown ("découpes", Togglebutton3), the block form works on the
// wing with its skins: GO and "Représentation du Bloc" grow the root chord
// and thickness (Text2, Text1) by twice the root skin (Text22) and the tip
// chord and thickness (Text3, Text4) by twice the tip skin (Text28); closing
// the block form takes the same amounts off again.
//
// The two routines form a pair: a growth is taken off once, by the amounts it
// added, whatever happened in between (a second opening, the cut features
// switched, a skin edited), so that every way in and out of the block form
// leaves the four fields as they were.
namespace vx {

// Grows the four fields when the cut features are shown and no growth is in
// force. Each skin is read as a number and doubled; each field's text is
// read as a number and the sum written back in the general number text.
// When one of the six texts is not a number nothing is written. Writing the
// fields runs none of their entry checks (they have none on a change).
void Peau_Ajoute();

// Takes the growth in force off the four fields; nothing when none is.
void Peau_Retire();

// True while a growth is in force.
bool Peau_Ajoutee();

} // namespace vx

#pragma once
// The wizard's block placement (tab "Positionnement"), the wing position and
// dihedral entries of tab "Vue Aile", the cut launch and STOP: the handlers
// of the placement side, over the model "F_CDS" (cds_model.h) and the block
// form's models.
//
// This side's sources are cds_placement.*, cds_superposition.* and
// cds_window_vues.cpp; the rest of ui/wizard calls only the entries below.
#include <QString>
#include <optional>

namespace vx {
class TextBoxRef;
}

namespace vx::cds {

class CdsForm;

// Connects the placement side's handlers to the model; install() calls it
// once, after the form's own handlers and before the numeric entry
// corrections are attached.
void connectePlacement(CdsForm& form);

// The refresh: the Click of PB_ACTUALIZE(index) (0 or 3).
void PB_ACTUALIZE_Click(int index);

// The cut launch (Command6; toolbar button 6 first makes tab 3 current).
void Command6_Click();

// STOP (Command4).
void Command4_Click();

// A click on a control of the placement side by name ("Command5(0)",
// "PB_ACTUALIZE(3)", "Command3"...); false for a name it does not handle.
bool clicPlacement(const QString& controle);

// A typed key (character code) in a text box of the placement side, `box`
// the box with the focus; the key to deliver (0 drops it), or nullopt for a
// box it does not handle.
std::optional<int> touchePlacement(const QString& controle, int key, const TextBoxRef* box);

} // namespace vx::cds

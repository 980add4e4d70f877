// The former editor's shaping tools: the notches, the doubler, "Symétrie",
// "Report", the highlight buttons and the picture's mouse.
#include "tools/formerdocument.h"

#include "tools/numformat.h"

#include "platform/numbers.h"

namespace vx::tools {

void FormerDocument::setCheckBox1(bool on) { CheckBox1 = on; }
void FormerDocument::setCheckBox2(bool on) { CheckBox2 = on; }
void FormerDocument::Doublage(int) {}
void FormerDocument::Symetrie() {}
void FormerDocument::Report() {}
void FormerDocument::clickI() {}
void FormerDocument::clickD() {}
void FormerDocument::setHScroll3(int v) { HScroll3 = v; }

void FormerPointEditor::mousePress(MouseButton button, double x, double y) { PointEditor::mousePress(button, x, y); }
void FormerPointEditor::mouseMove(MouseButton held, double x, double y) { PointEditor::mouseMove(held, x, y); }
void FormerPointEditor::dragStep(double x, double y) { PointEditor::dragStep(x, y); }
void FormerPointEditor::Report() {}

} // namespace vx::tools

/*
 * Keeps one program-wide pointer to a text box, null until set and never deleted here.
 */
#include "textbox.h"

namespace vx {
namespace { TextBoxRef* g_active = nullptr; }
TextBoxRef* activeTextBox() { return g_active; }
void setActiveTextBox(TextBoxRef* box) { g_active = box; }
}

// The editors in these tests report as in the program: through the dialogs
// each test scripts, and the main window's name boxes.
#include "ui/editors/editorhost.h"

namespace {
[[maybe_unused]] const bool installed = [] {
    vx::editors::installEditorHost();
    return true;
}();
} // namespace

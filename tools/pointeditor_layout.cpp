/*
 * Divides the window among the editor's controls: the picture gets what the fixed sizes leave, and
 * most other places follow from it.
 */
#include "tools/pointeditor_layout.h"

#include <algorithm>

namespace vx::tools {

EditorPlaces editorLayout(int H, int W, const EditorSizes& s) {
    EditorPlaces p;
    // Only sizes stop at zero; in a small window some lefts and tops go negative. With the default
    // sizes, H = 8000 gives 8000 - 1710 - 510 = 5780.
    const int picH = std::max(0, H - 2 * s.frame2Height - 2 * s.hscrollHeight);
    const int picW = std::max(0, W - s.grilleWidth - 4 * s.vscrollWidth);
    p.picQuadro = QRect(0, 0, picW, picH);
    p.frame2 = QRect(0, H - 2 * s.frame2Height, picW, s.frame2Height);
    p.hscroll2 = QRect(0, picH + s.hscrollHeight, picW, s.hscrollHeight);
    p.vscroll1 = QRect(picW + s.vscrollWidth, 0, s.vscrollWidth, picH);
    p.grille = QRect(W - s.grilleWidth - s.vscrollWidth, 0, s.grilleWidth, std::max(0, H - s.frame2Height));
    p.hscroll1Left = picW - s.hscroll1Width - s.vscrollWidth;
    p.hscroll3Left = p.hscroll1Left;
    p.label37Left = p.hscroll1Left + s.vscrollWidth;
    p.label3Left = p.label37Left;
    p.label2Left = p.label3Left - 2 * s.label2Width;
    p.label4Left = p.label2Left;
    return p;
}

} // namespace vx::tools

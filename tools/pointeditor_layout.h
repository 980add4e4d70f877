#pragma once
// Places of the point editor's controls for a window size (twips), as the
// editor form lays them out when it is resized.
#include <QRect>

namespace vx::tools {

struct EditorSizes {   // the fixed sizes of the design, twips
    int frame2Height = 855;
    int hscrollHeight = 255;
    int vscrollWidth = 255;
    int grilleWidth = 2895;
    int hscroll1Width = 1575;
    int label2Width = 735;
    int labelHeight = 255;
};

struct EditorPlaces {
    QRect frame2, picQuadro, hscroll2, vscroll1, grille;
    int hscroll1Left = 0, hscroll3Left = 0, label37Left = 0, label3Left = 0, label2Left = 0, label4Left = 0;
};

// H and W are the form's outer height and width.
EditorPlaces editorLayout(int H, int W, const EditorSizes& s = EditorSizes());

} // namespace vx::tools

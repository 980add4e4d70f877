#pragma once
// Sizes and places of the windows on this platform: the design gives each
// control a width in twips that held its text with the fonts of the design;
// here a text may need more. These services measure a control's text as the
// style draws it, widen the controls whose text is cut (not the font),
// keeping the design's arrangement, and place a window on its owner within
// the screen.
#include <QRect>

class QWidget;
class QHeaderView;
class QLabel;

namespace vx::mise {

// The width a control needs to show its whole text: the font's width of the
// text plus the style's margins (a check box's indicator, a button's frame, a
// group box's title margins); for a list box that drops down, its widest
// item with the box's frame and arrow. 0 for a control that shows no text of
// its own (a text box, a list, a custom drawing).
int largeurRequise(const QWidget* control);

// The width a top-level window needs for the window manager's title bar to
// show its whole title: the title in bold, and room for the bar's buttons
// (close, and on many desktops minimise and maximise even on a tool window)
// and margins, about seven text heights on the usual desktops.
int largeurTitre(const QWidget* window);

// The width each section of a header needs for its caption.
int largeurSection(const QHeaderView* header, int section);

// Widens, in a window laid out by positions, every visible control whose text
// is cut and every header section too narrow for its caption. The controls on
// the right of a widened control move right by what it grew beyond the gap
// between them, all of them at once so that columns stay aligned; a parent
// that no longer holds its children grows as well, up to the window. Controls
// managed by a layout are left to it. A window narrower than its title needs
// grows to it. Never narrows anything.
void ajusteTextes(QWidget* window);

// Makes a label's font small enough for its text line to fit the label's
// height (a row of graduation marks in the band left to it).
void policeDansSaHauteur(QLabel* label);

// Where a window of `size` (frame included) opens over `owner`: centred on the
// owner's frame (on the screen when there is no owner) and moved inside
// `available`, the screen's free area. A window larger than the area lies at
// its top-left corner.
QRect placeSurProprietaire(QSize size, const QRect& owner, const QRect& available);

// Places a top-level window as placeSurProprietaire says, on the screen of its
// owner (its parent window), its frame included.
void placeFenetre(QWidget* window);

// Keeps a window that is shown inside the screen's free area: moved in, and
// sized down to the area when it is larger.
void gardeDansEcran(QWidget* window);

} // namespace vx::mise

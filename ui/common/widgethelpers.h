#pragma once
// Window services the forms share that need the widgets themselves: a window
// kept above the others, the hand cursor, the whole percentage of a slider.
#include "platform/textbox.h"

class QWidget;
class QAbstractSlider;
class QKeyEvent;
class QLineEdit;

namespace vx {

// Keeps the window above all other windows, at its place and size.
void Premier_Plan(QWidget* window);

// Shows the hand cursor over `widget` (nullptr: the widget under the mouse).
void Curseur_Main(QWidget* widget = nullptr);

// Pourcentage (core/windowhelpers.h) of the slider's position and maximum.
int Pourcentage(const QAbstractSlider* slider);

// A line edit as the key filters see it.
class LineEditBox : public TextBoxRef {
public:
    explicit LineEditBox(const QLineEdit* e) : e_(e) {}
    QString text() const override;
    int selStart() const override;
    int selLength() const override;

private:
    const QLineEdit* e_;
};

// The character code of a key press as the key filters take it (8 Backspace,
// 13 Enter, 27 Esc), 0 for keys that type nothing (arrows...).
int codeTouche(const QKeyEvent* k);

} // namespace vx

#pragma once
// Window services the forms share that need the widgets themselves: a window
// kept above the others, the hand cursor, the whole percentage of a slider.
class QWidget;
class QAbstractSlider;

namespace vx {

// Keeps the window above all other windows, at its place and size.
void Premier_Plan(QWidget* window);

// Shows the hand cursor over `widget` (nullptr: the widget under the mouse).
void Curseur_Main(QWidget* widget = nullptr);

// Pourcentage (core/windowhelpers.h) of the slider's position and maximum.
int Pourcentage(const QAbstractSlider* slider);

} // namespace vx

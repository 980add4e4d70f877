#pragma once
// Each window puts the chosen language's texts on its form model when it
// loads and each time it becomes the active window, so that a language
// chosen in the main window reaches every open window at its next
// activation. A window gives its translation here once, in its constructor;
// `traduit` runs it at once (the probe's walk over every form, the tests).
#include <QString>
#include <functional>

class QWidget;

namespace vx::forms {

// `traduire` puts the current language's texts on the window's model
// (Traduire_Form, then Traduire_Specifique, then the texts the window builds
// itself). With `surActivation` it also runs each time the window becomes
// the active window; a window whose own activation handling translates
// already passes false. The translation goes with the window. The first
// window also gives the key filters the note of a refused key ("nombres
// entiers seulement"), read from the chosen language at each refusal.
void setTraduction(QWidget* window, std::function<void()> traduire, bool surActivation = true);

// Runs the window's translation now; false when it has none.
bool traduit(QWidget* window);

// `fn` runs after each translation of the window that holds `widget`, for a
// text the widget builds itself in the chosen language; it goes with the widget.
void apresTraduction(QWidget* widget, std::function<void()> fn);

} // namespace vx::forms

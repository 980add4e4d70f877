#pragma once
// The windows that other windows open by name ("TRONCONS", "BLOC", "SAP"...).
// Each window's library registers its own at start-up; the main window's menu
// entries and buttons open them through here, so that the main window needs
// no header of theirs. An entry whose window is not registered stays
// disabled.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vx::forms {

// Creates the window of a form over its owner; it is deleted when closed.
using FormMaker = std::function<QWidget*(QWidget* owner)>;

void registerForm(const QString& name, FormMaker make);
bool isRegistered(const QString& name);
// Forgets every registration (tests).
void clearRegistry();
// The registered form names (upper case), sorted.
QStringList registeredNames();
// Makes the window of a registered form over `owner` without showing it
// (the probe's walk over the forms); nullptr when none is registered.
QWidget* makeForm(const QString& name, QWidget* owner);

struct OpenMode {
    bool modal = false;      // shown modally over its owner (openForm returns when it closes)
    bool hidesMain = false;  // the main window is hidden while it is open
};

// Makes the window of a registered form over `owner` as openForm shows it:
// closed with the close path of a secondary window, its texts whole, placed
// on its owner within the screen; not shown yet. openForm and the probe's
// measure of the windows go through here, so that the window measured is
// the window shown. nullptr when none is registered or made.
QWidget* prepareForm(const QString& name, QWidget* owner);

// Opens a registered form over `owner`. A window that hid the main window
// shows it again when it closes. A window of that form that is open already
// is brought to the front instead of a second copy. False when no form of that name is
// registered (nothing is done then).
bool openForm(const QString& name, QWidget* owner, OpenMode mode);

// While a recorder is set, an opening is only recorded (form name, modal,
// main hidden) and no window is made: the probe and the tests.
using Recorder = std::function<void(const QString& name, bool modal, bool hidesMain)>;
void setRecorder(Recorder r);

// The window that hiding the main window hides and that closing shows again;
// the main window sets itself here.
void setMainWindow(QWidget* main);

} // namespace vx::forms

#pragma once
// The program folder (settings, Lang/, step files) and the program's own
// current folder for bare file names.
#include <QString>

namespace vx::folder {

// The program folder: $VORLIX_HOME when set; else chosen(executable()).
QString program();
// Forces the program folder (tests, the probe); empty text returns to the rules above.
void setProgram(const QString& dir);
// The folder of the executable.
QString executable();

// The shared data of an installed program (share/vorlix beside the bin folder
// that holds exeDir: the language files, the default VORLIX.INI, the help page
// and the sample files), or empty when the program in exeDir is not installed
// (a build or a portable copy).
QString installedData(const QString& exeDir);
// The folder of the program's own shared libraries: lib/vorlix of an
// installed program, else the executable's folder.
QString libraries();
// The program folder of the executable in exeDir, $VORLIX_HOME aside:
// - an installed program: the per-user folder, never the installed one, even
//   when that one is writable;
// - a build or a portable copy: its own folder when writable, else the
//   per-user folder.
// The per-user folder ($XDG_DATA_HOME/vorlix, default ~/.local/share/vorlix)
// gets at each start every default file it lacks (all the installed data, or
// Lang/ and VORLIX.INI of a read-only copy); the files it has are kept.
QString chosen(const QString& exeDir);

// A path inside the program folder, the name matched without regard to case
// when a file of that name exists in another case.
QString inProgram(const QString& name);

// The file `name` in `dir`, found without regard to case; when none exists,
// the path with the name as given.
QString findNoCase(const QString& dir, const QString& name);

// The settings file VORLIX.INI of the program folder.
inline QString settingsFile() { return inProgram(QStringLiteral("VORLIX.INI")); }
// The language folder Lang of the program folder.
QString langFolder();

// The folder that the last accepted file dialog pointed at (starts as the program folder).
QString current();
void setCurrent(const QString& dir);
// A bare name (no folder part) taken from the current folder; "\" accepted
// as a separator; absolute paths are returned as they are (native separators).
QString resolve(const QString& name);
// "\" and "/" both separate folders in stored paths; returns a native path.
QString fromStored(const QString& path);

} // namespace vx::folder

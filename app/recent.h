#pragma once
// The recent projects of the main window's file menu: the entries
// IM_RECENT(1) to IM_RECENT(4) (oldest first) under the separator IM_SEPa,
// kept in the section "Recent" of the settings file under the keys " 1" to " 4".

namespace vx {

// Mode 1 (start-up): fills the four entries from the settings file; a value
// of exactly one character (the default "0" of a missing key) hides its
// entry; the separator is shown while an entry is shown, else hidden.
// Mode 2 (end of the program): writes the caption of every shown entry to
// its key (the keys of hidden entries keep what the file holds), then records
// the current project as the last project.
// Mode 3 (after a project was opened): adds Projet_Courant unless it is
// empty or already holds an entry's caption; the first hidden entry takes it,
// else the entries move up by one and entry 4 takes it.
// Any other mode does nothing.
void Fichiers_Recents(int mode);

} // namespace vx

#pragma once
// The cut written as a G-code file for a CNC controller: the cut file
// builder over a job (in a folder of its own, nothing reaching the machine),
// then the run's G-code program (drive/gcode.h) from the gauge as it stands,
// saved whole or not at all. The block form's pre-cut box and menu and the
// probe's gcode-export come here.
#include "drive/gcode.h"

#include <QString>

namespace vx::drive {
class CutEnvironment;
struct CutJob;
}

namespace vx {

struct ExportGcode {
    bool ecrit = false;   // the file was written
    QString message;      // why not (the cut's own message, or the file and the system's reason)
    int lignes = 0;
    double secondes = 0;
};

// The options of the configuration: its axis letters and "S max".
drive::OptionsGcode optionsGcodeConfig();

// Builds the cut of `job` (run mode of a cut, whatever Mode_Decoupe holds),
// plans its run in `env` ("assist" or "free" as its state text says) and
// writes the program to `chemin` with LF line ends. A run refused by the
// travel check, or a build that stops, writes nothing and leaves a file of
// that name as it was; so does a failed write.
ExportGcode exporteGcode(const drive::CutJob& job, drive::CutEnvironment& env, const drive::OptionsGcode& o,
                         const QString& chemin);

// The same for the block form as the models hold it now (travailBloc(), its
// placement and pre-heat), cut `libre` (free) or assisted; the project's name
// in the file's comments.
ExportGcode exporteGcodeBloc(bool libre, const QString& chemin);

// The name the save dialog proposes: the project's name with ".gcode", in
// the program's current folder ("Nouveau.gcode" style names for a new
// project come from its file name as well).
QString nomGcodePropose();

// The file a chosen name stands for: ".gcode", ".nc" and ".ngc" (in any
// case) are kept, any other name gets ".gcode" added; empty when nothing
// was chosen.
QString cheminGcode(const QString& choisi);

} // namespace vx

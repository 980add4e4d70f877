#pragma once
// The cut on a grbl controller: its G-code (the cut's G-code export) and its
// run in place of the port's, over the link of drive/grbl.h.
#include "drive/grbl.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vx::drive {
class CutEnvironment;
}

namespace vx::drive::grbl {

// The G-code lines of a cut's run file (the G-code export of the cut, with
// the configuration's axis letters and S max), or nullopt when none can be
// made (the reason already told). Tests may put another in its place, or
// none.
using GenerateurGcode = std::function<std::optional<QStringList>(const QString& runFile, CutEnvironment& env)>;
GenerateurGcode& generateurGcode();

// The cut on the controller in place of Execute_Decoupe: the travel check
// as on the port, then the program's lines from generateurGcode(), streamed
// with the progress and the gauge; the outcome told to the user. The run
// file is deleted as the port's run does.
Resultat Execute_Decoupe_Grbl(const QString& runFile, CutEnvironment& env, const Options& o);

} // namespace vx::drive::grbl

#pragma once
// The DXF import behind the main window's "&Fichier DXF": the drawing read,
// converted and written as "<name>.dat" beside it (tools/dxf.h): the airfoil
// it holds at chord 1, the user choosing when several outlines can be one. A
// drawing that cannot be read, a malformed drawing or one that holds no
// outline that can be an airfoil shows one message (what it holds) and
// writes nothing; an existing profile file of that name is replaced only
// once the user said yes.
#include "platform/dialogs.h"
#include "tools/dxf.h"

#include <QString>
#include <optional>

namespace vx {

// What the last import did (the probe prints it).
struct ImportDxf {
    QString drawing;
    QString path;                     // the profile file written, empty when none
    tools::Dxf_Dessin dessin;
    tools::Dxf_Conversion conversion;
};
const ImportDxf& dernierImportDxf();

// The choice among the outlines of a drawing that can be an airfoil, as the
// import asks it (their kind, points and extent along X, and their outline).
ChoiceRequest demandeChoixDxf(const QString& drawingName, const tools::Dxf_Conversion& c);

// The helper object's Bulge2IJ (the program's helper object, else one loaded
// for the purpose); an empty function when none can be had.
tools::Bulge2IJFn bulge2IJ();

// Dxf_Import: the drawing at `drawing` (blanks around it ignored). Once the
// profile file is written, what the import did: the file's full path
// (`path`) and the drawing with its extents (`dessin.Min_X` ... `Max_Y`);
// nothing when no file was written.
std::optional<ImportDxf> Dxf_Import(const QString& drawing);

} // namespace vx

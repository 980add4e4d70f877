#pragma once
// The wizard's superposition preview of tab "Vue Aile": the section chart
// MSChart3 (vx::bloc::graphiqueCDS()) and the drawing Picture4.
#include <QString>

namespace vx::cds {

// Rebuilds the chart table and the drawing from the wizard's and the main
// window's fields.
void Trace_Superposition_CDS();

} // namespace vx::cds

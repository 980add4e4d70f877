#include "cds_superposition.h"

namespace vx::cds {

void Trace_Superposition_CDS() {}

} // namespace vx::cds

/*
 * Builds the one shared Globals at the first call of g().
 */
#include "globals.h"

namespace vx {
Globals& g() {
    static Globals globals;
    return globals;
}
} // namespace vx

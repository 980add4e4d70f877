#include "kivra.h"

namespace kivra {
const char* version() { return "1.0"; }
}

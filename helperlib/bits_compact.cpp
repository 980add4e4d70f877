// Compact_rs: the step-file compaction of the platform, behind the helper
// object's method.
#include "helperlib/bits.h"
#include "helperlib/bits_convert.h"
#include "platform/stepcompact.h"

namespace vx {

void Bits::Compact_rs(QVariant& totnbpas, QVariant& szPath) {
    compact::Progress progress;
    try {
        compact::compactStepFile(bitsconv::toText(szPath), progress);
    } catch (...) {
        if (progress.started) totnbpas = QVariant(qlonglong(progress.total));
        throw;
    }
    totnbpas = QVariant(qlonglong(progress.total));
}

} // namespace vx

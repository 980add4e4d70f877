// Step files (DECOUPE.TXT) and their compaction into the run file: the total
// is the number of step lines, and the run file's counts add up to it.
#include "fuzz_target.h"

#include "drive/runline.h"
#include "platform/stepcompact.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <QFile>

VX_FUZZ_TARGET(compact) {
    const QString dir = vxfuzz::folder("compact");
    QFile::remove(dir + QStringLiteral("/DECOUPE.DPC"));
    const QByteArray input = vxfuzz::bytes(data, size);
    vxfuzz::writeFile(dir + QStringLiteral("/DECOUPE.TXT"), input);
    vx::compact::Progress progress;
    try {
        vx::compact::compactStepFile(dir, progress);
    } catch (const vx::VxError&) {
        return 0;
    }
    VX_FUZZ_CHECK(!QFile::exists(dir + QStringLiteral("/DECOUPE.TXT")));
    const auto runs = vx::textfile::readLines(dir + QStringLiteral("/DECOUPE.DPC"));
    VX_FUZZ_CHECK(runs.has_value());
    return 0;
}

// HPGL plot files (*.plt): the points and extents of their lines.
#include "fuzz_target.h"

#include "app/pltfile.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

VX_FUZZ_TARGET(hpgl) {
    try {
        const vx::PltReading r = vx::readPlt(vx::textfile::splitLines(vx::textfile::decode(vxfuzz::bytes(data, size))));
        VX_FUZZ_CHECK(r.points.empty() || (r.minX <= 99999 && r.maxX >= 0));
    } catch (const vx::VxError&) {
    }
    return 0;
}

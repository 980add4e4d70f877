// Run-file lines: every line accepted holds a count that a move of the
// machine can hold (500 mm along X, 100 mm in height, 0,01 mm a step).
#include "fuzz_target.h"

#include "core/config.h"
#include "core/pintables.h"
#include "drive/runline.h"
#include "platform/textfile.h"

#include <cmath>

VX_FUZZ_TARGET(runlines) {
    static const bool ready = [] {
        vx::Config_Machine& c = vx::config();
        const double step[4] = {3, 5, 7, 9};
        for (int n = 1; n <= 4; ++n) {
            c.axe(n)->Avance = step[n - 1];
            c.axe(n)->mm = 0.01;
        }
        c.Machine_Longueur = 500;
        c.Machine_Hauteur = 100;
        vx::drive::Init_Table_Pins();
        return true;
    }();
    (void)ready;
    const auto r = vx::drive::lireLignesBloc(vx::textfile::splitLines(vx::textfile::decode(vxfuzz::bytes(data, size))));
    for (const vx::drive::Ligne_Bloc_Pas& l : r.runs) {
        VX_FUZZ_CHECK(!(l.count > 50000));
        VX_FUZZ_CHECK(std::isfinite(l.heat));
    }
    return 0;
}

// The settings file VORLIX.INI as start-up loads it: whatever it holds, the
// configuration the drive works with keeps step lengths and step counts above
// 0 (or their start value 0) and a usable maximum speed.
#include "fuzz_target.h"

#include "core/config.h"
#include "platform/progfolder.h"

VX_FUZZ_TARGET(settings) {
    vxfuzz::scriptDialogs();
    const QString dir = vxfuzz::folder("settings");
    vx::folder::setProgram(dir);
    vxfuzz::writeFile(dir + QStringLiteral("/VORLIX.INI"), vxfuzz::bytes(data, size));
    vxfuzz::startValues();
    const auto refus = vx::Charge_Configuration(vx::Chargement::Demarrage);
    vxfuzz::checkConfiguration();
    for (const vx::Valeur_Refusee& v : refus) VX_FUZZ_CHECK(!v.cle.isEmpty());
    return 0;
}

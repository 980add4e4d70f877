// Profile point files (*.dat): the reading of their lines and the load into a chart.
#include "fuzz_target.h"
#include "app/wingfields.h"

#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

VX_FUZZ_TARGET(profile) {
    vxfuzz::scriptDialogs();
    const QByteArray input = vxfuzz::bytes(data, size);
    try {
        (void)vx::geometry::readDat(vx::textfile::splitLines(vx::textfile::decode(input)));
    } catch (const vx::VxError&) {
    }
    // The load shows its own failures and leaves the chart as it was.
    const QString file = vxfuzz::folder("profile") + QStringLiteral("/P.DAT");
    vxfuzz::writeFile(file, input);
    vx::initMainFields();
    vx::g().Fichier_Emplanture = file;
    vx::Charge_Profil(1, vx::rootChart());
    return 0;
}

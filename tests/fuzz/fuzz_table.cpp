// A machine table (*.TAB) named by the settings file: loaded whole or not at
// all, and never with values the drive cannot work with.
#include "fuzz_target.h"

#include "core/config.h"
#include "platform/progfolder.h"

VX_FUZZ_TARGET(table) {
    vxfuzz::scriptDialogs();
    const QString dir = vxfuzz::folder("table");
    vx::folder::setProgram(dir);
    const QString table = dir + QStringLiteral("/M.TAB");
    vxfuzz::writeFile(dir + QStringLiteral("/VORLIX.INI"),
                      "[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\nX1_mm=0,00625\r\n"
                      "X2_mm=0,00625\r\nY1_mm=0,00625\r\nY2_mm=0,00625\r\n[Pas]\r\nX1_NbPas=200\r\n[Projet]\r\nMachine=" +
                          table.toUtf8() + "\r\n");
    vxfuzz::writeFile(table, vxfuzz::bytes(data, size));
    vxfuzz::startValues();
    (void)vx::Charge_Configuration(vx::Chargement::Demarrage);
    vxfuzz::checkConfiguration();
    return 0;
}

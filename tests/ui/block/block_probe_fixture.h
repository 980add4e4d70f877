#pragma once
// The program folder that the block form's probe commands run on: the
// machine and block settings of VORLIX.INI, and the project aile.cvb, a
// tapered wing of 400 mm without dihedral.
#include "../../probe_support.h"

namespace vxtest {

class BlockProbeFolder : public ProbeTest {
protected:
    // Writes VORLIX.INI and aile.cvb; `projectLines` end the project's section.
    void writeBlockFolder(const QByteArray& projectLines = {}) {
        write(QStringLiteral("VORLIX.INI"),
              "[Machine]\r\nLargeur=1000\r\nHauteur=300\r\nLongueur=1000\r\n"
              "[Bloc]\r\nHauteur=200\r\nLargeur=600\r\nLongueur=400\r\nMarge Gauche=100\r\nMarge a vide=50\r\n"
              "Marge inferieure=10\r\nMarge Haute=50\r\nMarge Basse=20\r\n");
        write(QStringLiteral("aile.cvb"),
              "[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=30\r\nCorde Saumon=100\r\n"
              "Epaisseur Saumon=20\r\nEnvergure=400\r\nAlign_User=20\r\nDiedre=0\r\n" +
                  projectLines);
    }
};

} // namespace vxtest

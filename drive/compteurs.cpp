/*
 * Connects the gauge and the stepping loops through callbacks: counted steps go to Maj_Compteurs,
 * motion state and output control go back.
 */
#include "compteurs.h"

#include "core/jauge.h"
#include "drive/drivestate.h"
#include "drive/jog.h"
#include "drive/stepoutput.h"

namespace vx::drive {

void installeJauge() {
    hooks().countStep = [](const QString& labels) { jauge().Maj_Compteurs(labels); };
    jauge().hooks.mouvementEnCours = [] { return mouvementEnCours(); };
    jauge().hooks.sortiesSures = [] { sortiesSures(); };
}

} // namespace vx::drive

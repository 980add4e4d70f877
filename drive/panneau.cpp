/*
 * Runs one panel action as a complete motion body: the move, its opposite when Check11 asks for
 * it, then heat off, motors off and the stop flag raised.
 */
#include "panneau.h"

#include "core/globals.h"
#include "drive/heat.h"
#include "drive/stepoutput.h"

namespace vx::drive {

int Oppose(int index) {
    static const int kOpposes[8] = {3, 2, 1, 0, 7, 6, 5, 4};
    return index >= 0 && index < 8 ? kOpposes[index] : -1;
}

void Mouvement_Fleche(int index, const ReglageJog& r) {
    const int sync = r.Check10 ? 1 : 0;
    // Each move reads the distance of its own side.
    auto axe = [&r, sync](int code) {
        const bool cote1 = code >= 0 && code < 4;
        const double d1 = cote1 ? distanceJog(r.Text12, champJog(true)) : 0;
        const double d2 = cote1 ? 0 : distanceJog(r.Text13, champJog(false));
        Deplacement_Axe(code, d1, d2, sync);
    };
    axe(index);
    // Opposites stay within 0 to 3 or 4 to 7, so the way back reads the same field: 5 returns as
    // 6, both with Text13.
    if (r.Check11) axe(Oppose(index));
    Chauffe_OnOff(0);
    Moteurs_Off();
    g().Flag_Stop = 1;
}

void Mouvement_Lumiere(int index, ReglageJog r) {
    // r is a copy: both moves get the 45, the caller's settings do not.
    if (r.Pente == 0) r.Pente = 45;
    Deplacement_Direction(index, r);
    if (r.Check11) Deplacement_Direction(Oppose(index), r);
    Chauffe_OnOff(0);
    Moteurs_Off();
    g().Flag_Stop = 1;
}

void Stop_Mouvement() {
    g().Flag_Stop = 1;
    Chauffe_OnOff(0);
}

} // namespace vx::drive

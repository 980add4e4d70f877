/*
 * Runs the calibration zigzag in the calling thread, reading its lengths, the heat button and the
 * stop flag afresh as it goes.
 */
#include "calibration.h"

#include "core/globals.h"
#include "heat.h"
#include "jog.h"
#include "reglage.h"
#include "stepoutput.h"

namespace vx::drive {

namespace {
constexpr int kXArriere = 2, kXAvant = 1, kYHaut = 3, kYBas = 0;
}

CalibrationHooks& calibrationHooks() {
    static CalibrationHooks h;
    return h;
}

void Coupe_Calibration(const ReglageCalibration& r) {
    Moteurs_On();
    Chauffe_OnOff(1);
    bool monte = true;
    int compteur = 0;
    int traits = 0;
    auto apres = [&traits] {
        if (calibrationHooks().apresTrait) calibrationHooks().apresTrait(traits);
    };
    auto trait = [&](int code, double d) {
        // Once stopped, the rest of the pass moves nothing (and powers no motor).
        if (g().Flag_Stop.load() == 1) return;
        Deplacement_Axe(code, d, d, 1);
        ++traits;
        apres();
    };
    apres();
    // Releasing the heat button lets the current pass finish its strokes; the stop flag makes the
    // strokes still to come do nothing.
    while (reglage().PB_Chauffe.load() == 1 && g().Flag_Stop.load() != 1) {
        trait(kXArriere, r.longueurX());
        trait(monte ? kYHaut : kYBas, r.longueurY());
        trait(kXAvant, r.longueurX());
        trait(monte ? kYHaut : kYBas, r.longueurY());
        // Counts passes above the start: 1, 2, then down through 1 to 0, where climbing resumes.
        // The direction changes only between passes, so both height steps of a pass go the same
        // way.
        compteur += monte ? 1 : -1;
        if (compteur > 1) monte = false;
        if (compteur == 0) monte = true;
    }
}

} // namespace vx::drive

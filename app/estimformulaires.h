#pragma once
// The cut estimates over the program's form models: what the estimate reads
// of the block form ("BLOC") and the main window ("Main") when it opens, and
// where "Valider ces Données" writes its choice back.
#include "drive/estimations.h"

namespace vx {

drive::EstimationInputs entreesEstimation();
// The block form's feed and heat sliders, the main window's skins, then
// "découpes" checked.
void appliqueEstimation(const drive::EstimationChoice& choix);

} // namespace vx

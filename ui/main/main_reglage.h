#pragma once
// The cut settings record: the heat and feed sliders, the heat percentage
// and level, the heat request with the start of its modulation period, the
// slope, the synchronised and guillotine options and the two jog distances.
// The controls of "Main" hold it; the values the drive reads on every pass
// are kept in step with them here.
#include <cstdint>

namespace vx::mainwin {

// The heat level on the heat scale (Valeur_Chauffe).
double valeurChauffe();
void setValeurChauffe(double v);

// The start of the current heat-modulation period and the clock's count per
// second (Debut_Periode_Chauffe, Frequence_QPC).
std::int64_t debutPeriodeChauffe();
std::int64_t frequenceQPC();

} // namespace vx::mainwin

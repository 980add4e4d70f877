#pragma once
// The start values that a configuration load finds, for the tests and the
// fuzz targets that load one: clean form models, a fresh configuration and
// block defaults, the first language, the parallel port at 888 and no board,
// the pin tables as the program starts them and the main window's feed bar
// over 1 to 10.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/pintables.h"

namespace vxtest {

inline void startValues() {
    vx::resetForms();
    vx::config() = vx::Config_Machine{};
    vx::blocDefauts() = vx::Bloc_Defauts{};
    vx::Globals& G = vx::g();
    G.Langue = QStringLiteral("0");
    G.Port_LPT = 888;
    G.Mode_USB = 0;
    vx::drive::Init_Table_Pins();
    vx::form(QStringLiteral("Main"))[QStringLiteral("HScroll1")].setRange(1, 10);
}

} // namespace vxtest

#include "main_windows.h"

#include "core/globals.h"

namespace vx::mainwin {

const std::vector<WindowCommand>& windowCommands() {
    static const std::vector<WindowCommand> table = {
        {"Command3", "SAP", false, true, {}},
        {"Command8", "F_CDS", false, true, [] { g().CDS_Actif = true; }},
        {"IM_MATERIAL", "MATERIAUX", false, true, {}},
        {"MN_CONFIG", "FrmConfig", false, true, [] { g().Tampon_Global = QStringLiteral("Loading"); }},
        {"IM_PROFIL", "EDIT_PROFIL", false, false, [] { g().Graphique_Courant = QStringLiteral("MSChart1"); }},
        {"IM_Fuselages", "EDIT_FUSELAGES", false, false, {}},
        {"IM_BROWSE", "BROWSER", true, false, {}},
        {"IM_BROWSER", "BROWSER", true, false, {}},
        {"IM_BROWSERs", "BROWSER", true, false, {}},
        {"IM_TTONCONS", "TRONCONS", true, false, {}},
    };
    return table;
}

} // namespace vx::mainwin

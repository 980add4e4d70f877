#pragma once
// The hooks of the block form: what its window does for the form's routines
// (bloc_forme.h) and for its placement rules (bloc_controller.h).
#include <QString>
#include <functional>

namespace vx::bloc {

// What the window (or, without a window, the probe and the tests) does for
// the form. Every entry may stay empty.
struct CrochetsForme {
    // The window goes away (the form has unloaded).
    std::function<void()> fermeFenetre;
    // Shows "WARN_DECOUPE" modally and returns once it has closed; the
    // dialog's window runs the Warn_* routines of bloc_forme.h.
    std::function<void()> warnDecoupe;
    // Shows the estimates form "ESTIM" modally and returns once it has closed.
    std::function<void()> estimations;
    // Gives the focus to "Manuel", "Picture3" or the form ("BLOC"); false
    // when the control cannot take it.
    std::function<bool(const QString& controle)> focus;
    // The gauge window kept on top of the others (Premier_Plan).
    std::function<void()> jaugePremierPlan;
    // Runs the layout again (the enlarge entries).
    std::function<void()> disposition;
    // A mouse move sent to the 3D view: button, shift, x, y.
    std::function<void(int, int, int, int)> sourisVue3D;
    // What the panels of the form built elsewhere do in the activation: fill
    // both material lists (Charge_Combo_Materiaux), select the saved
    // material in Combo3, set the 3D render style (Menu_Rendu with 2), and
    // the renderer's start on the 3D view at load (Engine_Init).
    std::function<void()> chargeMateriaux;
    std::function<void()> selectionMateriau;
    std::function<void(int)> menuRendu;
    std::function<void()> initVue3D;
    // Takes the skins off the main window's wing again (the main window's
    // skin routine that undoes GO's growth), at the close.
    std::function<void()> retirePeaux;
    // Rebuilds the form's 3D scene from its fields (Choix_Objet_3D), after
    // "&Ajustement auto".
    std::function<void()> choixObjet3D;
    // The live cut display: on (true) when a cut or a simulation starts, off
    // (false) once it has ended, whichever way.
    std::function<void(bool)> affichageDirect;
};
inline CrochetsForme& crochets() {
    static CrochetsForme c;
    return c;
}

} // namespace vx::bloc

#pragma once
// What the main window's handlers call in the other parts of the program:
// the profile charts and their outlines, the heat switch, the start-up and
// the recent-projects list. Each entry starts bound to the program's own
// routine; tests replace entries to watch the calls.
#include "app/startup.h"

#include <QImage>
#include <QString>
#include <functional>

namespace vx::mainwin {

struct Services {
    // Chart side: true the root chart "MSChart1", false the tip chart "MSChart3".
    std::function<bool(bool root)> chartVisible;
    // Rebuilds a chart's cut outline from its profile as loaded and the cut-feature fields.
    std::function<void(bool root)> Applique_Decoupes;
    // Puts a side's profile as loaded back into its chart.
    std::function<void(bool root)> restoreProfile;
    // Turns the tip chart's outline by the washout, in degrees.
    std::function<void(double washout)> Vrillage_Saumon;
    std::function<void()> Echelle_Graphiques;
    std::function<void()> Calcul_Epaisseur_Auto;
    std::function<void()> Calcul_Extremes;
    std::function<void()> Verif_Peau_Mortaise;
    // The chart plot rectangles' horizontal bounds (left, right), read and put back.
    std::function<std::pair<double, double>(bool root)> plotBounds;
    std::function<void(bool root, double left, double right)> setPlotBounds;
    // Heat on (non-zero) or off (0).
    std::function<void(int on)> Chauffe_OnOff;
    // The start-up routine run by the window's load, with the window's own
    // display routines as its hooks.
    std::function<void(const StartupHooks& hooks)> Init_Programme;
    // Connects the USB board's notifications to the window.
    std::function<void()> USB_Connect;
    // The recent-projects list: 1 fill the menu, 2 store it with the current project, 3 add the current project.
    std::function<void(int mode)> Fichiers_Recents;
    // Opens the profile file browser, modal; empty while the program has none.
    std::function<void()> openBrowser;
    // Closes every form of the program but the main window (each runs its own closing).
    std::function<void()> unloadOtherForms;
    // A picture of the root or the tip chart (the notes document); empty: none.
    std::function<QImage(bool root)> chartPicture;
    // Ends the process with the exit code.
    std::function<void(int code)> Kill_Process;
};

Services& services();
// Back to the program's own routines.
void resetServices();

} // namespace vx::mainwin

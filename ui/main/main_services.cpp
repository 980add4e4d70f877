/*
 * Gathers the work the main window asks of the charts, geometry, drive and application into one
 * table of callable entries. The table is built with the real routines on the first call of
 * services() and then shared by reference, so an entry replaced by one caller is what later
 * callers get. Entries that take a root flag pick the root or tip chart when called, not when the
 * table is built. resetServices() puts every default back.
 */
#include "main_services.h"
#include "app/wingfields.h"

#include "core/config.h"
#include "core/globals.h"
#include "app/recent.h"
#include "app/startup.h"
#include "drive/heat.h"
#include "drive/usblink.h"
#include "geometry/chartscales.h"
#include "geometry/extents.h"
#include "geometry/lespar_mortise.h"
#include "geometry/pipeline.h"
#include "geometry/profilechart.h"
#include "geometry/washout.h"
#include "main_model.h"
#include "profilechart.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

namespace vx::mainwin {

namespace {

ProfileChart& sideChart(bool root) { return root ? rootChart() : tipChart(); }

void closeOtherWindows() {
    // Without a widget application there are no windows to list; the cast gives null both for a
    // plain core application and for none.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Main")) continue;
        // The created test also takes in hidden windows that already have a native window.
        if (w->isWindow() && (w->isVisible() || w->testAttribute(Qt::WA_WState_Created))) w->close();
    }
}

void killProcess(int code) {
    // With an application, this only asks the event loop to end and returns, so the caller's next
    // lines still run; std::exit does not return.
    if (QCoreApplication::instance()) QCoreApplication::exit(code);
    else std::exit(code);
}

Services makeDefaults() {
    Services s;
    s.chartVisible = [](bool root) { return sideChart(root).isVisible(); };
    s.Applique_Decoupes = [](bool root) { vx::Applique_Decoupes(sideChart(root)); };
    s.restoreProfile = [](bool root) {
        sideChart(root).setChartData(root ? geometry::Data_Emplanture() : geometry::Data_Saumon());
    };
    s.Vrillage_Saumon = [](double washout) { vx::Vrillage_Saumon(tipChart(), washout); };
    s.Echelle_Graphiques = vx::Echelle_Graphiques;
    s.Calcul_Epaisseur_Auto = vx::Calcul_Epaisseur_Auto;
    s.Calcul_Extremes = vx::Calcul_Extremes;
    s.Verif_Peau_Mortaise = vx::Verif_Peau_Mortaise;
    s.plotBounds = [](bool root) {
        const ProfileChart& c = sideChart(root);
        return std::pair<double, double>(c.plotLeft(), c.plotRight());
    };
    s.setPlotBounds = [](bool root, double left, double right) {
        ProfileChart& c = sideChart(root);
        c.setPlotLeft(left);
        c.setPlotRight(right);
    };
    s.Chauffe_OnOff = drive::Chauffe_OnOff;
    s.Init_Programme = [](const StartupHooks& hooks) { Init_Programme(hooks); };
    s.USB_Connect = [] { drive::usbLink().USB_Connect(); };
    s.Fichiers_Recents = Fichiers_Recents;
    s.unloadOtherForms = closeOtherWindows;
    s.Kill_Process = killProcess;
    s.chartPicture = [](bool root) {
        // The view is a temporary one, sized and refreshed before the grab; the image returned
        // outlives it.
        ProfileChartView view(sideChart(root));
        view.resize(480, 300);
        view.refresh();
        return view.grab().toImage();
    };
    return s;
}

} // namespace

Services& services() {
    static Services s = makeDefaults();
    return s;
}

// Assigns into the same object, so references already obtained from services() stay valid and see
// the defaults.
void resetServices() { services() = makeDefaults(); }

} // namespace vx::mainwin

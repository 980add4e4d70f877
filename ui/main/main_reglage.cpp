// The cut settings handlers: heat slider, feed slider, heat request and jog
// distances.
#include "main_reglage.h"

#include "app/config.h"
#include "app/formmodel.h"
#include "app/windowhelpers.h"
#include "main_controller.h"
#include "platform/machineio.h"
#include "platform/numbers.h"

#include <atomic>
#include <cmath>

namespace vx::mainwin {

namespace {
// Kept here until the drive keeps the record it reads.
std::atomic<double> g_valeurChauffe{125};
std::atomic<std::int64_t> g_debutPeriode{0};
std::atomic<std::int64_t> g_frequence{1000000000};
} // namespace

double valeurChauffe() { return g_valeurChauffe; }
void setValeurChauffe(double v) { g_valeurChauffe = v; }
std::int64_t debutPeriodeChauffe() { return g_debutPeriode; }
std::int64_t frequenceQPC() { return g_frequence; }

void MainController::HScroll11_Change() {
    handler([this] {
        Control& slider = f_[QStringLiteral("HScroll11")];
        Control& indice = f_[QStringLiteral("Indice")];
        indice.setText(QString::number(Pourcentage(slider.value(), static_cast<int>(slider.maximum()))));
        const double percent = num::system(indice.text()).value_or(0);
        setValeurChauffe(std::floor(percent * config().Timer_Chauffe / 100));
    });
}

void MainController::HScroll1_Change() {
    handler([this] {
        const QString text = QString::number(f_[QStringLiteral("HScroll1")].value());
        f_[QStringLiteral("Indice1")].setText(text);
        form(QStringLiteral("TEST_Avance"))[QStringLiteral("T_Speed")].setCaption(text + QStringLiteral(" mm/s"));
    });
}

void MainController::PB_Chauffe_Click() {
    handler([this] {
        if (f_[QStringLiteral("PB_Chauffe")].value() != 1) return;
        // A new heat-modulation period starts now.
        g_frequence = 1000000000;   // the clock counts nanoseconds
        g_debutPeriode = io::clock().nowNs();
    });
}

void MainController::jogDistance(const QString& name) {
    Control& c = f_[name];
    if (c.text().isEmpty()) c.setText(QStringLiteral("0"));
    // A text that does not read as a number (a lone comma) becomes 0.
    c.setText(num::general(num::system(c.text()).value_or(0)));
}

void MainController::Text12_LostFocus() {
    handler([this] { jogDistance(QStringLiteral("Text12")); });
}

void MainController::Text13_LostFocus() {
    handler([this] { jogDistance(QStringLiteral("Text13")); });
}

} // namespace vx::mainwin

// The cut settings handlers: heat slider, feed slider, heat request and jog
// distances.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/windowhelpers.h"
#include "drive/reglage.h"
#include "main_controller.h"
#include "platform/machineio.h"
#include "platform/numbers.h"

#include <atomic>
#include <cmath>

namespace vx::mainwin {

void MainController::connectReglage() {
    // The drive reads the record on every pass of its loops: each control
    // that holds a field of it is copied into it whenever it changes.
    drive::Reglage_Decoupe& r = drive::reglage();
    auto mirror = [this](const char* name, std::function<void(const Control&)> copy) {
        Control& c = f_[QString::fromLatin1(name)];
        auto run = [&c, copy] { copy(c); };
        connect(&c, &Control::textChanged, this, run);
        connect(&c, &Control::valueChanged, this, run);
        run();
    };
    mirror("HScroll11", [&r](const Control& c) { r.HScroll11 = c.value(); });
    mirror("Indice", [&r](const Control& c) { r.Indice = static_cast<int>(num::system(c.text()).value_or(0)); });
    // The heat request: the drive keeps it and shows it on the button later,
    // from the motion thread. Only a switch-off is taken from the button's
    // state, so that a late display of an earlier "on" never asks for heat
    // again; the user's press asks for it (heatButtonPressed).
    mirror("PB_Chauffe", [&r](const Control& c) {
        if (c.value() == 0) r.PB_Chauffe = 0;
    });
    mirror("HScroll1", [&r](const Control& c) { r.HScroll1 = c.value(); });
    mirror("Indice1", [&r](const Control& c) { r.Indice1 = c.text(); });
    mirror("Pente", [&r](const Control& c) {
        if (auto v = num::system(c.text())) r.Pente = *v;
    });
    mirror("Check10", [&r](const Control& c) { r.Check10 = c.value() == 1; });
    mirror("Check11", [&r](const Control& c) { r.Check11 = c.value() == 1; });
    mirror("Text12", [&r](const Control& c) { r.Text12 = c.text(); });
    mirror("Text13", [&r](const Control& c) { r.Text13 = c.text(); });
}

void MainController::HScroll11_Change() {
    handler([this] {
        Control& slider = f_[QStringLiteral("HScroll11")];
        Control& indice = f_[QStringLiteral("Indice")];
        indice.setText(QString::number(Pourcentage(slider.value(), static_cast<int>(slider.maximum()))));
        const double percent = num::system(indice.text()).value_or(0);
        drive::reglage().Valeur_Chauffe = std::floor(percent * config().Timer_Chauffe / 100);
    });
}

void MainController::HScroll1_Change() {
    handler([this] {
        const QString text = QString::number(f_[QStringLiteral("HScroll1")].value());
        f_[QStringLiteral("Indice1")].setText(text);
        form(QStringLiteral("TEST_Avance"))[QStringLiteral("T_Speed")].setCaption(text + QStringLiteral(" mm/s"));
    });
}

void MainController::heatButtonPressed(bool on) {
    handler([this, on] {
        f_[QStringLiteral("PB_Chauffe")].setValue(on ? 1 : 0);
        drive::reglage().PB_Chauffe = on ? 1 : 0;
    });
}

void MainController::PB_Chauffe_Click() {
    handler([this] {
        if (f_[QStringLiteral("PB_Chauffe")].value() != 1) return;
        // A new heat-modulation period starts now.
        drive::Reglage_Decoupe& r = drive::reglage();
        r.Frequence_QPC = 1000000000;   // the program's clock counts nanoseconds
        r.Debut_Periode_Chauffe = io::clock().nowNs();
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

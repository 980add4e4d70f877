// The manual motion panel "Déplacements" (Frame5): the arrows, the corner
// lights, STOP, the slope reset, "Synchroniser" and "Guillotine". The moves
// themselves are the drive's (drive/panneau.h); they run as motions, so that
// STOP and the other controls stay live while the wire moves.
#include "core/formmodel.h"
#include "core/globals.h"
#include "drive/jog.h"
#include "drive/panneau.h"
#include "main_controller.h"
#include "platform/numbers.h"

namespace vx::mainwin {

namespace {

void lightsOff(FormModel& f) {
    for (int i = 0; i < 8; ++i) f.control(QStringLiteral("Option5"), i).setValue(0);
}

} // namespace

drive::ReglageJog MainController::reglageJog() {
    drive::ReglageJog r;
    r.Text12 = f_[QStringLiteral("Text12")].text();
    r.Text13 = f_[QStringLiteral("Text13")].text();
    r.Pente = num::system(f_[QStringLiteral("Pente")].text()).value_or(0);
    r.Check10 = f_[QStringLiteral("Check10")].checked();
    r.Check11 = f_[QStringLiteral("Check11")].checked();
    return r;
}

void MainController::Command1_Click(int index) {
    handler([this, index] {
        // While a motion runs, an arrow only stops it.
        if (drive::mouvementEnCours()) {
            g().Flag_Stop = 1;
            return;
        }
        lightsOff(f_);
        const drive::ReglageJog r = reglageJog();
        g().Flag_Stop = 0;
        drive::lanceMouvement([index, r] { drive::Mouvement_Fleche(index, r); });
    });
}

void MainController::Option5_Click(int index) {
    handler([this, index] {
        Control& light = f_.control(QStringLiteral("Option5"), index);
        if (light.value() == 0) return;
        // While a motion runs, a light only stops it and does not stay on.
        if (drive::mouvementEnCours()) {
            g().Flag_Stop = 1;
            light.setValue(0);
            return;
        }
        Control& pente = f_[QStringLiteral("Pente")];
        if (num::system(pente.text()).value_or(0) == 0) pente.setText(QStringLiteral("45"));
        const drive::ReglageJog r = reglageJog();
        g().Flag_Stop = 0;
        const bool started = drive::lanceMouvement([index, r] { drive::Mouvement_Lumiere(index, r); },
                                                   [this] { lightsOff(f_); });
        if (!started) lightsOff(f_);
    });
}

void MainController::Command2_Click() {
    handler([this] {
        drive::Stop_Mouvement();
        lightsOff(f_);
    });
}

void MainController::Command7_Click() {
    handler([this] { f_[QStringLiteral("Pente")].setText(QStringLiteral("0")); });
}

void MainController::Check10_Click() {
    handler([this] {
        form(QStringLiteral("TEST_Avance"))[QStringLiteral("Label2")].setVisible(f_[QStringLiteral("Check10")].checked());
    });
}

void MainController::Check11_Click() {
    handler([this] {
        Control& sync = f_[QStringLiteral("Check10")];
        if (f_[QStringLiteral("Check11")].checked()) {
            sync.setChecked(true);
            sync.setEnabled(false);
        } else {
            sync.setEnabled(true);
        }
    });
}

void MainController::IM_Jauge_Click() {
    handler([] {
        Control& visible = form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
        visible.setValue(visible.value() == 1 ? 0 : 1);
    });
}

void MainController::connectPanel() {
    for (int i = 0; i < 8; ++i)
        connect(&f_.control(QStringLiteral("Option5"), i), &Control::valueChanged, this, [this, i] { Option5_Click(i); });
    connect(&f_[QStringLiteral("Check10")], &Control::valueChanged, this, [this] { Check10_Click(); });
    connect(&f_[QStringLiteral("Check11")], &Control::valueChanged, this, [this] { Check11_Click(); });
    // "Synchro" on the gauge shows the box as it stands.
    Check10_Click();
}

} // namespace vx::mainwin

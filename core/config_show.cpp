// The configuration shown on the configuration form's controls.
#include "config.h"
#include "config_files.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/pintables.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <cmath>

namespace vx {

namespace cfg {

bool etatCaseValide(double v) {
    if (!std::isfinite(v)) return false;
    const double s = num::roundHalfEven(v);
    return s >= 0 && s <= 2;
}

int etatCase(double v) {
    if (!etatCaseValide(v)) throw VxError(380, QStringLiteral("Invalid property value"));
    return static_cast<int>(num::roundHalfEven(v));
}

} // namespace cfg

namespace {

QString nombre(double v) { return num::general(v); }
QString entier(std::int32_t v) { return num::general(double(v)); }

// One option of a pair selected, the other cleared.
void choisit(Control& oui, Control& non) {
    oui.setValue(1);
    non.setValue(0);
}

} // namespace

void Affiche_Configuration(FormModel& f) {
    Config_Machine& c = config();

    // Pins (step pins first, then direction pins), steps per turn, lost steps.
    for (int n = 1; n <= 4; ++n) f.control(QStringLiteral("Combo1"), 2 * (n - 1)).setText(nombre(c.axe(n)->Avance));
    for (int n = 1; n <= 4; ++n) f.control(QStringLiteral("Combo1"), 2 * n - 1).setText(nombre(c.axe(n)->Sens));
    f[QStringLiteral("Text1")].setText(nombre(c.X1.NbPas));
    f[QStringLiteral("Text2")].setText(nombre(c.X2.NbPas));
    f[QStringLiteral("Text3")].setText(nombre(c.Y1.NbPas));
    f[QStringLiteral("Text4")].setText(nombre(c.Y2.NbPas));
    f.control(QStringLiteral("P_Perdus"), 0).setText(nombre(c.X_Perdus));

    // With the USB board plugged in, the board's pin tables and masks take
    // the place of the port's.
    if (g().Mode_USB == -1) {
        drive::Init_Table_Pins_USB();
        drive::apresTablesUSB();
    }

    // Stored inversions: each inverted axis swaps its direction pin's levels
    // once (the tables were filled just before). X1 and X2 swap for any
    // value but 0, Y1 and Y2 only for 1.
    // The stored flags are read before the boxes are cleared: a box's own
    // handling may take its value into the record.
    const double inv[4] = {c.X1.Inv, c.X2.Inv, c.Y1.Inv, c.Y2.Inv};
    Control& check2 = f[QStringLiteral("Check2")];
    Control& check4 = f[QStringLiteral("Check4")];
    Control& check6 = f[QStringLiteral("Check6")];
    Control& check8 = f[QStringLiteral("Check8")];
    check2.setValue(0);
    check4.setValue(0);
    check6.setValue(0);
    check8.setValue(0);
    c.X1.Inv = inv[0];
    if (c.X1.Inv != 0) Inverse_Sens(1);
    check2.setValue(cfg::etatCase(inv[0]));
    c.X2.Inv = inv[1];
    if (c.X2.Inv != 0) Inverse_Sens(2);
    check4.setValue(cfg::etatCase(inv[1]));
    c.Y1.Inv = inv[2];
    if (c.Y1.Inv == 1) Inverse_Sens(3);
    check6.setValue(cfg::etatCase(inv[2]));
    c.Y2.Inv = inv[3];
    if (c.Y2.Inv == 1) Inverse_Sens(4);
    check8.setValue(cfg::etatCase(inv[3]));

    // Millimetres per step and machine size.
    f[QStringLiteral("Text17")].setText(nombre(c.X1.mm));
    f[QStringLiteral("Text16")].setText(nombre(c.X2.mm));
    f[QStringLiteral("Text15")].setText(nombre(c.Y1.mm));
    f[QStringLiteral("Text13")].setText(nombre(c.Y2.mm));
    f[QStringLiteral("Text7")].setText(nombre(c.Machine_Largeur));
    f[QStringLiteral("Text6")].setText(nombre(c.Machine_Longueur));
    f[QStringLiteral("Text8")].setText(nombre(c.Machine_Hauteur));

    // Board, port, external timer, motor position.
    f[QStringLiteral("Combo2")].setText(c.Carte);
    if (g().Port_LPT == 888) choisit(f[QStringLiteral("Option1")], f[QStringLiteral("Option2")]);
    else choisit(f[QStringLiteral("Option2")], f[QStringLiteral("Option1")]);
    f[QStringLiteral("Check1")].setValue(cfg::etatCase(c.Timer_Externe));
    if (c.Position_Moteur < -1 || c.Position_Moteur > 1) throw VxError(380, QStringLiteral("Invalid property value"));
    f[QStringLiteral("Combo3")].setListIndex(c.Position_Moteur);
    f[QStringLiteral("Combo_Gcode")].setListIndex(c.Gcode_Axes == QLatin1String("XYUV") ? 1 : 0);
    f[QStringLiteral("Text_SMax")].setText(nombre(c.Gcode_SMax));

    // Wing orientation, the three control pins, limit switches.
    if (c.Panneau_Moteur == 0) choisit(f[QStringLiteral("Option6")], f[QStringLiteral("Option7")]);
    else choisit(f[QStringLiteral("Option7")], f[QStringLiteral("Option6")]);
    f[QStringLiteral("ComboP")].setText(entier(c.Pin_Chauffe));
    f[QStringLiteral("ComboT")].setText(entier(c.Pin_Timer));
    f[QStringLiteral("ComboM")].setText(entier(c.Pin_Moteur));
    if (c.Butees.value_or(false)) choisit(f.control(QStringLiteral("Option8"), 0), f.control(QStringLiteral("Option8"), 1));
    else choisit(f.control(QStringLiteral("Option8"), 1), f.control(QStringLiteral("Option8"), 0));
}

} // namespace vx

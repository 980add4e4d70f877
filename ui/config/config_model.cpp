// The designed controls of the configuration form's model.
#include "config_form.h"

#include "core/numentry_model.h"
#include "platform/keyfilters.h"

namespace vx::frmconfig {

namespace {

// The literals of this file hold accented letters in UTF-8 ("Déplacements", "Butées"); a Latin-1
// conversion would split each into two wrong characters.
QString s(const char* t) { return QString::fromUtf8(t); }

// For controls addressed by name alone. Members of a control array need their index as well, so
// they go through f.control(name, i) instead.
void caption(FormModel& f, const char* name, const char* text) { f[s(name)].setCaption(s(text)); }

} // namespace

// Sets starting values only. The pin, board and G-code combos receive their lists but no chosen
// text, because the stored configuration supplies it when the form is activated.
void initConfigModel(FormModel& f) {
    f.setCaption(QStringLiteral("Configuration"));
    // Fixed border, 11625 x 8940 twips.
    f.setValue(QStringLiteral("Width"), 11625);
    f.setValue(QStringLiteral("Height"), 8940);

    Control& tabs = f[QStringLiteral("SSTab1")];
    tabs.setItems({s("Connexions Parallèle DB25 / USB"), s("Carte / Table")});
    tabs.setValue(0);

    // Tab 0: pins, inversions, motor table, lost steps, buttons, port.
    QStringList pins;
    // Only the data pins are offered, so entry i of the list is pin i + 2. All eight combos share
    // the list, so the same pin can be picked twice; prendPin() is what refuses the duplicate.
    for (int p = 2; p <= 9; ++p) pins << QString::number(p);
    for (int i = 0; i < 8; ++i) f.control(QStringLiteral("Combo1"), i).setItems(pins);
    const char* moteurs[4] = {"Moteur X1", "Moteur X2", "Moteur Y1", "Moteur Y2"};
    for (int i = 0; i < 4; ++i) f.control(QStringLiteral("Label_Moteur"), i).setCaption(s(moteurs[i]));
    caption(f, "Label_Avance", "Avance");
    caption(f, "Label_Sens", "Sens");
    // Axis n has its inversion box at Check(2n): X1 is Check2 and Y1, axis 3, is Check6.
    // Inversion_Change() takes the axis number, not the box number.
    for (const char* c : {"Check2", "Check4", "Check6", "Check8"}) caption(f, c, "Inv.");
    caption(f, "Label_NbPas", "Nbre de pas par tour");
    caption(f, "Label_mm", "Nbre de mm par Pas");
    caption(f, "Label_VMax", "V max (mm/sec)");
    caption(f, "Frame_Perdus", "Pas perdus");
    caption(f, "Label_Perdus", "X1 /  X2");
    f.control(QStringLiteral("P_Perdus"), 0).setText(QStringLiteral("0"));
    // Boxes whose change handling rewrites them (an empty or refused text
    // back to the value before): what is typed is taken when the box is
    // left, so that a box may be empty while it is typed.
    numentry::settleOnLeave(f[QStringLiteral("VMax")]);
    numentry::settleOnLeave(f.control(QStringLiteral("P_Perdus"), 0));
    caption(f, "Command5", "Swap");
    f.control(QStringLiteral("Command3"), 0).setCaption(s("&Rappeler Configuration d'origine"));
    f.control(QStringLiteral("Command3"), 1).setCaption(s("&Enregistrer Configuration"));
    // The index is the command: Command3_Click(1) is the save. The button starts hidden, as does
    // the menu entry IM_Save below.
    f.control(QStringLiteral("Command3"), 1).setVisible(false);
    f.control(QStringLiteral("Command3"), 2).setCaption(s("&tester"));
    caption(f, "Option1", "LPT1");
    caption(f, "Option2", "LPT2");
    f[QStringLiteral("Option1")].setValue(1);
    // Shows the outcome of Port_Test(), which writes OK or NOK here and replaces the white
    // background with the result's colour.
    f[QStringLiteral("Text10")].setEnabled(false);
    f[QStringLiteral("Text10")].setExtra(QStringLiteral("BackColor"), 0xFFFFFF);
    // Why the port test failed, empty until it does.
    f[QStringLiteral("Label_Port")].setCaption(QString());
    caption(f, "Label_Pin", "Pin");
    caption(f, "Label_RegD", "Reg D");
    caption(f, "Led_USB", "USB");

    // Tab 1: machine size, motors, board and special pins, limit switches,
    // wing orientation, the 3D preview and its options.
    caption(f, "Label_Largeur", "Largeur Machine  (mm)");
    caption(f, "Label_Longueur", "Longueur Machine (mm)");
    caption(f, "Label_Hauteur", "Hauteur Potences  (mm)");
    for (const char* t : {"Text6", "Text7", "Text8"}) {
        f[s(t)].setRange(30, 1500);
        f[s(t)].setStep(10);
    }
    caption(f, "Label_Moteurs", "Moteurs :");
    caption(f, "Label_Gcode", "G-code :");
    caption(f, "Label_SMax", "S max :");
    f[QStringLiteral("Combo_Gcode")].setItems({QStringLiteral("XYZA"), QStringLiteral("XYUV")});
    f[QStringLiteral("Combo3")].setItems({QStringLiteral("AR"), QStringLiteral("AV")});
    caption(f, "Frame_Ailes", "Ailes");
    caption(f, "Option6", "G/D");
    caption(f, "Option7", "D/G");
    caption(f, "Frame_Butees", "Butées");
    f.control(QStringLiteral("Option8"), 0).setCaption(QStringLiteral("On"));
    f.control(QStringLiteral("Option8"), 1).setCaption(QStringLiteral("Off"));
    // Index 0 is On, so the limit switches start as On; swapping the two captions would invert
    // what the default means.
    f.control(QStringLiteral("Option8"), 0).setValue(1);
    caption(f, "Frame_Carte", "Caractéristiques de la Carte");
    f[QStringLiteral("Combo2")].setItems({QStringLiteral("KORVEN"), QStringLiteral("PELTRA"), QStringLiteral("DUSKELORN"),
                                          QStringLiteral("FORNIX"), QStringLiteral("GRBL")});
    caption(f, "Label_Grbl", "Port série :");
    caption(f, "Command_Grbl", "Tester grbl");
    caption(f, "Label_PinP", "Pin Chauffe");
    caption(f, "Label_PinT", "Pin Timer");
    caption(f, "Label_PinM", "Pin Moteur");
    // Pins 14 and 16 are bits 1 and 2 of the control register and pin 17, offered for the motors,
    // is bit 3. The timer's pin 10 is an input of the parallel port, so it is not among the
    // control pins.
    f[QStringLiteral("ComboP")].setItems({QStringLiteral("14"), QStringLiteral("16")});
    f[QStringLiteral("ComboT")].setItems({QStringLiteral("10")});
    f[QStringLiteral("ComboM")].setItems({QStringLiteral("17")});
    caption(f, "Check1", "Timer externe");
    const char* vues[3] = {"Surface", "Filaire", "Transp."};
    for (int i = 0; i < 3; ++i) f.control(QStringLiteral("Option3"), i).setCaption(s(vues[i]));
    f.control(QStringLiteral("Option3"), 0).setValue(1);

    // The frame "Déplacements" (its handlers are the machine tests').
    caption(f, "Frame_Deplacements", "Déplacements");
    caption(f, "Label_Gauche", "Axe gauche");
    caption(f, "Label_Droit", "Axe Droit");
    // Both jog distances start above zero because Command1_Click() refuses an empty or zero
    // distance with a message and moves nothing.
    f[QStringLiteral("Text12")].setText(QStringLiteral("10"));
    f[QStringLiteral("Text9")].setText(QStringLiteral("10"));
    caption(f, "Check10", "Synchroniser");
    caption(f, "Check11", "Guillotine");
    caption(f, "Command2", "STOP");
    caption(f, "Label_Vitesse", "Vitesse Avance");
    caption(f, "Label_mms", "mm/s");
    f[QStringLiteral("HScroll1")].setRange(1, 10);
    caption(f, "Frame9", "Chauffe");
    caption(f, "PB_Chauffe", "On/Off");
    Control& chauffe = f[QStringLiteral("HScroll11")];
    // The maximum must stay above 0: HScroll11_Change() returns at once otherwise, and neither the
    // percentage shown nor the drive's heat value would follow the bar.
    chauffe.setRange(1, 250);
    chauffe.setStep(5);
    chauffe.setExtra(QStringLiteral("LargeChange"), 10);
    caption(f, "Label_Pourcent", "     %");
    caption(f, "Frame8", "Etalonnage de la Chauffe");
    caption(f, "Label_Etalonnage", "Etalonnage");
    Control& etalon = f[QStringLiteral("HScroll2")];
    // Keep the same range as HScroll11: HScroll2_Change() copies the raw value across, so 200 here
    // becomes 200 there, and the two percentages agree only if both maxima do.
    etalon.setRange(1, 250);
    etalon.setStep(5);
    etalon.setExtra(QStringLiteral("LargeChange"), 10);
    // Command4 works in start/stop pairs, 0 with 1 and 2 with 3, with one button of a pair shown
    // at a time. For button 3 the visibility is also the run state: connecteTests() copies it into
    // the flag that keeps the timer loop going, so it must start hidden.
    f.control(QStringLiteral("Command4"), 1).setVisible(false);
    f.control(QStringLiteral("Command4"), 3).setVisible(false);
    f[QStringLiteral("Text11")].setText(QStringLiteral("0"));
    // The timer loop writes its measurement here, rounded down to a whole number; the lock keeps
    // the user from typing over it.
    f[QStringLiteral("Text11")].setLocked(true);
    f[QStringLiteral("Label42")].setCaption(QStringLiteral("Chauffe Manuel"));
    // Shown once the timer test starts, by Command4_Click(2), and hidden again by its stop button.
    f[QStringLiteral("Label42")].setVisible(false);

    // Menus.
    caption(f, "IM_QUIT", "&Quitter");
    caption(f, "IM_TABLES", "&Tables");
    caption(f, "IM_SELECT_TABLE", "&Sélectionner une Table");
    caption(f, "IM_ADD_TABLE", "&Ajouter une nouvelle table");
    caption(f, "IM_SEP", "-");
    caption(f, "IM_ORIGINE", "&Rappeler Configuration d'Origine");
    caption(f, "IM_Save", "&Enregistrer");
    f[QStringLiteral("IM_Save")].setVisible(false);
    caption(f, "IM_Jauge", "&Jauge");
    caption(f, "IM_Jauge_Show", "&Jauge");
    f[QStringLiteral("IM_Jauge_Show")].setExtra(QStringLiteral("Shortcut"), QStringLiteral("F12"));
}

// The name is matched without regard to case. The result can be an empty function, which throws
// when called, so a caller has to test it first.
std::function<std::int16_t(std::int16_t, const TextBoxRef&)> filtreTouches(const QString& name) {
    const QString n = name.toLower();
    for (const char* e : {"text1", "text2", "text3", "text4", "text9", "text12"})
        if (n == QLatin1String(e))
            return [](std::int16_t k, const TextBoxRef& box) { return keys::verifInteger(k, &box, false); };
    for (const char* d : {"text17", "text16", "text15", "text13", "vmax"})
        if (n == QLatin1String(d)) {
            // Worked out here and captured by value, since the returned filter outlives this call
            // and its local n.
            const bool negatif = n == QLatin1String("text17");
            return [negatif](std::int16_t k, const TextBoxRef& box) { return keys::verifDecimal(k, &box, negatif); };
        }
    return {};
}

} // namespace vx::frmconfig

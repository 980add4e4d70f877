#pragma once
// The machine configuration: one record owned by the application, read and
// written in place by every subsystem (the drive takes its pins, steps and
// speeds from it, the block form its machine size, the configuration form
// shows and edits it).
//
// Field names follow the settings keys: the key "X1_Avance" is
// config().X1.Avance, "Y2_mm" is config().Y2.mm, and so on.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx {

class FormModel;

// The settings of one axis. X1 and Y1 move the root end of the wire, X2 and
// Y2 the tip end; X runs along the chord, Y is the height.
struct Axe {
    double Avance = 0;   // data pin (2 to 9) of the axis's step signal
    double Sens = 0;     // data pin (2 to 9) of the axis's direction signal
    double Inv = 0;      // direction inverted: 0 or 1 (the "Inv." box; 2 shows it greyed)
    double NbPas = 0;    // motor steps per turn
    double mm = 0;       // millimetres of travel per step
};

struct Config_Machine {
    Axe X1, X2, Y1, Y2;

    double X1_TpsMini = 1000;        // minimum step time; loaded and saved back only
    double V_Max = 6;                // maximum feed speed, mm/s
    double X_Perdus = 0;             // lost steps of the X axes (backlash), mm
    double Machine_Largeur = 0;      // key "Largeur": distance between the two towers, mm
    double Machine_Hauteur = 0;      // key "Hauteur": vertical travel, mm
    double Machine_Longueur = 0;     // key "Longueur": travel along X, mm
    QString Carte;                   // board type, at most 6 characters as loaded ("GRBL": a grbl controller on a serial port)
    std::int32_t Position_Moteur = 0; // key "Position Moteur": 0 "AR", 1 "AV"
    std::int32_t Panneau_Moteur = 0;  // key "Panneau Moteur": 0 "G/D", 1 "D/G"
    std::optional<bool> Butees;      // limit switches; unset until a table is loaded or the user chooses
    std::int32_t Pin_Moteur = 17;    // motor-enable output pin (a board mask while the board is used)
    std::int32_t Pin_Timer = 10;     // external timer input pin
    std::int32_t Pin_Chauffe = 16;   // heat output pin (a board mask while the board is used)
    double Timer_Chauffe = 250;      // heat scale: number of levels of the heat modulation
    double Timer_Externe = 1;        // use of the external timer: 1 yes, 0 no
    // The parallel-port base address (key "LPT") is the shared vx::g().Port_LPT.
    QString Table_Courante = QStringLiteral("Default"); // current machine table, "Default" for the settings file
    // A CNC controller's G-code (section "Gcode"): the axis letters of side 2
    // (key "Axes": "XYZA" or "XYUV") and the spindle value of 100 % heat
    // (key "S_Max", above 0).
    QString Gcode_Axes = QStringLiteral("XYZA");
    double Gcode_SMax = 1000;

    QString Grbl_Port;               // the grbl controller's serial device ("/dev/ttyUSB0")
    std::int32_t Grbl_Vitesse = 115200; // its speed, baud

    // Axis by number: 1 X1, 2 X2, 3 Y1, 4 Y2; nullptr for any other number.
    Axe* axe(int n);
    const Axe* axe(int n) const;
};

// The one configuration of the program.
Config_Machine& config();

// The block defaults kept in the settings file's section "Bloc" (mm), inputs
// of the block placement.
struct Bloc_Defauts {
    double Bloc_Largeur = 0;
    double Bloc_Hauteur = 0;
    double Bloc_Longueur = 0;
    double Marge_Gauche = 0;
    double Marge_Haute = 0;
    double Marge_Basse = 0;
    double Marge_a_Vide = 0;
    double Marge_Inferieure = 0;
};
Bloc_Defauts& blocDefauts();

// Exchanges the forward and reverse direction entries of the pin tables at
// the direction pin of axis n (1 X1, 2 X2, 3 Y1, 4 Y2). Any other axis
// number, or a direction pin outside 2 to 9, does nothing. Calling it twice
// restores the tables.
void Inverse_Sens(int n);

// ---- Settings file "VORLIX.INI" and machine tables "*.TAB" ----

// A value of the settings file that was not taken, with where it stood and
// why (the error's number and text); its key kept its previous value.
struct Valeur_Refusee {
    QString fichier, section, cle, valeur;
    int numero = 0;
    QString texte;
};

// Loads the settings file of the program folder and, through it, the current
// machine table; rebuilds the pin tables and shows the configuration on the
// configuration form. Every key is read: a value that cannot be used (one
// that does not convert, and the values that would make the drive misbehave:
// a step length or a step count of 0 or less, a maximum speed that is not a
// number of whole feed-bar steps above 0) is refused, its key keeps the value
// it had (at start the start value), and one message at the end names the
// file and every refused key. A language index other than 0, 1 and 2 is
// taken as it stands: it names no language file and no menu entry. Returns
// the refused values.
// At start (`Chargement::Demarrage`) the main window's feed bar is also put
// at half its range; a later load leaves it alone. `projetStocke`, when
// given, receives the last project's path as the settings file stores it
// (key "CVB" of "Projet", "0" when there is none); it is left untouched when
// the load ends before that key.
enum class Chargement { Reprise, Demarrage };
std::vector<Valeur_Refusee> Charge_Configuration(Chargement moment = Chargement::Reprise,
                                                 std::optional<QString>* projetStocke = nullptr);

// Loads a machine table: mode 0 the one the settings file names as current,
// any other mode one chosen in the file dialog. A table that fails to load
// leaves the configuration as it was and says which table and key failed.
// Returns true when a table was loaded.
bool Charge_Table(int mode);

// Copies the machine fields of the configuration form into the record and
// writes every machine key: mode 1 to a new table named in the save dialog,
// any other mode to the current table, or to the settings file when none is
// current.
void Save_Table(FormModel& form, int mode);
// The configuration form's full save: Save_Table to the current target, then
// the block defaults, the port and the language in the settings file.
void Save_Configuration(FormModel& form);
// What Save_Configuration and Save_Table_Courante would write with the form
// as it stands (machine keys, block defaults, port, language, current
// table), as the lines of one document; nothing is written and the
// configuration is left as it was. Two previews differ when a save would
// change what the files hold.
QStringList Apercu_Configuration(FormModel& form);
// "CVB" (the current project) and "Machine" (the current table) of the
// settings file's section "Projet".
void Save_Projet_Courant();
// The same without a message: false with the system's reason when the
// settings file cannot be written.
bool Save_Projet_Courant(QString* raison);
void Save_Table_Courante();

// Puts the configuration on the configuration form's controls and applies the
// stored direction inversions to the freshly filled pin tables (with the USB
// board plugged in, the board's tables first).
void Affiche_Configuration(FormModel& form);

} // namespace vx

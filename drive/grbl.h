#pragma once
// A grbl 1.1 controller on a serial port: the link (open, banner, state),
// the streaming of a program's G-code lines with grbl's character-counting
// rule, its status reports mapped back to the position gauge, STOP as a feed
// hold then a soft reset, and grbl's error and alarm codes in the user's
// language.
//
// The streaming runs on the motion thread like every other motion (inline in
// tests and the probe) and honours the stop flag at every pass. While the
// port is open its descriptor is registered with the last gasp
// (platform/lastgasp.h), so that the program's safe state, a signal or a
// crash sends '!' and 0x18 to the controller.
//
// The cut itself (its G-code and its run) is drive/grblcut.h's; nothing here
// writes a cut's path.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace vx::drive::grbl {

// grbl's receive buffer: never more than this many bytes sent and not yet
// answered.
constexpr int kTampon = 127;

// The meaning of grbl 1.1's "error:N" and "ALARM:N", in the user's language
// ("N" and "unknown code" for a code grbl 1.1 does not have).
QString sensErreur(int n);
QString sensAlarme(int n);
// The full message of an error or alarm line of the controller, at program
// line `ligne` (1-based, 0: none), or "" when `reponse` is neither.
QString messageReponse(const QByteArray& reponse, int ligne);

// A status report "<Idle|MPos:1.000,2.000,0.000,0.000|FS:0,0|WCO:…>".
struct Statut {
    QString etat;                                  // "Idle", "Run", "Hold:0", "Alarm"…
    std::optional<std::array<double, 4>> mpos;     // machine position, per the controller's axes
    std::optional<std::array<double, 4>> wpos;     // work position, when reported instead
    std::optional<std::array<double, 4>> wco;      // work coordinate offset, when reported
};
std::optional<Statut> litStatut(const QByteArray& ligne);

// The gauge's four positions (X1, X2, Y1, Y2 in mm) from the controller's
// four axes in the order of `axes` ("XYZA" or "XYUV": the first two are side
// 1's X and Y, the last two side 2's).
std::array<double, 4> versJauge(const std::array<double, 4>& controleur);
std::array<double, 4> depuisJauge(const std::array<double, 4>& jauge);

// A number as a G-code word takes it: a decimal point, at most 4 decimals.
QString nombreGcode(double v);

struct Options {
    QString port;                    // "/dev/ttyUSB0"
    int vitesse = 115200;            // baud
    QString axes = QStringLiteral("XYZA");
    int attenteBanniereMs = 2000;    // the banner's wait before a soft reset
    int arretApresLigne = -1;        // a STOP raised once this many lines are answered (probe)
    // Sets the controller's work coordinates to the gauge before the program
    // (G10 L20 P1), so that a program in the gauge's millimetres lands where
    // the gauge says.
    bool caleSurJauge = true;
    // Writes the controller's positions into the gauge while it runs.
    bool majJauge = true;
};

// What a run or a connection gave.
struct Resultat {
    bool connecte = false;
    QString banniere;                // "Grbl 1.1h ['$' for help]"
    QString etat;                    // the last state reported
    int lignes = 0;                  // program lines answered "ok"
    int total = 0;                   // program lines
    bool arrete = false;             // stopped (STOP, error, alarm, lost port)
    QString erreur;                  // the message for the user ("" when none)
    std::optional<std::array<double, 4>> position;  // gauge order X1 X2 Y1 Y2, mm (work frame)
    int maxEnAttente = 0;            // the most bytes ever waiting for an "ok"
};

// Opens the port, waits for the banner and reads the state, then closes.
// An ALARM state is reported with its meaning and "$X" to unlock.
Resultat teste(const QString& port, int vitesse);

// Streams `lignes` (G-code, one command each) to the controller of `o`:
// connection, the state checked (an alarm refuses the run), the work frame set
// to the gauge, then every line with the character-counting rule; status
// reports about five times a second move the gauge and the progress. Ends
// when every line is answered and the controller is idle, or on STOP (feed
// hold, then a soft reset on Hold or after half a second), on "error:N" or
// "ALARM:N" (both reset) or when the port is lost. The controller always
// gets '!' and 0x18 on a way out other than the normal end, and its spindle
// (the heat) off ("M5") at the normal end.
Resultat envoie(const QStringList& lignes, const Options& o);

// The serial port and speed of the configuration, and whether the
// configuration's board is the grbl controller.
bool carteGrbl();
Options optionsConfig();

// The commands of a motion on the controller, when the board is grbl and
// the output is real (actif()): the jogs and the manual moves, the
// positioning moves, the heat and the scripts' commands. The first command
// of a motion connects, checks the state and sets the work frame on the
// gauge; each then streams its line and waits until the controller is idle,
// the gauge following it. The heat request of the moves (the heat buttons)
// goes as "M3 S…" or "M5" before the next move. The motion's end leaves the
// controller (finMouvement: "M5" and the port closed; a stop: feed hold and
// soft reset). Each is false when the motion was stopped or the controller
// failed or refused (the reason told, the stop flag raised). They run on
// the motion thread.
bool actif();
// An absolute move to `cible` (gauge order X1 X2 Y1 Y2, mm) at the feed.
bool deplacement(const std::array<double, 4>& cible);
// A jog of `distances` (gauge order, mm): "$J=G91 G21 … F…".
bool jog(const std::array<double, 4>& distances);
// The heat on ("M3 S" the heat percentage of S max) or off ("M5").
bool chauffe(bool on);
// A jog key pressed: the jogs of the motion it starts last while the key is
// held, and annuleJog() (its release, from any thread) cancels them with
// 0x85, even when it comes before the jog is under way. A jog of one step
// runs whole.
void toucheEnfoncee();
void annuleJog();
// The motion on this thread has ended: its connection is left.
void finMouvement();

// The short commands the controller gets from the program itself.
// A jog of `distances` (gauge order X1 X2 Y1 Y2, mm, relative) at `feed`
// mm/min: "$J=G91 G21 X… Y… Z… A… F…".
QByteArray ligneJog(const std::array<double, 4>& distances, double feed, const QString& axes);
// An absolute move to `positions` (gauge order, mm): "G90 G1 X… Y… Z… A… F…".
QByteArray ligneDeplacement(const std::array<double, 4>& positions, double feed, const QString& axes);
// The heat: "M3 S<s>" on, "M5" off.
QByteArray ligneChauffe(bool on, int s);

} // namespace vx::drive::grbl

#pragma once
// A cut as a G-code program, for machines driven by a CNC controller: the
// same run as the port gets (the positioning, the catch-up, the outline and
// the return, planned by Planifie_Decoupe in whole steps), written in
// absolute machine millimetres, each point the planned whole steps of an
// axis times its step length. Consecutive step lines that stay within one
// step of a straight move (at every point and at the same moment) become one
// move; no merge passes a point where an axis turns, so the file reaches the
// run's extremes. Each move's F makes it take the time the drive takes for
// its steps at the present feed (every step output one step period, as on
// the port).
//
// The heat is a spindle command: "M3 S<value>" (the heat percentage over
// 100 times the setting "S max") after the positioning and the catch-up,
// the pre-heat as a dwell "G4 P<seconds>", "M5" after the outline and again
// at the end, then "M2".
//
// What a controller takes: only G0 G1 G4 G17 G21 G90 G91 G93 G94, M2 M3 M5
// M30, the words F S P and the four axis letters, comments in brackets (no
// commas in them), no line over 80 characters, no line numbers, numbers with
// a decimal point and 4 decimals at most.
//
// Axis letters: X Y are the machine's side 1 (X1 Y1), Z A (grbl and its
// four-axis forks, F over the length of the four-axis move, G94) or U V
// (controllers whose F counts the XY length only: moves in inverse time,
// G93) its side 2 (X2 Y2), whichever side holds the root.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vx::drive {

class CutEnvironment;

enum class AxesGcode { XYZA, XYUV };

// The axis letters' setting text ("XYZA", "XYUV") and back; any other text
// gives XYZA, the default.
QString texteAxesGcode(AxesGcode a);
AxesGcode axesGcode(const QString& texte);

struct OptionsGcode {
    AxesGcode axes = AxesGcode::XYZA;
    // The spindle value of 100 % heat.
    double sMax = 1000;
    // The heat in percent; nothing: the heat percentage of the cut settings
    // (reglage().Indice).
    std::optional<double> chauffe;
    // The project's name, given in the first comment lines.
    QString projet;
};

struct ProgrammeGcode {
    QStringList lignes;          // the program's lines, without line ends
    double secondes = 0;         // its time at the F words written (dwells included)
    std::array<double, 4> fin{}; // where it ends (mm; 0 X1, 1 X2, 2 Y1, 3 Y2)
};

// The program of the run file `runFile` run in the environment `env` (its
// placement boxes, wing side, clearance, pre-heat seconds and state text
// "assist" or "free"), from the gauge's position, at the present feed and
// Mode_USB. The run's travel check comes first: a path that leaves the
// machine throws vx::VxError with the cut's own message (recorded in
// verdictCourse()), and nothing is returned. Reads the run file only; writes
// nothing, to the machine or elsewhere.
ProgrammeGcode Gcode_Decoupe(const QString& runFile, CutEnvironment& env, const OptionsGcode& o);

// A number as the program writes it: a decimal point, at most 4 decimals,
// no trailing zeros ("12.5", "-0.0063", "3").
QString nombreGcode(double v);

} // namespace vx::drive

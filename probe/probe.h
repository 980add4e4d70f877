#pragma once
// vorlix-probe: runs the program's core routines on files and prints the
// results, one name=value per line. Each area registers its subcommands in a
// file of its own with VX_PROBE_COMMAND.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vx {
struct Valeur_Refusee;
}
namespace vx::drive {
struct CutJob;
class MemoryCutEnvironment;
}
namespace vx::io {
class RecordingMachine;
}
namespace vx::v3d {
struct Point3D;
}

namespace vx::probe {

using Handler = std::function<int(const QStringList& args, QTextStream& out)>;

struct Registrar {
    Registrar(const char* name, const char* usage, Handler h);
};

// name=value on its own line.
void print(QTextStream& out, const QString& name, const QString& value);

// Runs `fn`; an error it throws is printed, and the command goes on:
// error=NUMBER TEXT for a vx::VxError, error=TEXT for any other.
void essaie(QTextStream& out, const std::function<void()>& fn);

// The configuration of the program folder loaded as start-up loads it,
// which puts the main window's feed bar at half its range. What the load
// refused; an error it throws goes to the caller. `projetStocke` receives
// the stored last project when the load reaches it.
std::vector<vx::Valeur_Refusee> chargeConfigurationDemarrage(std::optional<QString>* projetStocke = nullptr);
// The same, with an error it throws printed as error=NUMBER TEXT: false then.
bool chargeConfigurationOuErreur(QTextStream& out);

// The program folder `dossier` taken as the program's, with the parallel
// port at 888, no board and a real cut, as the commands that load a
// configuration start.
void dossierProgramme(const QString& dossier);
// The board taken as plugged in: its pins and the configuration form shown.
void brancheCarteUsb();

// error=53 File not found: NAME for a file named on the command line; returns
// 1, the command's code for it.
int fichierIntrouvable(QTextStream& out, const QString& nom);

// The main window's fields as designed, before anything is loaded (as the
// project commands start); `activated` after the window's first activation.
void designMain(bool activated);

// A value the configuration load refused: NUMBER TEXT: [SECTION] KEY = "VALUE".
QString refusText(const vx::Valeur_Refusee& v);

// Every field of the configuration, the block defaults and the pin tables,
// as config-load prints them.
void imprimeConfiguration(QTextStream& out);
// The cut that a job file describes (build-cut), read into `job` with the
// configuration loaded: outlines, side, clearance, sweep, placement, machine
// and pins. Prints error=... and returns 1 when the file cannot serve.
int lisTravailDecoupe(const QString& jobFile, vx::drive::CutJob& job, QTextStream& out);
// The gauge: gauge=X1;X2;Y1;Y2 in mm, position_steps= in whole steps.
void printJauge(QTextStream& out);
// The block form's boxes as the form would show a job's placement: the
// trailing-edge and bottom lines, the pre-heat seconds, the wing side, the
// clearance, the cut kind (free or assisted) and the heat button.
void environnementTravail(const vx::drive::CutJob& job, vx::drive::MemoryCutEnvironment& env, bool libre,
                          const QString& prechauffe, bool chauffe);

// The writes the recording fake kept, from the `from`-th on, as run-cut
// prints them: t=<ms>;reg=data|status|control|board;value=<v> (a board report
// as its bytes 0/1/2/3), the times counted from `t0` (ns).
void printWrites(QTextStream& out, const vx::io::RecordingMachine& m, std::size_t from = 0, std::int64_t t0 = 0);
// A time of the fake clock (ns) in milliseconds, as those lines print it.
QString temps(std::int64_t ns);
// A board report as its bytes 0/1/2/3 (a missing byte 0).
QString rapport(const std::vector<std::uint8_t>& b);

// A single of the 3D scene in its shortest digits, read back as a double and
// written as the program writes numbers; a point as X;Y;Z.
QString texte(float v);
QString texte(vx::v3d::Point3D p);



} // namespace vx::probe

#define VX_PROBE_CAT2(a, b) a##b
#define VX_PROBE_CAT(a, b) VX_PROBE_CAT2(a, b)
#define VX_PROBE_COMMAND(name, usage, fn) \
    static ::vx::probe::Registrar VX_PROBE_CAT(vx_probe_reg_, __LINE__)(name, usage, fn)

#pragma once
// vorlix-probe: runs the program's core routines on files and prints the
// results, one name=value per line. Each area registers its subcommands in a
// file of its own with VX_PROBE_COMMAND.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstddef>
#include <functional>

namespace vx {
struct Valeur_Refusee;
}
namespace vx::drive {
struct CutJob;
}
namespace vx::io {
class RecordingMachine;
}

namespace vx::probe {

using Handler = std::function<int(const QStringList& args, QTextStream& out)>;

struct Registrar {
    Registrar(const char* name, const char* usage, Handler h);
};

// name=value on its own line.
void print(QTextStream& out, const QString& name, const QString& value);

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

// The writes the recording fake kept, from the `from`-th on, as run-cut
// prints them: t=<ms>;reg=data|status|control|board;value=<v> (a board report
// as its bytes 0/1/2/3).
void printWrites(QTextStream& out, const vx::io::RecordingMachine& m, std::size_t from = 0);



} // namespace vx::probe

#define VX_PROBE_CAT2(a, b) a##b
#define VX_PROBE_CAT(a, b) VX_PROBE_CAT2(a, b)
#define VX_PROBE_COMMAND(name, usage, fn) \
    static ::vx::probe::Registrar VX_PROBE_CAT(vx_probe_reg_, __LINE__)(name, usage, fn)

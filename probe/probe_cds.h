#pragma once
// probe: the steps and prints of the wizard command that belong to the
// wizard's positioning step, superposition preview and cut launch.
#include <QString>
#include <QTextStream>
#include <cstdint>

namespace vx::probe::cds {

// --preview: Trace_Superposition_CDS.
void apercu(QTextStream& out);
// --launch [--stop-at N]: the cut launch (Command6) on the recording fake
// with a fake clock, the block form's heat question answered Yes and its
// pre-cut dialog's assisted cut, STOP (the wizard's Command4) pressed after
// the N-th step (none when N < 1). Prints every write the fake received as
// run-cut does (t=...;reg=...;value=...).
void lancement(QTextStream& out, std::int64_t stopAt);
// The placement fields of BLOC (BLOC.<control>=, BLOC.T_Perreur=), the main
// root chart (Main.MSChart1.row<i>=X;Y), then after a preview sup.rows=,
// sup<i>=, F_CDS.Picture4.ScaleWidth=, F_CDS.VScroll1=, seg<i>=, and after
// a launch cut=refused|done|stopped, steps=, heat=on|off, motors=on|off.
void imprime(QTextStream& out);

} // namespace vx::probe::cds

// probe: the writes that reached the recording fake, printed one a line as
// the motion probes print them.
#include "probe.h"

#include "platform/machineio.h"
#include "platform/numbers.h"

namespace vx::probe {

// Nanoseconds become milliseconds in floating point, so fractions survive: 1500000 ns is 1.5 ms.
QString temps(std::int64_t ns) { return vx::num::general(double(ns) / 1e6); }

// The result has four decimal fields whatever the size: {7, 255} gives 7/255/0/0, and bytes past
// the fourth are left out.
QString rapport(const std::vector<std::uint8_t>& b) {
    QStringList parts;
    for (std::size_t i = 0; i < 4; ++i) parts << QString::number(i < b.size() ? b[i] : 0);
    return parts.join(u'/');
}

// Times are relative to t0, so a write recorded before it prints as negative; a from at or past
// the end prints nothing.
void printWrites(QTextStream& out, const vx::io::RecordingMachine& m, std::size_t from, std::int64_t t0) {
    using Reg = vx::io::RecordingMachine::Reg;
    for (std::size_t i = from; i < m.writes.size(); ++i) {
        const auto& w = m.writes[i];
        out << "t=" << temps(w.tNs - t0) << ";reg=";
        switch (w.reg) {
        case Reg::Data: out << "data;value=" << w.value; break;
        case Reg::Status: out << "status;value=" << w.value; break;
        case Reg::Control: out << "control;value=" << w.value; break;
        // A board write is printed from its report bytes, the other registers from the single
        // value.
        case Reg::Board: out << "board;value=" << rapport(w.report); break;
        }
        out << '\n';
    }
}

} // namespace vx::probe

// probe: the writes that reached the recording fake, printed one a line as
// the motion probes print them.
#include "probe.h"

#include "platform/machineio.h"
#include "platform/numbers.h"

namespace vx::probe {

void printWrites(QTextStream& out, const vx::io::RecordingMachine& m, std::size_t from) {
    using Reg = vx::io::RecordingMachine::Reg;
    for (std::size_t i = from; i < m.writes.size(); ++i) {
        const auto& w = m.writes[i];
        out << "t=" << vx::num::general(double(w.tNs) / 1e6) << ";reg=";
        switch (w.reg) {
        case Reg::Data: out << "data;value=" << w.value; break;
        case Reg::Status: out << "status;value=" << w.value; break;
        case Reg::Control: out << "control;value=" << w.value; break;
        case Reg::Board: {
            QStringList parts;
            for (std::size_t k = 0; k < 4; ++k) parts << QString::number(k < w.report.size() ? w.report[k] : 0);
            out << "board;value=" << parts.join(u'/');
            break;
        }
        }
        out << '\n';
    }
}

} // namespace vx::probe

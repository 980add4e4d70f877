/*
 * Keeps monotonic time, records port and board writes in place of a machine, and holds the
 * pointers through which the program reaches its current outputs. A recorded write passes the open
 * flag, the last-gasp gate and the failure budget in that order, then updates the held state and
 * is listed. With no pointer set, port() and board() give a closed recorder.
 */
#include "machineio.h"

#include "platform/lastgasp.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>
#include <unistd.h>

namespace vx::io {

// Gives a bit number, not a mask: pin 16 gives 2, hence the mask 1 << 2 = 4. An unknown pin gives
// 0 just as pin 1 does.
int bitEquiv(int pin) {
    switch (pin) {
    case 10: return 6;
    case 11: return 7;
    case 14: return 1;
    case 16: return 2;
    case 17: return 3;
    default: return 0;
    }
}

namespace {
constexpr std::int64_t kNsParSeconde = 1000000000;

// 2500000000 ns becomes 2 s and 500000000 ns. The time must not be negative: clock_nanosleep()
// rejects a negative nanosecond part.
timespec enTimespec(std::int64_t ns) {
    timespec ts{};
    ts.tv_sec = time_t(ns / kNsParSeconde);
    ts.tv_nsec = long(ns % kNsParSeconde);
    return ts;
}
} // namespace

std::int64_t SteadyClock::nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * kNsParSeconde + ts.tv_nsec;
}

void SteadyClock::sleepNs(std::int64_t ns) {
    // An absolute end time keeps signals from lengthening the wait at each restart.
    if (ns > 0) sleepUntilNs(nowNs() + ns);
}

void SteadyClock::sleepUntilNs(std::int64_t tNs) {
    if (tNs <= 0) return;
    const timespec t = enTimespec(tNs);
    // A signal ends the sleep early: sleep again to the same time.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// Port and board share this count, and only granted writes raise it: with failAfter = 2 two writes
// pass, the third finds okWrites_ at 2 and fails.
bool RecordingMachine::allowWrite() {
    if (failWrites) return false;
    if (failAfter >= 0 && okWrites_ >= failAfter) return false;
    ++okWrites_;
    return true;
}

namespace {
void appendLine(int fd, const QByteArray& line) {
    const char* p = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(left));
        if (n < 0 && errno == EINTR) continue;
        // An error other than EINTR drops the rest of the line; the recorded write still succeeds.
        if (n <= 0) return;
        p += n;
        left -= n;
    }
}
} // namespace

bool RecordingMachine::out(int address, std::uint8_t value) {
    if (!portOpen) return false;
    const safety::OutputWrite gate;
    if (!gate.allowed() || !allowWrite()) return false;
    const int offset = address - baseAddress;
    Reg r = Reg::Data;
    if (offset == 1) r = Reg::Status;
    else if (offset == 2) r = Reg::Control;
    // Compared before the register is overwritten below, or every control write would look like a
    // repeat.
    const bool repeat = r == Reg::Control && regs_[2] == value;
    if (offset >= 0 && offset <= 2) regs_[offset] = value;
    if (repeat && !keepRepeats) return true;
    writes.push_back({clock_ ? clock_->nowNs() : 0, r, address, value, {}});
    if (lineFd >= 0 && r != Reg::Status) appendLine(lineFd, safety::writeLine(r == Reg::Data ? "data" : "control", value));
    return true;
}

std::optional<std::uint8_t> RecordingMachine::in(int address) {
    if (!portOpen) return std::nullopt;
    const int offset = address - baseAddress;
    // The script leaves regs_[1] alone, so setStatus() decides what is read once it runs out.
    if (offset == 1 && statusPos_ < statusScript.size()) return statusScript[statusPos_++];
    if (offset >= 0 && offset <= 2) return regs_[offset];
    return std::uint8_t(0);
}

bool RecordingMachine::writeReport(const std::vector<std::uint8_t>& report) {
    if (!boardOpen) return false;
    const safety::OutputWrite gate;
    if (!gate.allowed() || !allowWrite()) return false;
    // Slept before the repeat test, so an unrecorded repeat takes its time too.
    if (reportNs > 0 && clock_) clock_->sleepNs(reportNs);
    const bool repeat = report == lastReport_;
    lastReport_ = report;
    if (repeat && !keepRepeats) return true;
    writes.push_back({clock_ ? clock_->nowNs() : 0, Reg::Board, 0, report.size() > 2 ? report[2] : std::uint8_t(0), report});
    if (lineFd >= 0) appendLine(lineFd, safety::writeLine(report.data(), report.size()));
    return true;
}

std::optional<std::vector<std::uint8_t>> RecordingMachine::readReport(int) {
    if (!boardOpen || inputPos_ >= boardInputs.size()) return std::nullopt;
    return boardInputs[inputPos_++];
}

namespace {
RecordingMachine& idleMachine() {
    static RecordingMachine m;
    m.portOpen = false;
    m.boardOpen = false;
    return m;
}
SteadyClock& steady() { static SteadyClock c; return c; }
PortIO* g_port = nullptr;
BoardIO* g_board = nullptr;
Clock* g_clock = nullptr;
} // namespace

// Looked up at each call: a reference kept from before setPort() still leads to the former port.
PortIO& port() { return g_port ? *g_port : idleMachine(); }
BoardIO& board() { return g_board ? *g_board : idleMachine(); }
Clock& clock() { return g_clock ? *g_clock : steady(); }
void setPort(PortIO* p) { g_port = p; }
void setBoard(BoardIO* b) { g_board = b; }
void setClock(Clock* c) { g_clock = c; }

} // namespace vx::io

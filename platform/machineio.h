#pragma once
// Every output to the machine goes through this interface: the parallel port
// by register address (data at the port address, status at +1, control at +2),
// the USB board by output reports, and a clock. Backends: the Linux port and
// the board (drive), and the recording fake below for tests and the probe.
#include <QString>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx::io {

// The status- or control-register bit of a connector pin of the parallel
// port (pin 1: 0, 14: 1, 16: 2, 17: 3, 10: 6, 11: 7, any other pin: 0).
int bitEquiv(int pin);

// Monotonic time in nanoseconds and waits.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowNs() = 0;
    virtual void sleepNs(std::int64_t ns) = 0;
    // Sleeps until the clock reads `tNs` (an absolute time on this clock);
    // returns at once when that time has passed.
    virtual void sleepUntilNs(std::int64_t tNs) {
        const std::int64_t d = tNs - nowNs();
        if (d > 0) sleepNs(d);
    }
    std::int64_t nowMs() { return nowNs() / 1000000; }
};

// CLOCK_MONOTONIC; sleepUntilNs is clock_nanosleep to an absolute time, so a
// late wake-up does not shift the deadlines after it.
class SteadyClock : public Clock {
public:
    std::int64_t nowNs() override;
    void sleepNs(std::int64_t ns) override;
    void sleepUntilNs(std::int64_t tNs) override;
};

// A clock that only moves when told to (or when slept on); `tick` is added on
// every reading so that busy-wait loops end.
class FakeClock : public Clock {
public:
    std::int64_t nowNs() override { t_ += tickNs; return t_; }
    void sleepNs(std::int64_t ns) override { if (ns > 0) t_ += ns; }
    // Sleeping to a time moves the clock there at once.
    void sleepUntilNs(std::int64_t tNs) override { if (tNs > t_) t_ = tNs; }
    void advanceNs(std::int64_t ns) { t_ += ns; }
    std::int64_t peekNs() const { return t_; }
    std::int64_t tickNs = 1000;  // 1 µs a reading
private:
    std::int64_t t_ = 0;
};

// Why an output device failed, for a message in the user's language: what
// failed, the device file and the system's own reason (strerror).
struct OutputFault {
    enum class Kind { None, NoInterface, Open, Claim, Write, Read, Absent };
    Kind kind = Kind::None;
    QString device;
    QString reason;
};

// The parallel port by register address, as the design addresses it.
class PortIO {
public:
    virtual ~PortIO() = default;
    // False when the port is not open or the write failed.
    virtual bool out(int address, std::uint8_t value) = 0;
    // The register's value, nullopt when the port is not open.
    virtual std::optional<std::uint8_t> in(int address) = 0;
    virtual bool isOpen() const = 0;
    virtual QString lastError() const { return QString(); }
    virtual OutputFault lastFault() const { return {}; }
};

// The USB board's output reports (byte 0 the report id).
class BoardIO {
public:
    virtual ~BoardIO() = default;
    virtual bool writeReport(const std::vector<std::uint8_t>& report) = 0;
    virtual bool isOpen() const = 0;
    // One input report of the board, laid out as the output report (byte 0
    // the report id), or nullopt when none came within `timeoutMs`.
    virtual std::optional<std::vector<std::uint8_t>> readReport(int timeoutMs) { (void)timeoutMs; return std::nullopt; }
    virtual QString lastError() const { return QString(); }
    virtual OutputFault lastFault() const { return {}; }
};

// The recording fake: keeps every write with its time, holds register values,
// and can be told to fail. Like the real outputs it refuses every write once
// the last gasp has written (lastgasp.h).
class RecordingMachine : public PortIO, public BoardIO {
public:
    enum class Reg { Data, Status, Control, Board };
    struct Write {
        std::int64_t tNs;
        Reg reg;
        int address;
        std::uint8_t value;                 // register value (port)
        std::vector<std::uint8_t> report;   // board report
    };

    explicit RecordingMachine(Clock* clock = nullptr) : clock_(clock) {}
    void setClock(Clock* c) { clock_ = c; }

    bool out(int address, std::uint8_t value) override;
    std::optional<std::uint8_t> in(int address) override;
    bool isOpen() const override { return portOpen; }
    bool writeReport(const std::vector<std::uint8_t>& report) override;
    // Answers from `boardInputs`, in order (nullopt when none is left).
    std::optional<std::vector<std::uint8_t>> readReport(int timeoutMs) override;

    // Register value by offset from the base (0 data, 1 status, 2 control).
    std::uint8_t reg(int offset) const { return regs_[offset & 3]; }
    void setStatus(std::uint8_t v) { regs_[1] = v; }
    const std::vector<std::uint8_t>& lastReport() const { return lastReport_; }

    std::vector<Write> writes;
    int baseAddress = 888;
    bool portOpen = true;
    bool boardOpen = true;
    bool failWrites = false;     // every write fails
    int failAfter = -1;          // writes that succeed before failures begin (-1: never)
    // Values returned by successive status reads (then the held status register).
    std::vector<std::uint8_t> statusScript;
    // Input reports the board answers with, in order.
    std::vector<std::vector<std::uint8_t>> boardInputs;
    // When set, every write that reaches the machine (data, control, board;
    // a status write reaches none) is also appended to this descriptor as a
    // line "reg=…;value=…" (safety::writeLine), in the order they come.
    int lineFd = -1;
    // False: a control write of the value the register holds, or a report
    // equal to the last one, is not recorded (runs on the real clock, whose
    // loops write on every pass).
    bool keepRepeats = true;
    // The time a report takes to reach the board; the clock is slept that
    // long on every report (runs on the real clock: the board paces its loop).
    std::int64_t reportNs = 0;

private:
    bool allowWrite();
    Clock* clock_;
    std::uint8_t regs_[4] = {0, 0, 0, 0};
    std::vector<std::uint8_t> lastReport_;
    std::size_t statusPos_ = 0;
    std::size_t inputPos_ = 0;
    int okWrites_ = 0;
};

// The outputs the program uses now (not owned). Defaults: a recording fake
// whose port is closed, so that nothing reaches a machine by accident.
PortIO& port();
BoardIO& board();
Clock& clock();
void setPort(PortIO* p);
void setBoard(BoardIO* b);
void setClock(Clock* c);

} // namespace vx::io

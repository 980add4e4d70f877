#pragma once
// The last gasp: the machine made safe from inside a signal handler, when the
// program is being ended by a signal or is crashing and nothing of it can be
// trusted any more. The drive precomputes what the safe state writes (the
// port's data and control values and the board's report) and the outputs
// register the descriptors these go to; lastGasp() then needs nothing but
// ioctl() and write(): no allocation, no lock, no Qt, no hidapi, so that it
// is async-signal-safe.
//
// Once the last gasp has written to a descriptor, every ordinary write of a
// machine output is refused (OutputWrite), so that a motion loop still
// running on another thread cannot switch the heat or the motors on again
// behind it.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace vx::safety {

// Where a descriptor leads: the device itself (ppdev: PPWCONTROL and
// PPWDATA; hidraw: the report written as it stands), or a text file that
// receives one line per write (tests and the probe, see writeLine()).
enum class Sink { Device, Text };

// What the safe state writes: the port's data and control registers and the
// board's output report (report id first; at most 65 bytes are kept).
// Until it is first called the values are those of the default pins (heat
// pin 16, motor pin 17): data 0, control 11, report 0, 17, 0, 0.
void setLastGaspValues(std::uint8_t data, std::uint8_t control, const std::uint8_t* report, std::size_t length);

struct LastGaspValues {
    std::uint8_t data = 0;
    std::uint8_t control = 0;
    std::uint8_t report[4] = {0, 0, 0, 0};  // bytes 0 to 3
};
LastGaspValues lastGaspValues();

// The descriptors the values go to (-1: none). release… forgets a descriptor
// only while it is still the registered one.
void setLastGaspPort(int fd, Sink sink = Sink::Device);
void setLastGaspBoard(int fd, Sink sink = Sink::Device);
void releaseLastGaspPort(int fd);
void releaseLastGaspBoard(int fd);

// A serial controller (grbl): while a descriptor is registered, the last gasp
// and haltSerial() write a feed hold '!' then a soft reset 0x18 to it, which
// stops its motion and its spindle (the heat). haltSerial() is
// async-signal-safe and may be called from any thread; false when no
// descriptor is registered.
void setLastGaspSerial(int fd);
void releaseLastGaspSerial(int fd);
bool haltSerial();

// Writes the safe values to the registered descriptors: the control register
// first (heat and motors off in one write), then the data register, then the
// board's report. Async-signal-safe; it may run more than once. Before
// writing it closes the outputs to ordinary writes and waits (at most 50 ms)
// for the writes already under way on other threads; a write of its own
// thread that it interrupted is followed by the safe values once more.
void lastGasp();

// True once lastGasp() has written to a descriptor: the outputs are closed to
// ordinary writes for the rest of the program's life.
bool lastGaspWritten();

// The text line of one write as a text sink receives it: "reg=data;value=0",
// "reg=control;value=11", "reg=board;value=0/17/0/0" (a report by its bytes
// 0 to 3), each ended by "\n".
QByteArray writeLine(const char* reg, std::uint8_t value);
QByteArray writeLine(const std::uint8_t* report, std::size_t length);

// Brackets one ordinary write of a machine output (port register, board
// report). allowed() is false once the last gasp has written: the write must
// then not be made.
class OutputWrite {
public:
    OutputWrite();
    ~OutputWrite();
    OutputWrite(const OutputWrite&) = delete;
    OutputWrite& operator=(const OutputWrite&) = delete;
    bool allowed() const { return allowed_; }

private:
    bool allowed_;
};

} // namespace vx::safety

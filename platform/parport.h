#pragma once
// The parallel port through Linux ppdev: "/dev/parport0" for the address 888,
// "/dev/parport1" for 632. Registers by address as the program addresses
// them: data at the base, status at base + 1, control at base + 2.
#include "platform/machineio.h"

#include <QString>
#include <mutex>

namespace vx::io {

class ParallelPort : public PortIO {
public:
    ParallelPort() = default;
    explicit ParallelPort(int base) { open(base); }
    ~ParallelPort() override;
    ParallelPort(const ParallelPort&) = delete;
    ParallelPort& operator=(const ParallelPort&) = delete;

    // Opens (and claims) the device of that base address, closing the one
    // open before. False with lastError() set when it cannot be opened.
    bool open(int base);
    void close();
    int base() const { return base_; }

    // The device file of a base address ("/dev/parport0" for 888,
    // "/dev/parport1" for 632, empty for any other address).
    static QString deviceFor(int base);

    // Data (base) and control (base + 2) are written; the status register
    // (base + 1) is an input of the port: a write to it changes nothing and
    // succeeds. Any other address fails.
    bool out(int address, std::uint8_t value) override;
    std::optional<std::uint8_t> in(int address) override;
    bool isOpen() const override;
    QString lastError() const override;
    OutputFault lastFault() const override;

private:
    void fault(OutputFault::Kind kind, const QString& reason);
    void closeLocked();
    mutable std::mutex mutex_;
    int fd_ = -1;
    int base_ = 0;
    QString device_;
    QString error_;
    OutputFault fault_;
};

} // namespace vx::io

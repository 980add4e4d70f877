#pragma once
// The USB board through hidapi (vendor 0x04D8, product 0x2007). Reports are
// written as the program builds them: byte 0 the report id (0), then the
// report's bytes.
#include "platform/machineio.h"

#include <QString>
#include <cstdint>
#include <mutex>
#include <vector>

struct hid_device_;

namespace vx::io {

constexpr std::uint16_t kBoardVendor = 0x04D8;   // 1240
constexpr std::uint16_t kBoardProduct = 0x2007;  // 8199

// Vendor and product of one HID device.
struct HidId {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    bool operator==(const HidId&) const = default;
};

// Every HID device present now (hid_enumerate over all devices).
std::vector<HidId> enumerateHid();

class HidBoard : public BoardIO {
public:
    HidBoard() = default;
    ~HidBoard() override;
    HidBoard(const HidBoard&) = delete;
    HidBoard& operator=(const HidBoard&) = delete;

    // Opens the board; false with lastError() set when it cannot be opened.
    bool open(std::uint16_t vendor = kBoardVendor, std::uint16_t product = kBoardProduct);
    void close();

    bool writeReport(const std::vector<std::uint8_t>& report) override;
    std::optional<std::vector<std::uint8_t>> readReport(int timeoutMs) override;
    bool isOpen() const override;
    QString lastError() const override;
    OutputFault lastFault() const override;

private:
    void closeLocked();
    QString deviceError(const char* what) const;
    mutable std::mutex mutex_;
    hid_device_* dev_ = nullptr;
    int gaspFd_ = -1;  // the board's hidraw device, for the last gasp
    QString error_;
    OutputFault fault_;
};

} // namespace vx::io

#pragma once
// The USB board link: the board (vendor 0x04D8, product 0x2007) is found by
// polling the list of HID devices from the window's event loop. Its arrival
// switches the drive to the board (Mode_USB -1, board pin tables), its
// departure back to the parallel port (Mode_USB 0, port tables rebuilt from
// the configuration). Other HID devices are ignored.
#include "platform/hidboard.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace vx::drive {

class UsbLink : public QObject {
    Q_OBJECT
public:
    explicit UsbLink(QObject* parent = nullptr);

    // The HID devices present now (default: hid_enumerate).
    std::function<std::vector<io::HidId>()> lister = io::enumerateHid;
    // Opens and closes the board's output (default: the installed board when
    // it is the hidapi backend). open returns false when the board cannot be opened.
    std::function<bool()> openBoard;
    std::function<void()> closeBoard;
    // Runs after the board came or went (the configuration form shows the
    // configuration again).
    std::function<void()> onChange;

    // Starts polling every `intervalMs` and polls once at once.
    bool USB_Connect(int intervalMs = 500);
    bool USB_Disconnect();
    // One look at the device list: a device that appeared is "plugged", one
    // that went "unplugged".
    void poll();

    void OnPlugged(const io::HidId& device);
    void Main_OnUnplugged(const io::HidId& device);
    // Sends the current output report to the board twice.
    void Mesure_Debit_USB();

    bool boardPresent() const { return present_; }

    static bool estLaCarte(const io::HidId& d) {
        return d.vendor == io::kBoardVendor && d.product == io::kBoardProduct;
    }

private:
    QTimer timer_;
    std::vector<io::HidId> devices_;
    bool present_ = false;
};

// The program's one link (created on first use, owned by the application).
UsbLink& usbLink();

} // namespace vx::drive

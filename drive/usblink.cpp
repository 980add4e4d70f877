#include "usblink.h"

#include "core/config.h"
#include "core/globals.h"
#include "drive/driveevents.h"
#include "drive/drivestate.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"
#include "platform/vxerror.h"

#include <algorithm>

namespace vx::drive {

UsbLink::UsbLink(QObject* parent) : QObject(parent) {
    openBoard = [] {
        if (auto* b = dynamic_cast<io::HidBoard*>(&io::board())) return b->open();
        return io::board().isOpen();
    };
    closeBoard = [] {
        if (auto* b = dynamic_cast<io::HidBoard*>(&io::board())) b->close();
    };
    connect(&timer_, &QTimer::timeout, this, &UsbLink::poll);
}

UsbLink& usbLink() {
    static UsbLink* link = new UsbLink();  // kept for the program's life
    return *link;
}

bool UsbLink::USB_Connect(int intervalMs) {
    timer_.start(intervalMs);
    poll();
    return true;
}

bool UsbLink::USB_Disconnect() {
    timer_.stop();
    return true;
}

void UsbLink::poll() {
    const std::vector<io::HidId> now = lister ? lister() : std::vector<io::HidId>{};
    // Devices that went, then devices that came (by vendor and product).
    std::vector<io::HidId> before = devices_;
    std::vector<io::HidId> after = now;
    std::vector<io::HidId> gone;
    for (const auto& d : before) {
        auto it = std::find(after.begin(), after.end(), d);
        if (it != after.end()) after.erase(it);
        else gone.push_back(d);
    }
    devices_ = now;
    for (const auto& d : gone) Main_OnUnplugged(d);
    for (const auto& d : after) OnPlugged(d);
}

void UsbLink::OnPlugged(const io::HidId& device) {
    if (!estLaCarte(device) || present_) return;  // other devices change nothing
    present_ = true;
    g().Mode_USB = -1;
    events().boardShown(true);
    forgetFailures();
    if (openBoard && !openBoard()) reportFailure(boardFailureText());
    Init_Pins_USB();
    Mesure_Debit_USB();
    // The configuration shown again: with the board in use it applies the
    // stored inversions to the board's tables.
    try {
        events().pinTablesRebuilt();
    } catch (const VxError& e) {
        reportFailure(e.text());
    }
    if (onChange) onChange();
}

void UsbLink::Main_OnUnplugged(const io::HidId& device) {
    if (!estLaCarte(device) || !present_) return;
    // Another board of the same kind may still be there.
    if (std::find_if(devices_.begin(), devices_.end(), estLaCarte) != devices_.end()) return;
    present_ = false;
    g().Mode_USB = 0;
    events().boardShown(false);
    Mesure_Debit_USB();
    if (closeBoard) closeBoard();
    forgetFailures();
    // The port is driven with its own tables again.
    Reconstruit_Tables_Port();
    if (onChange) onChange();
}

void UsbLink::Mesure_Debit_USB() {
    std::lock_guard lock(outputLock());
    auto& b = state().Buffer_USB;
    b[0] = 0;
    b[1] = 17;
    // The board receives the current heat, motor, direction and step state
    // twice; a board that has gone is no failure here.
    io::board().writeReport(b);
    io::board().writeReport(b);
}

} // namespace vx::drive

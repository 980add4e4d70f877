/*
 * Talks to a USB HID board through hidapi: opens it by path, exchanges reports and keeps the
 * latest error text and open fault for callers. One mutex guards the handle, the second descriptor
 * and both error records, so the public calls take turns. A successful open must come before
 * reports can pass, and closing undoes both the hidapi handle and the last-gasp registration.
 */
#include "hidboard.h"

#include "platform/lastgasp.h"

#include <hidapi.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vx::io {

namespace {
bool hidReady() {
    // The static runs hid_init once, on first use, and a failure is remembered until the process
    // ends.
    static const bool ok = hid_init() == 0;
    return ok;
}
}

std::vector<HidId> enumerateHid() {
    std::vector<HidId> ids;
    if (!hidReady()) return ids;
    hid_device_info* list = hid_enumerate(0, 0);
    // A device with several HID interfaces can appear several times, so the result may hold
    // duplicate pairs.
    for (hid_device_info* d = list; d; d = d->next) ids.push_back({d->vendor_id, d->product_id});
    hid_free_enumeration(list);
    return ids;
}

HidBoard::~HidBoard() { close(); }

// Callers already hold mutex_, which is not recursive, so this must not lock it.
QString HidBoard::deviceError(const char* what) const {
    QString text = QString::fromUtf8(what);
    const wchar_t* e = hid_error(dev_);
    if (e && *e) text += QStringLiteral(" (") + QString::fromWCharArray(e) + u')';
    return text;
}

bool HidBoard::open(std::uint16_t vendor, std::uint16_t product) {
    std::lock_guard lock(mutex_);
    // Reopening drops the old connection first, so a failed open leaves the board closed.
    closeLocked();
    if (!hidReady()) {
        error_ = QStringLiteral("Carte USB : la bibliothèque HID ne démarre pas");
        return false;
    }
    // The board by its path, which also names its hidraw device.
    std::string path;
    if (hid_device_info* list = hid_enumerate(vendor, product)) {
        // The first match wins. Its path is copied because freeing the list frees the string too.
        if (list->path) path = list->path;
        hid_free_enumeration(list);
    }
    // Cleared so that a stale errno is not taken for the reason; 0 after the call leaves the
    // reason empty.
    errno = 0;
    dev_ = path.empty() ? nullptr : hid_open_path(path.c_str());
    const int e = errno;
    if (!dev_) {
        if (path.empty()) fault_ = OutputFault{OutputFault::Kind::Absent, QString(), QString()};
        else fault_ = OutputFault{OutputFault::Kind::Open, QString::fromStdString(path),
                                  e ? QString::fromLocal8Bit(std::strerror(e)) : QString()};
        // Ids print as four hex digits: 1240 gives 04d8.
        error_ = QStringLiteral("Carte USB %1:%2 : ouverture impossible (droits d'accès au périphérique hidraw ?)")
                     .arg(vendor, 4, 16, QLatin1Char('0'))
                     .arg(product, 4, 16, QLatin1Char('0'));
        return false;
    }
    // A descriptor of its own for the last gasp, which may not call hidapi:
    // a signal or a crash sends the safe report through it with write().
    if (path.rfind("/dev/", 0) == 0) {
        // If this fails, gaspFd_ stays -1 and the open still succeeds.
        gaspFd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (gaspFd_ >= 0) safety::setLastGaspBoard(gaspFd_);
    }
    error_.clear();
    fault_ = {};
    return true;
}

void HidBoard::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
}

void HidBoard::closeLocked() {
    if (gaspFd_ >= 0) {
        // Released before closing, since the system may reuse the number for another file.
        safety::releaseLastGaspBoard(gaspFd_);
        ::close(gaspFd_);
        gaspFd_ = -1;
    }
    if (!dev_) return;
    hid_close(dev_);
    dev_ = nullptr;
}

bool HidBoard::isOpen() const {
    std::lock_guard lock(mutex_);
    return dev_ != nullptr;
}

OutputFault HidBoard::lastFault() const {
    std::lock_guard lock(mutex_);
    return fault_;
}

QString HidBoard::lastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool HidBoard::writeReport(const std::vector<std::uint8_t>& report) {
    std::lock_guard lock(mutex_);
    if (!dev_) {
        // An earlier message, such as why the open failed, is kept.
        if (error_.isEmpty()) error_ = QStringLiteral("Carte USB : non connectée");
        return false;
    }
    if (report.empty()) return false;
    // Stays in scope until hid_write has returned.
    const safety::OutputWrite gate;
    if (!gate.allowed()) {
        error_ = QStringLiteral("Carte USB : sorties coupées à la fin du programme");
        return false;
    }
    const int n = hid_write(dev_, report.data(), report.size());
    if (n < 0) {
        error_ = deviceError("Carte USB : écriture impossible");
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> HidBoard::readReport(int timeoutMs) {
    std::lock_guard lock(mutex_);
    if (!dev_) return std::nullopt;
    std::vector<std::uint8_t> buf(65, 0);
    // The board numbers no reports: what hidapi hands back starts with the
    // first data byte, so it is placed after a report id of 0.
    const int n = hid_read_timeout(dev_, buf.data() + 1, buf.size() - 1, timeoutMs);
    // 0 means the timeout passed without a report, and error_ is left alone.
    if (n <= 0) {
        if (n < 0) error_ = deviceError("Carte USB : lecture impossible");
        return std::nullopt;
    }
    // 8 bytes read give 9: the id 0, then the data.
    buf.resize(std::size_t(n) + 1);
    return buf;
}

} // namespace vx::io

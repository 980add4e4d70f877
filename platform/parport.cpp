/*
 * Drives the parallel port through ppdev: open() turns a base address into a device file, claims
 * it and registers the descriptor for the last gasp, and out() and in() turn an address into the
 * ioctl of one register. A descriptor of 0 or more in fd_ is the mark of an open and claimed port.
 * The public methods defined here that touch this state take mutex_, while fault() and
 * closeLocked() rely on their caller holding it.
 */
#include "parport.h"

#include "platform/lastgasp.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vx::io {

namespace {
// Takes a saved errno, since the Qt calls that build a message may change errno itself. The text
// comes in the locale's encoding.
QString systemError(int e) { return QString::fromLocal8Bit(std::strerror(e)); }
}

ParallelPort::~ParallelPort() { close(); }

QString ParallelPort::deviceFor(int base) {
    if (base == 888) return QStringLiteral("/dev/parport0");
    if (base == 632) return QStringLiteral("/dev/parport1");
    return QString();
}

bool ParallelPort::isOpen() const {
    std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

QString ParallelPort::lastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

OutputFault ParallelPort::lastFault() const {
    std::lock_guard lock(mutex_);
    return fault_;
}

// Copies device_ into the fault, so open() has to set device_ before it reports anything.
void ParallelPort::fault(OutputFault::Kind kind, const QString& reason) {
    fault_ = OutputFault{kind, device_, reason};
}

bool ParallelPort::open(int base) {
    std::lock_guard lock(mutex_);
    // close() would lock mutex_ a second time and deadlock. The former port is given up even when
    // the new one then fails to open.
    closeLocked();
    base_ = base;
    device_ = deviceFor(base);
    if (device_.isEmpty()) {
        error_ = QStringLiteral("Port parallèle : aucune interface pour l'adresse %1").arg(base);
        // No device exists here, so the reason carries the address instead of a system error.
        fault(OutputFault::Kind::NoInterface, QString::number(base));
        return false;
    }
    const QByteArray path = device_.toLocal8Bit();
    // O_CLOEXEC keeps programs started from this one from inheriting the port.
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        error_ = QStringLiteral("Port parallèle %1 : ouverture impossible (%2)").arg(device_, systemError(e));
        fault(OutputFault::Kind::Open, systemError(e));
        return false;
    }
    // ppdev refuses register access without a claim. fd_ is set only after it, so a failed claim
    // leaves the object closed.
    if (::ioctl(fd, PPCLAIM) != 0) {
        const int e = errno;
        error_ = QStringLiteral("Port parallèle %1 : le port ne peut pas être réservé (%2)").arg(device_, systemError(e));
        fault(OutputFault::Kind::Claim, systemError(e));
        ::close(fd);
        return false;
    }
    fd_ = fd;
    error_.clear();
    fault_ = {};
    // A signal or a crash makes the port safe through this descriptor.
    safety::setLastGaspPort(fd_);
    return true;
}

void ParallelPort::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
}

void ParallelPort::closeLocked() {
    if (fd_ < 0) return;
    // Must come before the close: the system may give the same number to another file, and a last
    // gasp would then write to that one.
    safety::releaseLastGaspPort(fd_);
    ::ioctl(fd_, PPRELEASE);
    ::close(fd_);
    fd_ = -1;
}

bool ParallelPort::out(int address, std::uint8_t value) {
    // Held across the ioctl, so that close() on another thread cannot take the descriptor away in
    // the middle of a write.
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return false;
    // Lives until the function returns, so the ioctl falls inside the bracket that lastGasp()
    // waits for.
    const safety::OutputWrite gate;
    if (!gate.allowed()) {
        error_ = QStringLiteral("Port parallèle %1 : sorties coupées à la fin du programme").arg(device_);
        return false;
    }
    unsigned char v = value;
    int rc = 0;
    // With base 888, address 888 is case 0 (data) and 890 is case 2 (control).
    switch (address - base_) {
    case 0: rc = ::ioctl(fd_, PPWDATA, &v); break;
    case 1: return true;   // status lines are inputs
    case 2: rc = ::ioctl(fd_, PPWCONTROL, &v); break;
    default:
        error_ = QStringLiteral("Port parallèle %1 : adresse %2 hors du port").arg(device_).arg(address);
        return false;
    }
    if (rc != 0) {
        const int e = errno;
        // The message outlives later successful writes; only another failure or a successful
        // open() replaces it.
        error_ = QStringLiteral("Port parallèle %1 : écriture impossible (%2)").arg(device_, systemError(e));
        fault(OutputFault::Kind::Write, systemError(e));
        return false;
    }
    return true;
}

std::optional<std::uint8_t> ParallelPort::in(int address) {
    // No OutputWrite here: reading changes no output, so it still works after the last gasp.
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return std::nullopt;
    unsigned char v = 0;
    int rc = 0;
    switch (address - base_) {
    case 0: rc = ::ioctl(fd_, PPRDATA, &v); break;
    case 1: rc = ::ioctl(fd_, PPRSTATUS, &v); break;
    case 2: rc = ::ioctl(fd_, PPRCONTROL, &v); break;
    default: return std::nullopt;
    }
    if (rc != 0) {
        const int e = errno;
        error_ = QStringLiteral("Port parallèle %1 : lecture impossible (%2)").arg(device_, systemError(e));
        fault(OutputFault::Kind::Read, systemError(e));
        return std::nullopt;
    }
    return std::uint8_t(v);
}

} // namespace vx::io

#include "lastgasp.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/ppdev.h>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vx::safety {

namespace {

constexpr std::size_t kReport = 65;
constexpr std::size_t kLine = 48;

// One set of values with its text lines, made in ordinary code; the handler
// only copies bytes out of it.
struct Slot {
    std::uint8_t data;
    std::uint8_t control;
    std::uint8_t report[kReport];
    std::size_t reportLength;
    char dataLine[kLine];
    std::size_t dataLineLength;
    char controlLine[kLine];
    std::size_t controlLineLength;
    char boardLine[kLine];
    std::size_t boardLineLength;
};

// Two slots: a new set is written into the one the handler does not use,
// then published by switching the index.
Slot g_slots[2];
std::atomic<int> g_current{-1};
std::mutex g_valuesMutex;

// A descriptor and its sink packed into one word: fd x 2 + sink, -1 none.
std::atomic<int> g_port{-1};
std::atomic<int> g_board{-1};
// A serial controller's descriptor (-1: none): it gets a feed hold and a
// soft reset.
std::atomic<int> g_serial{-1};

std::atomic<bool> g_closed{false};
std::atomic<bool> g_written{false};
std::atomic<int> g_writers{0};
// Ordinary writes under way on this thread (read by a handler running on
// it, which must not wait for them). Initial-exec: reading it from a signal
// handler never allocates.
[[gnu::tls_model("initial-exec")]] thread_local int t_writing = 0;
// Set by a last gasp that interrupted an ordinary write of this thread: that
// write goes on once the handler returns, so the safe values go out again
// after it.
[[gnu::tls_model("initial-exec")]] thread_local bool t_again = false;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handler needs lock-free atomics");

int pack(int fd, Sink sink) { return fd < 0 ? -1 : fd * 2 + (sink == Sink::Text ? 1 : 0); }

void copyLine(char* to, std::size_t& length, const QByteArray& line) {
    length = std::min<std::size_t>(std::size_t(line.size()), kLine);
    std::memcpy(to, line.constData(), length);
}

void fill(Slot& s, std::uint8_t data, std::uint8_t control, const std::uint8_t* report, std::size_t length) {
    s.data = data;
    s.control = control;
    std::memset(s.report, 0, kReport);
    s.reportLength = std::min(length, kReport);
    if (report && s.reportLength) std::memcpy(s.report, report, s.reportLength);
    copyLine(s.dataLine, s.dataLineLength, writeLine("data", data));
    copyLine(s.controlLine, s.controlLineLength, writeLine("control", control));
    copyLine(s.boardLine, s.boardLineLength, writeLine(s.report, s.reportLength));
}

const Slot& current() {
    int i = g_current.load();
    if (i < 0) {
        // Nothing precomputed yet: the values of the default pins.
        std::lock_guard lock(g_valuesMutex);
        i = g_current.load();
        if (i < 0) {
            const std::uint8_t report[4] = {0, 17, 0, 0};
            fill(g_slots[0], 0, 11, report, sizeof report);
            g_current.store(0);
            i = 0;
        }
    }
    return g_slots[i];
}

// Async-signal-safe helpers.
void writeAll(int fd, const void* data, std::size_t length) {
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = ::write(fd, p, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        length -= std::size_t(n);
    }
}

std::int64_t monotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Waits until no ordinary write is under way on another thread, at most 50 ms
// (a write that hangs must not keep the safe values from going out).
void waitForWriters() {
    const std::int64_t limit = monotonicNs() + 50000000;
    while (g_writers.load() - t_writing > 0 && monotonicNs() < limit) {
        timespec pause{0, 20000};
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace

void setLastGaspValues(std::uint8_t data, std::uint8_t control, const std::uint8_t* report, std::size_t length) {
    std::lock_guard lock(g_valuesMutex);
    const int now = g_current.load();
    if (now >= 0) {
        // The same values again (every move asks): the slot a handler may be
        // reading stays as it is.
        const Slot& s = g_slots[now];
        const std::size_t n = std::min(length, kReport);
        if (s.data == data && s.control == control && s.reportLength == n &&
            (n == 0 || std::memcmp(s.report, report, n) == 0))
            return;
    }
    const int next = now == 0 ? 1 : 0;
    fill(g_slots[next], data, control, report, length);
    g_current.store(next);
}

LastGaspValues lastGaspValues() {
    const Slot& s = current();
    LastGaspValues v;
    v.data = s.data;
    v.control = s.control;
    std::memcpy(v.report, s.report, sizeof v.report);
    return v;
}

// The values exist before a descriptor does: a handler never finds one without them.
void setLastGaspPort(int fd, Sink sink) {
    (void)current();
    g_port.store(pack(fd, sink));
}

void setLastGaspBoard(int fd, Sink sink) {
    (void)current();
    g_board.store(pack(fd, sink));
}

void releaseLastGaspPort(int fd) {
    for (int v = g_port.load(); v >= 0 && v / 2 == fd;)
        if (g_port.compare_exchange_weak(v, -1)) break;
}

void releaseLastGaspBoard(int fd) {
    for (int v = g_board.load(); v >= 0 && v / 2 == fd;)
        if (g_board.compare_exchange_weak(v, -1)) break;
}

void setLastGaspSerial(int fd) { g_serial.store(fd < 0 ? -1 : fd); }

void releaseLastGaspSerial(int fd) {
    for (int v = g_serial.load(); v >= 0 && v == fd;)
        if (g_serial.compare_exchange_weak(v, -1)) break;
}

bool haltSerial() {
    const int saved = errno;
    const int fd = g_serial.load();
    if (fd < 0) return false;
    static const char halt[2] = {'!', char(0x18)};
    writeAll(fd, halt, sizeof halt);
    errno = saved;
    return true;
}

void lastGasp() {
    const int saved = errno;
    const int port = g_port.load();
    const int board = g_board.load();
    if (port < 0 && board < 0 && g_serial.load() < 0) {
        errno = saved;
        return;
    }
    g_closed.store(true);
    if (t_writing > 0) t_again = true;
    waitForWriters();
    const Slot& s = g_slots[std::max(g_current.load(), 0)];
    if (port >= 0) {
        const int fd = port / 2;
        if (port & 1) {
            writeAll(fd, s.controlLine, s.controlLineLength);
            writeAll(fd, s.dataLine, s.dataLineLength);
        } else {
            unsigned char control = s.control;
            unsigned char data = s.data;
            ::ioctl(fd, PPWCONTROL, &control);
            ::ioctl(fd, PPWDATA, &data);
        }
    }
    if (board >= 0) {
        const int fd = board / 2;
        if (board & 1) writeAll(fd, s.boardLine, s.boardLineLength);
        else writeAll(fd, s.report, s.reportLength);
    }
    haltSerial();
    g_written.store(true);
    errno = saved;
}

bool lastGaspWritten() { return g_written.load(); }

QByteArray writeLine(const char* reg, std::uint8_t value) {
    return QByteArray("reg=") + reg + ";value=" + QByteArray::number(value) + '\n';
}

QByteArray writeLine(const std::uint8_t* report, std::size_t length) {
    QByteArray line("reg=board;value=");
    for (std::size_t i = 0; i < 4; ++i) {
        if (i) line += '/';
        line += QByteArray::number(i < length ? report[i] : 0);
    }
    return line + '\n';
}

OutputWrite::OutputWrite() {
    // This thread's count first: a handler interrupting this constructor
    // never waits for its own thread.
    ++t_writing;
    g_writers.fetch_add(1);
    allowed_ = !g_closed.load();
}

OutputWrite::~OutputWrite() {
    g_writers.fetch_sub(1);
    if (--t_writing == 0 && t_again) {
        t_again = false;
        lastGasp();
    }
}

} // namespace vx::safety

// Step-file compaction.
#include "platform/stepcompact.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/vxerror.h"

#include <QFile>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace vx::compact {

namespace {

constexpr std::size_t kChunk = 1 << 20;

// Maps an errno value to the program's own error numbers. Callers must pass errno before another
// call can change it.
VxError fileError(int code, const QString& path) {
    // The file, and the system's own reason.
    const QString where = QStringLiteral(": ") + path + QStringLiteral(" (") +
                          QString::fromLocal8Bit(std::strerror(code)) + u')';
    switch (code) {
    case ENOENT: case ENOTDIR: return VxError(err::PathNotFound, QStringLiteral("Path not found") + where);
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY:
        return VxError(err::PermissionDenied, QStringLiteral("Permission denied") + where);
    case ENOSPC: case EDQUOT: return VxError(err::DiskFull, QStringLiteral("Disk full") + where);
    default: return VxError(75, QStringLiteral("Path/File access error") + where);
    }
}

// A file descriptor closed on every way out.
struct Fd {
    // -1 means nothing to close. Code that closes the descriptor by hand must set it back to -1,
    // or the destructor closes it a second time.
    int fd = -1;
    ~Fd() { if (fd >= 0) ::close(fd); }
};

// Gathers output lines and writes them in chunks of about 1 MiB. It does not own the descriptor,
// and its destructor writes nothing: lines still in the buffer are lost unless flush() is called.
class Writer {
public:
    Writer(int fd, QString path) : fd_(fd), path_(std::move(path)) { buf_.reserve(kChunk + 4096); }
    // A count of 3 and the text "1;2*9" give "3-1;2*9" and CR LF.
    void line(std::int64_t count, std::string_view text) {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, count);
        buf_.append(digits, r.ptr);
        buf_ += '-';
        buf_.append(text);
        buf_ += "\r\n";
        if (buf_.size() >= kChunk) flush();
    }
    void flush() {
        const char* p = buf_.data();
        std::size_t left = buf_.size();
        while (left > 0) {
            // write() may take only part of the data, so the loop goes on from where it stopped.
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                const int e = errno;
                buf_.clear();
                throw fileError(e, path_);
            }
            p += n;
            left -= std::size_t(n);
        }
        buf_.clear();
    }
private:
    int fd_;
    QString path_;
    std::string buf_;
};

} // namespace

// The step file is opened first, so that a missing one leaves an existing compacted file
// untouched; opening the output empties it. The step file is deleted last, once the output has
// been written and closed without error.
void compactStepFile(const QString& folder, Progress& progress) {
    progress = Progress{};
    const QString dir = folder::fromStored(folder);
    const QString txtPath = folder::findNoCase(dir, QStringLiteral("DECOUPE.TXT"));
    const QString dpcPath = folder::findNoCase(dir, QStringLiteral("DECOUPE.DPC"));

    Fd in;
    in.fd = ::open(QFile::encodeName(txtPath).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) throw VxError(err::FileNotFound, QStringLiteral("File not found: ") + txtPath);
        throw fileError(e, txtPath);
    }
    Fd out;
    out.fd = ::open(QFile::encodeName(dpcPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out.fd < 0) throw fileError(errno, dpcPath);

    progress.started = true;
    Writer writer(out.fd, dpcPath);

    // The current run: its key is the part of `last` before `keyLen`.
    std::string last;
    std::size_t keyLen = 0;
    std::int64_t count = 0;
    std::int64_t lineNo = 0;

    auto take = [&](std::string_view line) {
        ++lineNo;
        const std::size_t star = line.find('*');
        // Only a ";" before the first "*" counts. An empty line has neither and is refused too.
        const std::size_t semi = star == std::string_view::npos ? star : line.substr(0, star).find(';');
        if (star == std::string_view::npos || semi == std::string_view::npos) {
            // Puts the finished runs in the file before the throw, since the writer would drop
            // them.
            writer.flush();
            throw VxError(err::InvalidCall, QStringLiteral("Invalid procedure call or argument (step line %1)")
                                                .arg(num::general(double(lineNo))));
        }
        // Two steps belong together when all before their first "*" is identical. "1;2*7",
        // "1;2*9", "1;3*9" give "2-1;2*9" and then "1-1;3*9".
        if (count > 0 && star == keyLen && std::memcmp(line.data(), last.data(), star) == 0) {
            ++count;
        } else {
            if (count > 0) {
                writer.line(count, last);
                progress.total += count;
            }
            count = 1;
            keyLen = star;
        }
        // Replaced at every step, because a run is written with its last line; the key in it stays
        // the same.
        last.assign(line.data(), line.size());
    };

    // Lines end with CR LF, LF or CR.
    std::string buf(kChunk, '\0');
    std::size_t begin = 0, end = 0;
    bool eof = false;
    for (;;) {
        // Complete lines in buf[begin, end).
        while (begin < end) {
            const char* b = buf.data() + begin;
            const char* e = buf.data() + end;
            const char* nl = static_cast<const char*>(std::memchr(b, '\n', std::size_t(e - b)));
            const char* stop = nl ? nl : e;
            const char* cr = static_cast<const char*>(std::memchr(b, '\r', std::size_t(stop - b)));
            if (cr) {
                // Taking the line now would leave that LF to be read as an empty line, which
                // take() refuses.
                if (cr + 1 == e && !eof) break;   // an LF may follow in the next chunk
                take(std::string_view(b, std::size_t(cr - b)));
                begin = std::size_t(cr - buf.data()) + ((cr + 1 < e && cr[1] == '\n') ? 2 : 1);
            } else if (nl) {
                take(std::string_view(b, std::size_t(nl - b)));
                begin = std::size_t(nl - buf.data()) + 1;
            } else if (eof) {
                take(std::string_view(b, std::size_t(e - b)));   // last line without a line end
                begin = end;
            } else {
                break;
            }
        }
        if (eof) break;
        // Keep the unfinished line, then read more.
        if (begin > 0) {
            std::memmove(buf.data(), buf.data() + begin, end - begin);
            end -= begin;
            begin = 0;
        }
        // Also keeps the read size above zero: a read of 0 bytes would return 0 and pass for the
        // end of the file.
        if (end == buf.size()) buf.resize(buf.size() * 2);   // a line longer than the buffer
        const ssize_t n = ::read(in.fd, buf.data() + end, buf.size() - end);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fileError(errno, txtPath);
        }
        // The loop runs once more after this, to take a held-back CR or a last line without an
        // end.
        if (n == 0) eof = true;
        end += std::size_t(n);
    }
    // The last run has no following line to close it. An empty step file has no run and gives an
    // empty output.
    if (count > 0) {
        writer.line(count, last);
        progress.total += count;
    }
    writer.flush();
    // close() can still report a failed write, so it is checked before the step file is deleted.
    if (::close(out.fd) != 0) {
        out.fd = -1;
        throw fileError(errno, dpcPath);
    }
    out.fd = -1;
    ::close(in.fd);
    in.fd = -1;
    if (::unlink(QFile::encodeName(txtPath).constData()) != 0) throw fileError(errno, txtPath);
}

} // namespace vx::compact

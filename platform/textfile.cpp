/*
 * Turns file bytes into text and replaces files whole. Reading goes from readBytes through decode,
 * which picks the encoding, to splitLines when lines are wanted. Writing goes through prepare,
 * which fills a temporary file beside the resolved target, then commit, which renames it. A
 * Pending record carries the encoded paths between these steps, and an empty temp in it means
 * nothing is left to rename or unlink. Failure messages take their words from one process-wide
 * function, with built-in French words behind it.
 */
#include "textfile.h"

#include <QFile>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::textfile {

namespace {
// Windows-1252 code points for bytes 0x80..0x9F (0 where undefined: kept as the C1 control).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString systemReason(int code) { return qt_error_string(code); }

void setReason(QString* reason, const QString& text) {
    if (reason) *reason = text;
}

// A temporary file of our own pattern for `fileName` (any name when empty):
// ".NAME.<hex>.tmp".
bool isOwnTemporary(const QString& name, const QString& fileName) {
    if (!name.startsWith(u'.') || !name.endsWith(QLatin1String(".tmp"))) return false;
    // Five characters go: the leading dot and the four of ".tmp". ".notes.txt.1a2b.tmp" leaves
    // "notes.txt.1a2b", and the last dot splits it into the name "notes.txt" and the digits
    // "1a2b", so dots inside the name do no harm.
    const QStringView core = QStringView(name).mid(1, name.size() - 5);   // NAME.<hex>
    const qsizetype dot = core.lastIndexOf(u'.');
    if (dot <= 0) return false;
    if (!fileName.isEmpty() && core.left(dot) != fileName) return false;
    const QStringView hex = core.mid(dot + 1);
    if (hex.isEmpty() || hex.size() > 16) return false;
    for (QChar c : hex)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

// A new content complete on disk in a temporary file beside its target.
struct Pending {
    QByteArray target;  // the file replaced (a link's target), encoded for the system
    QByteArray folder;
    QByteArray temp;
};

// Writes the content to a temporary file beside the target: every write, the
// flush to disk and the close are checked. On failure nothing is left behind.
bool prepare(const QString& path, const QByteArray& data, Pending& p, QString* reason) {
    // Links are resolved first because rename would replace a link itself, not the file it points
    // at.
    const QString target = finalTarget(path);
    const QFileInfo ti(target);
    p.target = QFile::encodeName(target);
    p.folder = QFile::encodeName(ti.absolutePath());

    struct stat st {};
    const bool exists = ::stat(p.target.constData(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) {
            setReason(reason, systemReason(EISDIR));
            return false;
        }
        // A file the user may not write is not replaced behind his back.
        if (::access(p.target.constData(), W_OK) != 0) {
            setReason(reason, systemReason(errno));
            return false;
        }
    }

    removeStaleTemporaries(ti.absolutePath(), ti.fileName());

    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The temporary file must be in the target's own folder, since rename cannot cross file
        // systems.
        p.temp = p.folder + "/." + QFile::encodeName(ti.fileName()) + '.' +
                 QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        // O_EXCL makes open fail on a name already there, so no other file is overwritten. Only
        // EEXIST earns another random name, up to 100 tries; any other error ends the loop.
        fd = ::open(p.temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        setReason(reason, systemReason(errno));
        p.temp.clear();
        return false;
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists) (void)::fchmod(fd, st.st_mode & 07777);

    // Callers pass errno as an argument, so it is read before close and unlink can change it. fd
    // is tested because the failure may come after the descriptor has been given up.
    auto fail = [&](int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(p.temp.constData());
        p.temp.clear();
        setReason(reason, systemReason(code));
        return false;
    };
    const char* at = data.constData();
    qsizetype left = data.size();
    // write may take fewer bytes than asked: with 10 left and 4 taken, the next call offers the
    // remaining 6. Empty data skips the loop and gives an empty file.
    while (left > 0) {
        const ssize_t n = ::write(fd, at, std::size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        // A write that accepts nothing could loop for ever, so it is reported as a full disk.
        if (n == 0) return fail(ENOSPC);
        at += n;
        left -= n;
    }
    // The content must reach the disk before commit renames the file; otherwise a crash could
    // leave the final name on incomplete data.
    if (::fsync(fd) != 0) return fail(errno);
    const int closed = ::close(fd);
    // Cleared before the result is tested, so that fail does not close the same descriptor twice.
    fd = -1;
    if (closed != 0) return fail(errno);
    return true;
}

void discard(Pending& p) {
    if (!p.temp.isEmpty()) ::unlink(p.temp.constData());
    p.temp.clear();
}

// Renames the temporary file over its target, then flushes the folder so
// that the rename itself is on disk.
bool commit(Pending& p, QString* reason) {
    if (::rename(p.temp.constData(), p.target.constData()) != 0) {
        // Kept aside because the unlink in discard may change errno.
        const int code = errno;
        discard(p);
        setReason(reason, systemReason(code));
        return false;
    }
    // After the rename this name no longer exists, so a later discard must find nothing to unlink.
    p.temp.clear();
    const int dir = ::open(p.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Some file systems cannot flush a folder; the file itself is complete.
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

void removeStaleTemporaries(const QString& folder, const QString& fileName, int minAgeSeconds) {
    const QDir dir(folder);
    // QDir leaves out names beginning with a dot unless Hidden is asked for. The glob is wide;
    // isOwnTemporary then spares .tmp files of another pattern.
    const QStringList found = dir.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& name : found) {
        if (!isOwnTemporary(name, fileName)) continue;
        const QString file = dir.filePath(name);
        if (minAgeSeconds > 0) {
            const QDateTime changed = QFileInfo(file).lastModified();
            // With a minimum of 60, a file changed 20 seconds ago stays. A time in the future
            // gives a negative age and stays too.
            if (changed.isValid() && changed.secsTo(now) < minAgeSeconds) continue;
        }
        ::unlink(QFile::encodeName(file).constData());
    }
}

QString finalTarget(const QString& path) {
    QString at = path;
    // As the system does, a chain longer than 40 links is not followed further.
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = QFile::encodeName(at);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        // One byte more than the reported length lets the test below tell a complete name from a
        // cut one, as readlink gives no other sign. Some links, such as those in /proc, report
        // size 0 and get 4096 bytes.
        QByteArray buffer(st.st_size > 0 ? qsizetype(st.st_size) + 1 : 4096, '\0');
        const ssize_t n = ::readlink(name.constData(), buffer.data(), std::size_t(buffer.size()));
        if (n < 0 || n >= buffer.size()) break;
        buffer.truncate(n);
        const QString next = QFile::decodeName(buffer);
        at = QDir::isAbsolutePath(next) ? QDir::cleanPath(next)
                                        : QDir::cleanPath(QFileInfo(at).absolutePath() + u'/' + next);
    }
    return at;
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs only when the result is turned into a QString, so hasError needs this
    // otherwise unused text. Stateless makes a sequence cut off at the end an error.
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

QString decodeWindows1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) out += QChar(kCp1252High[b - 0x80]);
        else out += QChar(char16_t(b));
    }
    return out;
}

std::optional<QByteArray> encodeWindows1252(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        int found = -1;
        // The entries are all different, so at most one matches: U+0178 at index 31 gives byte
        // 0x9F. Halves of surrogate pairs match none, so characters beyond U+FFFF give nullopt.
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) found = i;
        if (found < 0) return std::nullopt;
        out += char(0x80 + found);
    }
    return out;
}

int utf8MarkLength(const QByteArray& bytes) { return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0; }

std::optional<QByteArray> utf16AsUtf8(const QByteArray& bytes, bool* valid) {
    const bool le = bytes.startsWith("\xFF\xFE"), be = bytes.startsWith("\xFE\xFF");
    if (!le && !be) return std::nullopt;
    QStringDecoder utf16(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    const QString text = utf16.decode(QByteArrayView(bytes).sliced(2));
    if (valid) {
        // The decoder lets a lone half of a surrogate pair through.
        bool pairs = true;
        for (qsizetype i = 0; i < text.size() && pairs; ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
            else if (text[i].isSurrogate()) pairs = false;
        }
        *valid = pairs && !utf16.hasError() && bytes.size() % 2 == 0;
    }
    return text.toUtf8();
}

QString decode(const QByteArray& bytes) {
    // This comes first since FF and FE never occur in valid UTF-8, and such a file would otherwise
    // end as Windows-1252.
    if (auto u = utf16AsUtf8(bytes)) return QString::fromUtf8(*u);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
        return s;
    }
    // Starts again from the raw bytes, since s already holds replacement characters. This reading
    // has no failure case, so decode always gives a text.
    return decodeWindows1252(bytes);
}

std::optional<QByteArray> readBytes(const QString& path, QString* reason) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setReason(reason, f.errorString());
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state tells
    // partial content from whole.
    if (f.error() != QFileDevice::NoError) {
        setReason(reason, f.errorString());
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> read(const QString& path, QString* reason) {
    auto bytes = readBytes(path, reason);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            // For "a\r\nb" the LF at index 2 is skipped and the next line starts at 3; without
            // this the pair would add an empty line.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

std::optional<QStringList> readLines(const QString& path, QString* reason) {
    auto t = read(path, reason);
    if (!t) return std::nullopt;
    return splitLines(*t);
}

bool writeAtomicBytes(const QString& path, const QByteArray& data, QString* reason) {
    if (path.isEmpty()) {
        setReason(reason, systemReason(ENOENT));
        return false;
    }
    Pending p;
    if (!prepare(path, data, p, reason)) return false;
    return commit(p, reason);
}

bool writeAtomic(const QString& path, const QString& text, QString* reason) {
    return writeAtomicBytes(path, text.toUtf8(), reason);
}

bool writeAtomicAll(const std::vector<std::pair<QString, QByteArray>>& files, QString* failedPath, QString* reason) {
    std::vector<Pending> pending(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool ok = !files[i].first.isEmpty() && prepare(files[i].first, files[i].second, pending[i], reason);
        if (!ok) {
            if (files[i].first.isEmpty()) setReason(reason, systemReason(ENOENT));
            if (failedPath) *failedPath = files[i].first;
            // The failed entry has cleaned up after itself in prepare, and later ones were not
            // begun, so only the earlier ones need discarding.
            for (std::size_t j = 0; j < i; ++j) discard(pending[j]);
            return false;
        }
    }
    bool all = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!all) {
            discard(pending[i]);
            continue;
        }
        if (!commit(pending[i], reason)) {
            all = false;
            if (failedPath) *failedPath = files[i].first;
        }
    }
    return all;
}

namespace {
std::function<QString(Failure)>& failureWording() {
    // Built on first use, so a wording can be installed even during static initialisation.
    static std::function<QString(Failure)> w;
    return w;
}

QString failureText(Failure kind, const QString& path, const QString& reason) {
    QString t = failureWords(kind) + u'\n' + path;
    if (!reason.isEmpty()) t += u'\n' + reason;
    return t;
}
} // namespace

void setFailureWording(std::function<QString(Failure)> wording) { failureWording() = std::move(wording); }

QString failureWords(Failure kind) {
    QString words = failureWording() ? failureWording()(kind) : QString();
    if (!words.isEmpty()) return words;
    switch (kind) {
    case Failure::Write: return QStringLiteral("Enregistrement impossible :");
    case Failure::Read: return QStringLiteral("Lecture impossible :");
    case Failure::NotText: return QStringLiteral("ce fichier ne se lit pas comme du texte ; il n'est pas remplacé");
    case Failure::LineBreak: return QStringLiteral("une valeur contient un saut de ligne ; rien n'est enregistré :");
    }
    return QString();
}

QString writeFailureText(const QString& path, const QString& reason) { return failureText(Failure::Write, path, reason); }

QString readFailureText(const QString& path, const QString& reason) { return failureText(Failure::Read, path, reason); }

QString joinCrLf(const QStringList& lines) {
    QString out;
    for (const QString& l : lines) { out += l; out += QStringLiteral("\r\n"); }
    return out;
}

} // namespace vx::textfile

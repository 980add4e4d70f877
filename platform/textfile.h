#pragma once
// Text files: read with any line end, as UTF-8 when valid else Windows-1252;
// written as UTF-8, replaced only once the new content is complete.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vx::textfile {

// Decodes bytes: UTF-16 (little or big endian) when they begin with its
// byte-order mark, else UTF-8 when they are valid UTF-8 (a BOM is dropped),
// else Windows-1252.
QString decode(const QByteArray& bytes);
// Bytes that begin with a UTF-16 byte-order mark, as UTF-8 without the mark;
// nullopt when they have no such mark. `valid` (when given) tells whether
// they decode whole (an even count, no broken surrogate pair).
std::optional<QByteArray> utf16AsUtf8(const QByteArray& bytes, bool* valid = nullptr);
// The length of the UTF-8 byte-order mark at the start of the bytes (3 or 0).
int utf8MarkLength(const QByteArray& bytes);
// True when the bytes are valid UTF-8.
bool isUtf8(const QByteArray& bytes);
// Bytes read as Windows-1252, one character each.
QString decodeWindows1252(const QByteArray& bytes);
// The text in Windows-1252; nullopt when a character has no byte there.
std::optional<QByteArray> encodeWindows1252(QStringView text);

// Whole file as bytes or text; nullopt when it cannot be read (`reason`, when
// given, receives the system's reason).
std::optional<QByteArray> readBytes(const QString& path, QString* reason = nullptr);
std::optional<QString> read(const QString& path, QString* reason = nullptr);

// Splits at CR LF, CR or LF. A final line end does not make an extra empty line.
QStringList splitLines(const QString& text);

// Lines of a file; nullopt when it cannot be read.
std::optional<QStringList> readLines(const QString& path, QString* reason = nullptr);

// Replaces a file with new content without ever leaving it half written: the
// content goes to a temporary file beside the target (every write, the flush
// to disk and the close checked), which is then renamed over the target and
// the folder flushed. On any failure the temporary file is removed, the old
// file stays byte for byte, and `reason` receives the system's reason.
// Symbolic links are followed to the end of their chain: the final target is
// replaced and every link stays a link.
bool writeAtomic(const QString& path, const QString& text, QString* reason = nullptr);
bool writeAtomicBytes(const QString& path, const QByteArray& data, QString* reason = nullptr);

// The file a path names once every symbolic link on the way is followed
// (relative links from their own folder); the path itself when it is no
// link. A dangling chain gives the missing file it points at.
QString finalTarget(const QString& path);

// Removes the hidden temporary files that saves killed half-way left in a
// folder (names of the pattern ".NAME.<hex>.tmp" only), those of the file
// `fileName` alone when it is given. Files changed within the last
// `minAgeSeconds` are kept: another copy of the program may be saving them.
void removeStaleTemporaries(const QString& folder, const QString& fileName = QString(), int minAgeSeconds = 0);

// Several files replaced together: every new content is complete on disk
// before the first file is replaced; when any of them cannot be written,
// none is replaced. `failedPath` receives the file that failed.
bool writeAtomicAll(const std::vector<std::pair<QString, QByteArray>>& files, QString* failedPath = nullptr,
                    QString* reason = nullptr);

// The message of a file that could not be written or read: what failed, the
// file and the system's reason.
QString writeFailureText(const QString& path, const QString& reason);
QString readFailureText(const QString& path, const QString& reason);

// The words of those messages ("cannot save:", "cannot read:") in the user's
// language, given by the layer that knows the language; unset, or giving
// empty text, the built-in French words.
// The two reasons of the profile-string files (a file that is no text, a
// value holding a line break) come the same way.
enum class Failure { Write, Read, NotText, LineBreak };
void setFailureWording(std::function<QString(Failure)> wording);
QString failureWords(Failure kind);

// Joins lines with CR LF, each line ended (also the last).
QString joinCrLf(const QStringList& lines);

} // namespace vx::textfile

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

// Decodes bytes: UTF-8 when they are valid UTF-8 (a BOM is dropped), else Windows-1252.
QString decode(const QByteArray& bytes);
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
// A symbolic link is followed: its target is replaced.
bool writeAtomic(const QString& path, const QString& text, QString* reason = nullptr);
bool writeAtomicBytes(const QString& path, const QByteArray& data, QString* reason = nullptr);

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
enum class Failure { Write, Read };
void setFailureWording(std::function<QString(Failure)> wording);

// Joins lines with CR LF, each line ended (also the last).
QString joinCrLf(const QStringList& lines);

} // namespace vx::textfile

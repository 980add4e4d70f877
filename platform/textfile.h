#pragma once
// Text files: read with any line end, as UTF-8 when valid else Windows-1252;
// written as UTF-8, replaced only once the new content is complete.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace vx::textfile {

// Decodes bytes: UTF-8 when they are valid UTF-8 (a BOM is dropped), else Windows-1252.
QString decode(const QByteArray& bytes);

// Whole file as text; nullopt when it cannot be opened.
std::optional<QString> read(const QString& path);

// Splits at CR LF, CR or LF. A final line end does not make an extra empty line.
QStringList splitLines(const QString& text);

// Lines of a file; nullopt when it cannot be opened.
std::optional<QStringList> readLines(const QString& path);

// Writes the text as UTF-8 through a temporary file beside the target, then
// renames it; the old file stays whole when anything fails. Returns false on failure.
bool writeAtomic(const QString& path, const QString& text);

// Joins lines with CR LF, each line ended (also the last).
QString joinCrLf(const QStringList& lines);

} // namespace vx::textfile

#pragma once
// Former point files (".FUS", "TUBE.FUS", "temp.fus"): one point a line, the X
// text, one blank, the Y text, "." as the decimal point; an empty line stands
// for (0, 0). The reader is a pure function over the file's bytes; the writer
// builds the lines from the grid's texts. Also the names the former list
// derives from a path.
#include "tools/point2d.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace vx::tools {

// What a former file holds: its points (X and Y rounded to seven decimals)
// and the limits of the points taken from the origin (single precision).
struct FormerContent {
    Points points;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// A file that cannot be read: the runtime's error number and text, and the
// line (from 1) where reading stopped, 0 when no line is concerned.
struct FormerReadError {
    int number = 0;
    QString text;
    int line = 0;
};

struct FormerRead {
    std::optional<FormerContent> content;
    FormerReadError error;   // set when `content` is empty
};

// Reads the bytes of a former file. A line without a blank (once an empty or
// all-blank line is taken as one blank), a number beyond the single-precision
// range, or a file without any line is refused.
FormerRead readFormerBytes(const QByteArray& bytes);

// The lines the writer puts for the grid's X and Y texts: each trimmed text
// with "." as decimal point ("1" gives "1.0000000"), one blank between them.
// nullopt when a text is not a number.
std::optional<QStringList> formerLines(const std::vector<std::pair<QString, QString>>& rows);

// The path a save writes: ".FUS" appended when the file name (not its
// folders) has no "."; empty for a blank choice.
QString formerSavePath(const QString& chosen);

// The list entry "<<" adds for a path: the text after its last "\" or "/",
// cut before the first "." of that part; empty when the path holds no ".".
QString formerListName(const QString& path);

} // namespace vx::tools

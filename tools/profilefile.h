#pragma once
// Profile point files as the profile editor reads and writes them: one point
// a line, "X Y" with a blank between the two numbers, "." as the decimal
// point, no title line. The reader takes only lines that contain ".".
#include "tools/point2d.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vx::tools {

// The two texts of a point line: the line without its surrounding blanks,
// split at its first run of blanks. A line whose numbers are separated by no
// blank once trimmed is split at its first blank as it stands (a line without
// any blank: nullopt).
std::optional<std::pair<QString, QString>> splitPointLine(const QString& line);

// The points of a profile file, nullopt when the file cannot be read, holds no
// line with ".", or holds a line with "." that cannot be split. X is rounded
// to seven decimals, Y is not.
std::optional<Points> readProfilePoints(const QString& path);

// The lines of a profile file from the grid's X and Y texts: each text with
// "." as decimal point, separated by one blank. nullopt when a text is not a number.
std::optional<QStringList> profileLines(const std::vector<std::pair<QString, QString>>& rows);

// The path a save writes: ".DAT" appended when the file name has no ".".
// Empty for a blank choice.
QString profileSavePath(const QString& chosen);

} // namespace vx::tools

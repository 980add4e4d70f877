#pragma once
// Profile point files as the profile editor reads and writes them: it reads
// them as the main window does, and writes one point a line, "X Y" with a
// blank between the two numbers, "." as the decimal point, no title line.
#include "tools/point2d.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vx::tools {

// The points of a profile file, read as the main window reads them
// (geometry::readDat: title lines skipped, decimal point or comma, blank, Tab
// or ";" between X and Y, both rounded to seven decimals); nullopt when the
// file cannot be read, holds no point, or holds a number the main window
// refuses; `refus` then receives why, in the user's language, when the
// reader could make no airfoil of it (geometry::kErrorInvalidFormat).
std::optional<Points> readProfilePoints(const QString& path, QString* refus = nullptr);

// The lines of a profile file from the grid's X and Y texts: each text with
// "." as decimal point, separated by one blank. nullopt when a text is not a number.
std::optional<QStringList> profileLines(const std::vector<std::pair<QString, QString>>& rows);

// The path a save writes: ".DAT" appended when the file name has no ".".
// Empty for a blank choice.
QString profileSavePath(const QString& chosen);

} // namespace vx::tools

#pragma once
// CUT files: a wing section as wire positions, one a line, each with a time
// and the two wire ends, root ("G") and tip ("D"):
//   T:<time> XG:<root x> YG:<root y> XD:<tip x> YD:<tip y><blank>
// ended by CR LF. Lines holding "Hw" are no positions.
//
// Export_CUT writes the two profile charts into a CUT file; Import_CUT splits
// a CUT file into a root and a tip profile file beside it and loads them.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace vx {

// The X and Y texts of one chart row, as the chart holds them.
using CellPair = std::pair<QString, QString>;

// The lines of a CUT file for the rows of the root and the tip chart (row 1
// first). Rows 1 to count - 1 of each side are written (the last row of a
// chart is not), the shorter side as "0" and "0" from its own last row on.
// The time of a line is the distance of its root position from the root
// position of the line before, over 2.4, in the text "0,00"; the first line
// measures from the root's row 4 (row 1 when the root has fewer rows, the
// origin when it has none). A root cell that is not a number fails (error 13).
QStringList cutExportLines(const std::vector<CellPair>& root, const std::vector<CellPair>& tip);

// The CUT file's name for a root profile name: its base name (no folder, no
// last extension) followed by ".CUT"; empty text when the name has no base name.
QString cutExportName(const QString& rootName);

// What a CUT file's lines give: the lines of the root and of the tip profile
// file, and whether a line of 100 characters or more (blanks at both ends
// not counted) stopped the reading; the lines before it are kept.
struct CutSplit {
    QStringList root;
    QStringList tip;
    bool tooLong = false;
};
// Each position line gives root X, a blank and root Y to the root file, and
// tip X, a blank and tip Y to the tip file. Each text runs from the third
// character after its tag ("XG", "YG", "XD", "YD", first occurrences) to the
// character before the next tag, or to the end of the line for "YD", so it
// keeps the blank that follows it. Lines holding "Hw", and lines without the
// four tags in this order, are skipped.
CutSplit splitCutLines(const QStringList& lines);

// The two profile files split from a CUT file: in the CUT file's folder, its
// base name in capitals followed by "e.dat" (root) and "s.dat" (tip).
struct CutProfilePaths {
    QString root;
    QString tip;
};
CutProfilePaths cutProfilePaths(const QString& cutPath);

// Writes the two profile charts into a CUT file in the current folder (the
// folder the user last chose in a file dialog), named after `rootName` (the
// root name box, trimmed, in capitals; see cutExportName). Returns the path
// written, or empty text.
QString Export_CUT(const QString& rootName);
// The same into a given file: does nothing while either chart is hidden;
// writes the whole file or nothing (a cell that is not a number, a file that
// cannot be written: the failure is shown) and then shows message 2 with the
// file's name. True when the file was written.
bool exportCutTo(const QString& outPath);

// Splits the CUT file into its root and tip profile files and loads them
// into the root and the tip chart (Fichier_Emplanture and Fichier_Saumon set
// to them, thicknesses derived). `path` is put in capitals in place (for the
// name boxes; the file is opened with the path as given). A file that cannot
// be read is named in a message. The whole file is read and checked first: a
// line of 100 characters or more shows message 3 and nothing is written or
// loaded. When either profile file exists already the user is asked
// (question 3) before they are replaced; on any answer but yes nothing is
// written. Both files are then replaced together, or neither (the failure is
// shown). Returns true when the profiles were loaded.
bool Import_CUT(QString& path);

} // namespace vx

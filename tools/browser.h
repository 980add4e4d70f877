#pragma once
// The file browser "BROWSER": the preview of a profile or former file (its
// data lines, point count and extents) and the file list of a folder with its
// pattern, selection and deletion. The window shows this state.
#include "tools/point2d.h"

#include "geometry/pointtable.h"

#include <QString>
#include <QStringList>
#include <array>

namespace vx::tools {

// The preview of a file: one row per data line, as read.
struct BrowserPreview {
    int count = 0;
    double maxX = 0, minX = 0, maxY = 0, minY = 0;   // from 0, rounded to seven decimals
    Points rows;
    // Why the profile reader could make no airfoil of the file (in the
    // user's language); empty otherwise.
    QString refus;
    // `Text1` to `Text5`: the count, Max X, Min X, Max Y, Min Y as shown.
    std::array<QString, 5> texts() const;
    // The preview chart's data: column 1 X, column 2 Y.
    PointTable table() const;
};

// The points of text lines, read by the profile reader of the main window
// (geometry::readDat), so the browser shows what a load would give; lines the
// main window refuses give the empty preview.
BrowserPreview previewLines(const QStringList& lines);
// The preview of a file; a file that cannot be read gives the empty preview.
BrowserPreview previewFile(const QString& path);

// The file list `File1` of a folder: the files matching the pattern, the
// pattern's extension compared without regard to case.
class BrowserFiles {
public:
    explicit BrowserFiles(QString folder = QString());
    void setFolder(const QString& folder);
    const QString& folder() const { return folder_; }
    // "DAT" (`Option1`) lists "*.dat", "FUS" (`Option2`) "*.FUS".
    void setPattern(const QString& extension);
    const QStringList& files() const { return files_; }
    void refresh();

    // The selected file (empty: none) and its preview.
    const QString& selected() const { return selected_; }
    const BrowserPreview& preview() const { return preview_; }
    void select(const QString& name);
    QString fullPath(const QString& name) const;

    // The right button pressed on the file `clicked`: selects it, asks
    // whether to delete it (naming it), deletes it on Yes and says so when it
    // cannot; then the first file left is selected. Returns the name deleted
    // (empty when none).
    QString rightPress(const QString& clicked);

private:
    QString folder_;
    QString extension_ = QStringLiteral("DAT");
    QStringList files_;
    QString selected_;
    BrowserPreview preview_;
};

} // namespace vx::tools

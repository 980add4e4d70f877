#pragma once
// The project's notes document: where it lives, the summary of the project
// that starts it, and the OpenDocument text written from that summary.
#include <QImage>
#include <QString>
#include <QStringList>

namespace vx {

// The document beside the project file: its folder and complete base name
// followed by ".odt" ("Ailes.2007/aile1.cvb" gives "Ailes.2007/aile1.odt"); a
// bare name (the new project "New.PRJ") lives in the program folder. Empty
// when there is no project path.
QString Chemin_Document_Projet(const QString& projet, const QString& programFolder);

// A path cut after an extension: up to and including the first place of
// `ext`, found without regard to case; a path without it is kept whole.
QString Coupe_Apres(const QString& path, const QString& ext);

// The 32 lines of the summary of the current project (wing fields of the
// main window, profile files, machine table and pins). A line ending with a
// "\r" keeps one empty paragraph after it.
QStringList Resume_Projet();

// Writes the summary as an OpenDocument text at `path`: lines 1, 4, 10, 21 and
// 32 bold 14 pt "Comic Sans MS" (or the nearest font), lines 1 and 32
// centred, a thin border around line 1, and the two chart pictures (when not
// null) at 0.6 scale beside the root and the tip sections. Nothing stays at
// `path` when the writing fails (false).
bool Ecrit_Document_Projet(const QString& path, const QStringList& lines, const QImage& root, const QImage& tip);

} // namespace vx

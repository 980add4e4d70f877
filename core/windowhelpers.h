#pragma once
// Small services the forms share: the common open/save dialog, the file name
// of a path, the whole percentage of a slider position, the regional
// separators and the key filter of the editors' point grids. Those that need
// the widgets themselves are in ui/common/widgethelpers.h.
#include <QString>
#include <cstdint>

class QWidget;

namespace vx {

// The open (mode 0) or save (any other mode) dialog, with the filters
// "Text Files (<pattern>)" and "All Files (*.*)", starting in the current
// folder (vx::folder::current(): the folder of the last accepted dialog or
// opened project, at first the program folder). Returns the chosen path, or empty text when cancelled. The chosen
// file's folder becomes the current folder (vx::folder::current()), which
// later bare file names are taken from. The save dialog asks nothing about an
// existing file.
QString Dialogue_Fichier(const QString& pattern, const QString& title, int mode, QWidget* owner = nullptr);

// The Qt filter text that Dialogue_Fichier shows for a pattern: the pattern
// described as "Text Files", then every file as "All Files"; the current
// language file may name both (keys "Fichiers_Texte" and "Tous_Fichiers" of
// section "Dialogues").
QString filtresDialogue(const QString& pattern);

// The part of a path after its last separator ("\" or "/").
QString Nom_Fichier(const QString& path);

// The whole percentage of a position: floor(100 * position / maximum),
// computed exactly on whole numbers (145 of 250 is 58). A maximum of 0 fails
// with error 11.
int Pourcentage(int position, int maximum);

// Decimal, thousands, date and time separators, one character each. The
// decimal separator is the program's "," (numbers are shown with the decimal
// comma); the others come from the user's regional settings.
void Get_Separateurs(QString& decimal, QString& thousands, QString& date, QString& time);

// The point grids' key filter on the focused text box (vx::activeTextBox()):
// digits, Backspace, the decimal separator, "-" and one exponent "E". Returns
// the key to deliver or 0. No focused text box: error 438 to the caller.
std::int16_t Filtre_Touche_Numerique(std::int16_t key, bool allowMinus);

} // namespace vx

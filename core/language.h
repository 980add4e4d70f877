#pragma once
// The user interface in French, English or Spanish. Every form is designed
// with French texts; the texts of the chosen language are read from the
// language files Lang/FRANCAIS.LNG, Lang/ANGLAIS.LNG, Lang/ESPAGNOL.LNG of
// the program folder (names matched without regard to case) and put on the
// form models, whose windows follow them.
//
// The program never keeps a copy of a text: every text is read from the file
// when needed, so an edited language file takes effect at the next read.
//
// How the form models hold what the translation writes:
//  - form caption: FormModel::caption();
//  - caption, text and tool tip of a control (menu entries included):
//    Control::caption(), text(), toolTip(); a member of a control array is the
//    control "Name(i)" and is looked up as Name_Caption_i;
//  - the captions of a tab control's tabs: its items, tab i at position i
//    (tabCaption / setTabCaption below);
//  - a flexible grid's cells and current cell: extras "Cell(r,c)", "Row", "Col"
//    (gridCell / setGridCell below);
//  - the view name shown on a chart: the chart control's extra "TitleText".
#include "core/formmodel.h"

#include <QString>
#include <QStringList>

namespace vx {

namespace lang {
// "FRANCAIS.LNG", "ANGLAIS.LNG", "ESPAGNOL.LNG" for "0", "1", "2"; empty text
// for any other index (the index is read as a number: " 1" is English).
QString fileName(const QString& langue);
// The language file of an index in `programFolder`/Lang, found without regard
// to case; empty text for an index other than 0, 1, 2.
QString filePath(const QString& programFolder, const QString& langue);
// The path of the current language file built from vx::g().Langue.
QString currentFile();
// The three escape sequences of form texts: "\r" carriage return, then "\f"
// line feed, then "\\" one backslash (each on the result of the one before).
QString unEscape(const QString& text);

// Tab captions of a tab control model.
QString tabCaption(const Control& tabs, int index);
void setTabCaption(Control& tabs, int index, const QString& caption);
// Cells of a flexible grid model; writing a cell makes it the current cell.
QString gridCell(const Control& grid, int row, int col);
void setGridCell(Control& grid, int row, int col, const QString& text);
} // namespace lang

// The value of `key` in `section` of the current language file (built from
// vx::g().Langue), read with the default "0" and a 128-character buffer, as it
// stands (no escape decoded). A key present with an empty value gives "".
QString Lit_Chaine_Langue(const QString& section, const QString& key);

// A text the program builds itself, in the current language: the value of
// `key` in `section` of the current language file with its escapes decoded,
// or `francais` when the file has no such key (or no file is chosen). Each
// "%1", "%2"... of the text takes the matching entry of `args` (a file name,
// a number).
QString Texte_Langue(const QString& section, const QString& key, const QString& francais,
                     const QStringList& args = {});

// Translates a form model from vx::g().Fichier_Langue: the form's caption and,
// for each control in the form's order, its caption, text and tool tip, each
// only when it is not empty on the control and the file has a non-empty value.
// Does nothing while Fichier_Langue is empty. A failing step is skipped.
void Traduire_Form(FormModel& form);

// The fixed texts of the forms "Main", "BLOC", "MATERIAUX", "SAP" and
// "TRONCONS" in the language `langue`; nothing for other forms. The tabs of
// the main window take the keys "sstab1_Tab_0" to "sstab1_Tab_3" of section
// "Main" of the current language file, and the built-in texts where the file
// has none.
void Traduire_Specifique(FormModel& form, const QString& langue);

// Empties a list and fills it with the four tip-alignment choices of
// vx::g().Langue (trailing edge, trapezoid, leading edge, user).
void Charge_Combo_Alignement(Control& combo);

// Sets the caption of one of the main window's toggle buttons from its state:
// 1 Togglebutton3, 2 Togglebutton1, 3 Togglebutton2; other numbers do nothing.
void Traduire_Boutons_Main(int button);

// Empties a list and fills it with "[n] " + the name of action n (1 to 12) of
// the section "SAP".
void Charge_Liste_SAP(Control& list);

} // namespace vx

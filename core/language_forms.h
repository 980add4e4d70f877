#pragma once
// The texts of the chosen language put on the form models, whose windows
// follow them. The texts themselves are read through core/language.h; both
// are built in core/language.cpp.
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

namespace vx {

namespace lang {
// Tab captions of a tab control model.
QString tabCaption(const Control& tabs, int index);
void setTabCaption(Control& tabs, int index, const QString& caption);
// Cells of a flexible grid model; writing a cell makes it the current cell.
QString gridCell(const Control& grid, int row, int col);
void setGridCell(Control& grid, int row, int col, const QString& text);
} // namespace lang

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

#pragma once
// The profile editor "EDIT_PROFIL": the point editor plus where its points
// come from (the browser's preview chart, the root or tip chart, a profile
// file) and where they go (a profile file, the root or tip chart).
#include "tools/pointeditor.h"

#include <QString>
#include <memory>

namespace vx {
class ProfileChart;
}

namespace vx::tools {

class ProfileEditorModel {
public:
    explicit ProfileEditorModel(std::shared_ptr<const AxesTextMetrics> metrics = nullptr);

    PointEditor& editor() { return editor_; }
    const PointEditor& editor() const { return editor_; }

    // `Option1` "Emplanture" (root) or `Option2` "Saumon" (tip).
    bool Option1 = true;
    bool Option2() const { return !Option1; }

    // The file browser, when it is visible while the editor opens: its
    // preview chart and its selected file name.
    const ProfileChart* browserChart = nullptr;
    QString browserSelectedName;

    // The root chart "MSChart1" is the chart being worked on (the form says
    // so before the load).
    bool rootChartCurrent = true;
    // The profile file last opened or saved here: mode 1 of
    // `Charge_Fichier_Profil` reads it again.
    QString chemin;

    // The load of the form: defaults, then the points of the browser, the
    // root chart (when it is the chart being worked on, with the root side),
    // or the visible tip chart; else none.
    void load();
    // Takes the points of a chart: X as it stands, Y rounded to seven
    // decimals; a row with a blank Y stays (0, 0). False when a cell is not a
    // number (the editor is then left as it was).
    bool Charge_Depuis_Graphe(const ProfileChart& chart);
    // Mode 0 asks for a file, mode 1 reloads `chemin`.
    // A file that cannot be read shows message 26 with the path and leaves
    // the editor as it was. True when the points were loaded.
    bool Charge_Fichier_Profil(int mode);
    // "&Sauvegarder": true when the file was written; a failed write says so.
    bool save();
    // The points differ from those last loaded, saved or sent to a chart.
    bool modifie() const { return editor_.Grille != saved_; }
    // Before the points are dropped (the editor closes, another file is
    // opened): asks whether the changes are saved (Save / Discard / Cancel).
    // True when the editor may go on.
    bool confirmeAbandon();
    // "&Maj": sends the points to the side's chart; true when sent (the
    // editor then closes).
    bool maj();
    // "&Rafraîchir".
    void raffraichir();
    // Clicks of the side options.
    void setOption1();
    void setOption2();

private:
    PointEditor editor_;
    std::vector<std::array<QString, 3>> saved_;
};

} // namespace vx::tools

/*
 * Moves points between the editor's grid and the charts or files around it, and keeps a copy of
 * the grid to tell whether it has changed. Points come in through Charge_Depuis_Graphe or
 * Charge_Fichier_Profil, which read them all before the grid is touched, and go out through save
 * or maj. Each of these four renews saved_ once it succeeds, and modifie compares the grid with
 * that copy. Option1 selects the side, and with it the chart and the profile name, so it must be
 * set before points are loaded or sent.
 */
#include "tools/profileeditor.h"

#include "tools/numformat.h"
#include "tools/profilefile.h"
#include "tools/toolreports.h"

#include "geometry/profilechart.h"
#include "geometry/profiles.h"

#include "core/language.h"
#include "core/messages.h"
#include "core/windowhelpers.h"

#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"

namespace vx::tools {

namespace {
// A text of this window in the chosen language.
QString texte(const QString& key, const QString& designed) {
    return Texte_Langue(QStringLiteral("EDIT_PROFIL"), key, designed);
}

} // namespace

ProfileEditorModel::ProfileEditorModel(std::shared_ptr<const AxesTextMetrics> metrics)
    : editor_(PointEditorConfig::profile(), std::move(metrics)) {}

void ProfileEditorModel::load() {
    editor_.setCheck1(false);
    editor_.Nb_Points = 6;
    editor_.Nb_Echantillons = 100;
    editor_.Ordre_Spline = 3;
    // Must be set before the points are loaded, because Charge_Depuis_Graphe scales the drawn
    // window's Y limits with it.
    editor_.xlIndic = 4;
    if (browserChart) {
        Charge_Depuis_Graphe(*browserChart);
        return;
    }
    // The root side alone is not enough: when rootChartCurrent is false, a visible tip chart
    // supplies the points even with Option1 set.
    if (Option1 && rootChartCurrent) Charge_Depuis_Graphe(rootChart());
    else if (tipChart().isVisible()) Charge_Depuis_Graphe(tipChart());
    else editor_.Ajuste_Points();
    if (editor_.hasList()) editor_.mousePress(MouseButton::None, 10, 10);
    editor_.indicatorLeft = 0;
    editor_.indicatorTop = 10;
}

bool ProfileEditorModel::Charge_Depuis_Graphe(const ProfileChart& chart) {
    // The main window's charts may show a cut outline or a display of their
    // own: their profile is taken as it was loaded.
    const PointTable* loaded = nullptr;
    // The two main charts are recognised by address, not by name; another chart is read from its
    // own cells.
    if (&chart == &rootChart()) loaded = &geometry::Data_Emplanture();
    else if (&chart == &tipChart()) loaded = &geometry::Data_Saumon();
    const int n = loaded ? loaded->rowCount() : chart.rowCount();
    const int columns = loaded ? loaded->columnCount() : chart.columnCount();
    auto cell = [&](int r, int c) { return loaded ? loaded->at(r, c) : chart.cell(r, c); };
    Points points(std::size_t(std::max(0, n)));
    for (int i = 1; i <= n; ++i) {
        // A skipped row keeps its place, so later points still match their row: row i, counted
        // from 1, goes to points[i - 1].
        if (columns < 2 || cell(i, 2).trimmed().isEmpty()) continue;
        const auto x = num::system(cell(i, 1));
        const auto y = num::system(cell(i, 2));
        // The editor has not been touched yet, so giving up here leaves its grid, its window and
        // saved_ unchanged.
        if (!x || !y) return false;
        points[i - 1] = {*x, round7(*y)};
    }
    // The provisional window from the side's extents.
    const bool root = chart.name().trimmed().compare(QLatin1String("MSChart1"), Qt::CaseInsensitive) == 0;
    // Without extents the window stays as it is. The Y limits are multiplied by xlIndic for the
    // drawing only: with minY = -0.06 and xlIndic = 4, Fenetre_Ymin becomes -0.10 and the window
    // is drawn from -0.40.
    if (const auto x = reports().chartExtents(root)) {
        editor_.Fenetre_Xmin = float(x->minX - 0.04);
        editor_.Fenetre_Xmax = float(x->maxX + 0.04);
        editor_.Fenetre_Ymin = float(x->minY - 0.04);
        editor_.Fenetre_Ymax = float(x->maxY + 0.04);
        editor_.drawWindow(editor_.Fenetre_Xmin, editor_.Fenetre_Xmax, float(editor_.xlIndic * editor_.Fenetre_Ymin),
                           float(editor_.xlIndic * editor_.Fenetre_Ymax));
    }
    QString name;
    if (browserChart) name = browserSelectedName;
    else name = reports().profileName(Option1 ? 0 : 1);
    editor_.loadPoints(points, name);
    // Copied from the grid after the load, not from the points, because modifie compares the
    // grid's texts.
    saved_ = editor_.Grille;
    return true;
}

bool ProfileEditorModel::Charge_Fichier_Profil(int mode) {
    // Any mode other than 0 reuses chemin without asking.
    if (mode == 0) {
        const QString titre = texte(QStringLiteral("Dlg_Ouvrir"), QStringLiteral("Fichiers Profils"));
        chemin = reports().chooseFile(QStringLiteral("*.dat"), titre, 0);
        if (chemin.trimmed().isEmpty()) return false;
    }
    const QString path = chemin;
    QString refus;
    const auto points = readProfilePoints(folder::resolve(path), &refus);
    if (!points) {
        // A file the reader refused is named with the reason; else it is
        // missing or holds no point.
        if (!refus.isEmpty()) reports().message(geometry::kMessageProfileUnreadable, path + QStringLiteral(" : ") + refus);
        else reports().message(26, path);
        return false;
    }
    editor_.loadPoints(*points, Nom_Fichier(path));
    saved_ = editor_.Grille;
    editor_.Calcule_Fenetre();
    return true;
}

bool ProfileEditorModel::save() {
    // Row 0 of the grid is not a point, so fewer than two rows means there is nothing to write and
    // no dialog opens.
    if (editor_.Grille.size() < 2) return false;
    const QString titre = texte(QStringLiteral("Dlg_Sauver"), QStringLiteral("Fichier Profil"));
    chemin = reports().chooseFile(QStringLiteral("*.DAT"), titre, 1);
    const QString path = profileSavePath(chemin);
    if (path.isEmpty()) return false;
    // chemin takes the completed name, so a later mode 1 load opens the file that was written:
    // "Aile" is kept as "Aile.DAT".
    chemin = path;
    std::vector<std::pair<QString, QString>> rows;
    for (std::size_t i = 1; i < editor_.Grille.size(); ++i) rows.emplace_back(editor_.Grille[i][1], editor_.Grille[i][2]);
    const auto lines = profileLines(rows);
    const QString target = folder::resolve(path);
    QString raison;
    // profileLines refuses the whole set without saying which row is at fault, so the rows are
    // tried one by one up to the first that fails. Index 0 here is grid row 1, hence i + 1.
    if (!lines) {
        // The row whose X or Y is not a number, as the grid numbers it.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!profileLines({rows[i]})) {
                raison = Texte_Message(QStringLiteral("Point_Pas_Nombre"), QString::number(i + 1),
                                       QStringLiteral("Ce point n'est pas un nombre : ligne**"));
                break;
            }
    }
    // Without lines the write is not attempted and raison keeps the row found above; otherwise
    // writeAtomic is given raison to fill.
    if (!lines || !textfile::writeAtomic(target, textfile::joinCrLf(*lines), &raison)) {
        // What failed, the file and the reason (the system's, or the point).
        const QString echec = texte(QStringLiteral("Err_Sauver"), QStringLiteral("Enregistrement impossible :"));
        reports().warn(echec + u'\n' + target + (raison.isEmpty() ? QString() : u'\n' + raison), QStringLiteral("VORLIX"));
        return false;
    }
    // Renewed only after a successful write, so a failed save still counts as modified.
    saved_ = editor_.Grille;
    return true;
}

bool ProfileEditorModel::confirmeAbandon() {
    const QString nom = editor_.Label1.trimmed().isEmpty() ? QStringLiteral("?") : editor_.Label1.trimmed();
    // The save is passed as a callback whose result tells whether the file was written.
    return reports().confirmDiscard(modifie(), nom, [this] { return save(); });
}

bool ProfileEditorModel::maj() {
    if (editor_.Label1.trimmed().isEmpty()) return false;
    const int n = int(editor_.Grille.size()) - 1;
    // The texts go to the chart as they stand in the grid, without the number check that save
    // makes.
    PointTable table(n, 2);
    for (int i = 1; i <= n; ++i) {
        table.set(i, 1, editor_.Grille[i][1]);
        table.set(i, 2, editor_.Grille[i][2]);
    }
    if (Option1) {
        rootChart().setVisible(true);
        rootChart().setChartData(table);
        reports().setProfileName(0, editor_.Label1);
    } else {
        // A tip chart that was hidden takes the root's profile name; one already visible keeps its
        // own.
        if (!tipChart().isVisible()) {
            tipChart().setVisible(true);
            reports().setProfileName(1, reports().profileName(0));
        }
        tipChart().setChartData(table);
    }
    saved_ = editor_.Grille;
    return true;
}

void ProfileEditorModel::raffraichir() {
    if (editor_.Label1.trimmed().isEmpty()) return;
    if (reports().profileName(0) != editor_.Label1.trimmed()) Charge_Fichier_Profil(1);
    else Charge_Depuis_Graphe(Option1 ? rootChart() : tipChart());
    editor_.Calcule_Fenetre();
    editor_.indicatorLeft = 0;
    editor_.indicatorTop = 10;
}

void ProfileEditorModel::setOption1() {
    // Set before the load, because Charge_Depuis_Graphe chooses the profile name by it.
    Option1 = true;
    Charge_Depuis_Graphe(rootChart());
    editor_.Calcule_Fenetre();
}

void ProfileEditorModel::setOption2() {
    Option1 = false;
    // With the tip chart hidden only the side changes and the points stay, so maj can then send
    // them to the tip, which it makes visible.
    if (!tipChart().isVisible()) return;
    Charge_Depuis_Graphe(tipChart());
    editor_.Calcule_Fenetre();
}

} // namespace vx::tools

/*
 * Keeps the list of materials as a grid model, loads it from and saves it to a text file of one
 * semicolon-separated record per line, and builds list entries from the same records. Loading goes
 * from the file's lines through decoupe to remplace; saving goes back from materiau through ligne
 * to the file. Grid rows are counted from 1 and column 0 holds no field, so field j of a record
 * sits in column j + 1, while Qt model rows start at 0. The end holds the straight-line laws that
 * give one value from another.
 */
#include "materiaux.h"

#include "core/language.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/progfolder.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace vx {

namespace materiaux {

QString nomFichier() { return QStringLiteral("MATERIAUX.RES"); }

QString cheminFichier() { return folder::inProgram(nomFichier()); }

bool ligneVide(const QString& ligne) { return ligne.trimmed().isEmpty(); }

// Each field must end with ";": text after the last one is dropped and fields not reached stay
// empty. "A;40;2" gives "A" and "40", and the 2 is lost. ligne therefore writes a ";" after the
// last field too.
Materiau decoupe(const QString& ligne) {
    Materiau m;
    qsizetype debut = 0;
    for (int j = 0; j < kChampsMateriau; ++j) {
        const qsizetype fin = ligne.indexOf(u';', debut);
        if (fin < 0) break;
        m[j] = ligne.mid(debut, fin - debut);
        debut = fin + 1;
    }
    return m;
}

QString ligne(const Materiau& m) {
    QString t;
    for (const QString& c : m) {
        t += c;
        t += u';';
    }
    return t;
}

Materiau nouveau(double vMax) {
    // The upper speed is vMax rounded down and held between 2 and 8; the lower one is 2, or 1 when
    // the upper is 2. A vMax of 5.7 gives 5 and 2, a vMax of 1.5 gives 2 and 1, so the two always
    // differ and Loi_Chauffe can draw a line through them.
    const double haute = std::max(2.0, std::min(8.0, std::floor(vMax)));
    const double basse = std::min(2.0, haute - 1);
    auto n = [](double v) { return num::general(v); };
    return {QString(), n(40), n(basse), n(70), n(haute), n(50), n(100), n(300), n(0), n(0)};
}

// The 50 spaces go between the name and the first ";", so the fields stay in the entry for
// champsItem to read back, and nomAffiche has to trim the name. A line without ";" gives no entry.
std::optional<QString> item(const QString& ligne) {
    const qsizetype p = ligne.indexOf(u';');
    if (p < 0) return std::nullopt;
    return ligne.left(p) + QString(50, u' ') + ligne.mid(p);
}

QStringList items(const QStringList& lignes) {
    QStringList l;
    l << QStringLiteral("libre");
    for (const QString& t : lignes) {
        if (ligneVide(t)) continue;
        if (std::optional<QString> i = item(t)) l << *i;
    }
    // "libre" is sorted among the names, so it need not come first. Names equal but for case keep
    // the order of the file.
    std::stable_sort(l.begin(), l.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return l;
}

QString nomAffiche(const QString& item) {
    // A material's item always holds ";": the bare "libre" is the list's own entry.
    if (item == QLatin1String("libre"))
        return Texte_Langue(QStringLiteral("BLOC"), QStringLiteral("Materiau_Libre"), QStringLiteral("libre"));
    return item.section(u';', 0, 0).trimmed();
}

// Gives at most `max` fields, starting after the name: "A;40;2;" with max 1 gives "40". As in
// decoupe, a last field without its ";" is left out.
QStringList champsItem(const QString& item, int max) {
    QStringList champs;
    qsizetype debut = item.indexOf(u';');
    if (debut < 0) return champs;
    ++debut;
    while (static_cast<int>(champs.size()) < max) {
        const qsizetype fin = item.indexOf(u';', debut);
        if (fin < 0) break;
        champs << item.mid(debut, fin - debut);
        debut = fin + 1;
    }
    return champs;
}

std::optional<QStringList> lignesFichier(const QString& chemin, QString* raison) {
    // A file that does not exist counts as an empty list, not as a failure; only a failed read
    // returns nullopt.
    if (!QFileInfo::exists(chemin)) return QStringList();
    std::optional<QStringList> l = textfile::readLines(chemin, raison);
    if (!l) return std::nullopt;
    l->removeIf([](const QString& t) { return ligneVide(t); });
    return l;
}

} // namespace materiaux

// ---- The table ---------------------------------------------------------------

QString TableMateriaux::cellule(int row, int col) const {
    if (row < 1 || row > Nb_Materiaux() || col < 0 || col >= kColonnes) return {};
    return lignes_[row - 1][col];
}

void TableMateriaux::setCellule(int row, int col, const QString& text) {
    if (row < 1 || row > Nb_Materiaux() || col < 0 || col >= kColonnes) return;
    // An unchanged text sends no signal, so views are not refreshed for nothing.
    if (lignes_[row - 1][col] == text) return;
    lignes_[row - 1][col] = text;
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

// A row out of range gives a record of empty fields, since cellule answers with empty text.
Materiau TableMateriaux::materiau(int row) const {
    Materiau m;
    for (int j = 0; j < kChampsMateriau; ++j) m[j] = cellule(row, j + 1);
    return m;
}

int TableMateriaux::ajouteLigne() {
    const int n = Nb_Materiaux();
    // Qt needs the insertion announced before the row is added and closed after it, or attached
    // views lose step with the model. The result is the new row's number counted from 1, ready for
    // cellule and setCellule.
    beginInsertRows(QModelIndex(), n, n);
    lignes_.emplace_back();
    endInsertRows();
    return n + 1;
}

void TableMateriaux::remplace(const std::vector<Materiau>& materiaux) {
    // The reset makes views drop their indexes and selection, as every row is replaced. Column 0
    // of the new rows stays empty.
    beginResetModel();
    lignes_.clear();
    for (const Materiau& m : materiaux) {
        std::array<QString, kColonnes> l;
        for (int j = 0; j < kChampsMateriau; ++j) l[j + 1] = m[j];
        lignes_.push_back(l);
    }
    endResetModel();
}

void TableMateriaux::setEntete(int col, const QString& text) {
    if (col < 0 || col >= kColonnes) return;
    entetes_[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

QString TableMateriaux::entete(int col) const { return col >= 0 && col < kColonnes ? entetes_[col] : QString(); }

// The table is flat: a valid parent is a cell, and cells have no children.
int TableMateriaux::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Nb_Materiaux(); }

int TableMateriaux::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColonnes; }

QVariant TableMateriaux::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return cellule(i.row() + 1, i.column());
}

bool TableMateriaux::setData(const QModelIndex& i, const QVariant& value, int role) {
    if (!i.isValid() || role != Qt::EditRole) return false;
    setCellule(i.row() + 1, i.column(), value.toString());
    return true;
}

QVariant TableMateriaux::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return entete(section);
    return {};
}

// One table shared by all callers, built at the first call.
TableMateriaux& tableMateriaux() {
    static TableMateriaux table;
    return table;
}

// ---- The file ----------------------------------------------------------------

bool Charge_Materials(TableMateriaux& table, const QString& chemin, QString* erreur) {
    QString raison;
    const std::optional<QStringList> lignes = materiaux::lignesFichier(chemin, &raison);
    // The table is touched only after a successful read, so a failure leaves its former rows in
    // place.
    if (!lignes) {
        if (erreur) *erreur = textfile::readFailureText(chemin, raison);
        return false;
    }
    std::vector<Materiau> m;
    m.reserve(lignes->size());
    for (const QString& l : *lignes) m.push_back(materiaux::decoupe(l));
    table.remplace(m);
    return true;
}

bool Save_Materiaux(const TableMateriaux& table, const QString& chemin, QString* erreur) {
    QStringList lignes;
    for (int r = 1; r <= table.Nb_Materiaux(); ++r) {
        const Materiau m = table.materiau(r);
        // A row whose name is the deleted mark stays in the table but is not written, so it is
        // gone at the next load.
        if (m[0] == nomSupprime()) continue;
        for (const QString& c : m) {
            // A ";" inside a field would shift the fields after it at the next load, and a line
            // break would cut the record in two. One such field refuses the whole save before
            // anything is written.
            if (c.contains(u';') || c.contains(u'\r') || c.contains(u'\n')) {
                if (erreur) {
                    *erreur = QStringLiteral("Le matériau « %1 » ne peut pas être enregistré : le caractère « ; » "
                                             "sépare les champs du fichier.\nLa liste des matériaux n'est pas "
                                             "enregistrée :\n%2")
                                  .arg(m[0], chemin);
                }
                return false;
            }
        }
        lignes << materiaux::ligne(m);
    }
    QString raison;
    if (!textfile::writeAtomic(chemin, textfile::joinCrLf(lignes), &raison)) {
        if (erreur) *erreur = textfile::writeFailureText(chemin, raison);
        return false;
    }
    return true;
}

namespace {
void montre(const QString& texte) {
    dialogs().message(texte, QStringLiteral("VORLIX"), Buttons::Ok, Icon::Exclamation);
}
} // namespace

// Works on the program's own file and shows a failure to the user before returning false.
bool Charge_Materials(TableMateriaux& table) {
    QString erreur;
    if (Charge_Materials(table, materiaux::cheminFichier(), &erreur)) return true;
    montre(erreur);
    return false;
}

bool Save_Materiaux(const TableMateriaux& table) {
    QString erreur;
    if (Save_Materiaux(table, materiaux::cheminFichier(), &erreur)) return true;
    montre(erreur);
    return false;
}

// ---- The laws ----------------------------------------------------------------

std::optional<double> Loi_Chauffe(double h0, double v0, double h1, double v1, double v) {
    const double d = v1 - v0;
    // Two equal speeds define no line and would divide by zero.
    if (d == 0) return std::nullopt;
    const double pente = (h1 - h0) / d;
    // Height of the line at v = 0. With 40 at speed 2 and 70 at speed 8, the slope is 5 and this
    // is (8*40 - 2*70) / 6 = 30, so speed 4 gives 50. The result is not limited to the two points:
    // speed 10 gives 80.
    const double ordonnee = (v1 * h0 - v0 * h1) / d;
    return v * pente + ordonnee;
}

// The same line with the roles swapped: c is the known value and r the result, so each pair is
// passed on in reverse order. Equal c0 and c1 give nullopt.
std::optional<double> Loi_Rayonnement(double c0, double r0, double c1, double r1, double c) {
    return Loi_Chauffe(r0, c0, r1, c1, c);
}

} // namespace vx

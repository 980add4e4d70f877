#pragma once
// The foam materials: the file "MATERIAUX.RES" of the program folder, the
// table of its rows that the materials form's grid shows, the items of the
// material lists (block form, cut wizard) and the two laws of a material.
//
// A material (the record Materiau) exists only as ten texts: Nom,
// Chauffe_Min, V_Min, Chauffe_Max, V_Max_Mat, Epaisseur, Corde_Min,
// Corde_Max, Rayonnement_Min, Rayonnement_Max. A line of the file holds them
// in that order, each followed by ";", and ends with CR LF.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace vx {

// The ten texts of one material, in record order.
constexpr int kChampsMateriau = 10;
using Materiau = std::array<QString, kChampsMateriau>;

// The name that marks a row deleted in the materials form; never stored.
inline QString nomSupprime() { return QStringLiteral("***"); }

namespace materiaux {

// "MATERIAUX.RES" and its path in the program folder (found without regard to case).
QString nomFichier();
QString cheminFichier();

// True for a line that holds nothing but blanks: such a line is no material.
bool ligneVide(const QString& ligne);

// A line split at each ";" into the fields that the ";" end: text after the
// last ";" is ignored, fields beyond the tenth are ignored, missing fields
// are empty (a line without ";" gives ten empty texts).
Materiau decoupe(const QString& ligne);

// The line of a material: the ten texts, each followed by ";".
QString ligne(const Materiau& m);

// The item of a material list built from a line of the file: the name (the
// text before the first ";"), 50 blanks, then the rest of the line from its
// first ";". nullopt for a line that names no field (no ";"): it is no
// material, so no list shows it.
std::optional<QString> item(const QString& ligne);

// The items of a material list for the lines of the file: "libre" and one
// item per material line (blank lines and lines without ";" skipped), sorted
// without regard to case.
QStringList items(const QStringList& lignes);

// What a material list shows for an item: the material's name (the text
// before the first ";", without its blanks); for the item "libre", that
// entry's text in the current language (key "Materiau_Libre" of "BLOC").
// The item itself, which the program reads, stays "libre".
QString nomAffiche(const QString& item);

// The fields of an item after the name: the text after its first ";" cut at
// each further ";", the text after the last ";" not used; at most `max`
// fields. An item without ";" ("libre") has none.
QStringList champsItem(const QString& item, int max = kChampsMateriau - 1);

// The fields of a material just added, before the user sets them: a heat
// law that a test cut can start from (40 % at 2 mm/s, 70 % at 8 mm/s, the
// speeds kept below the machine's maximum feed speed `vMax` and at least
// 1 mm/s apart), a thickness of 50 mm, chords from 100 to 300 mm and no
// radiation compensation. The name is empty: the user types it.
Materiau nouveau(double vMax);

// The lines of the materials file, blank lines skipped; an empty list when
// the file does not exist; nullopt when it exists but cannot be read
// (`raison` receives why).
std::optional<QStringList> lignesFichier(const QString& chemin, QString* raison = nullptr);

} // namespace materiaux

// The materials of the file as the materials form holds them: rows 1 to
// Nb_Materiaux, columns 0 (the marker ">>") and 1 to 10 (the record's
// fields). As an item model, row r - 1 is material r.
class TableMateriaux : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    static constexpr int kColonnes = kChampsMateriau + 1;

    int Nb_Materiaux() const { return static_cast<int>(lignes_.size()); }
    // Cell (row 1..Nb_Materiaux, column 0..10); empty text outside.
    QString cellule(int row, int col) const;
    // Writes a cell; nothing outside the table.
    void setCellule(int row, int col, const QString& text);
    // The ten fields of a row.
    Materiau materiau(int row) const;
    // One more empty row at the end; returns its number.
    int ajouteLigne();
    // Replaces every row (the markers cleared).
    void remplace(const std::vector<Materiau>& materiaux);
    void vide() { remplace({}); }

    // The header texts of columns 1 to 10 (column 0 has none).
    void setEntete(int col, const QString& text);
    QString entete(int col) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<std::array<QString, kColonnes>> lignes_;
    std::array<QString, kColonnes> entetes_;
};

// The table of the materials form, owned by the application.
TableMateriaux& tableMateriaux();

// Loads the file into the table: one row per line (blank lines skipped),
// split as materiaux::decoupe() does. A missing file is an empty list.
// A file that cannot be read leaves the table as it was and returns false
// (`erreur` receives the message).
bool Charge_Materials(TableMateriaux& table, const QString& chemin, QString* erreur = nullptr);

// Writes the whole file anew from the table: each row whose name is not
// "***", the ten cells each followed by ";", lines ended by CR LF. The file is
// replaced only once the new content is complete. A name holding ";" or a
// line break cannot be stored (the format has no escape): nothing is written.
// Returns false on any failure, the file left as it was (`erreur` receives
// the message).
bool Save_Materiaux(const TableMateriaux& table, const QString& chemin, QString* erreur = nullptr);

// The same on the program folder's file, a failure shown in a message box.
bool Charge_Materials(TableMateriaux& table);
bool Save_Materiaux(const TableMateriaux& table);

// The heat law: the heat percentage at feed speed v on the straight line
// through (v0, h0) and (v1, h1), computed in double precision as
//   pente = (h1 - h0) / (v1 - v0)
//   ordonnee = (v1 * h0 - v0 * h1) / (v1 - v0)
//   v * pente + ordonnee
// nullopt when the two speeds are equal (the line has no slope). Neither
// rounded nor limited: each caller does that.
std::optional<double> Loi_Chauffe(double h0, double v0, double h1, double v1, double v);

// The radiation law: the radiation at chord c on the straight line through
// (c0, r0) and (c1, r1), computed as Loi_Chauffe does; nullopt when the two
// chords are equal.
std::optional<double> Loi_Rayonnement(double c0, double r0, double c1, double r1, double c);

} // namespace vx

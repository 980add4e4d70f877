#pragma once
// The action script of the form "SAP" as data: the rows of the grid
// `MSFlexGrid1` (five cell texts each, plus the ">>" marker), how a row is
// read when it runs, the ".SAP" file's reader and writer, and the row
// operations of the form (add, delete, move, clear, toggle). The grid is a
// view over this model.
#include "platform/textbox.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx::tools {

// One script row: columns 1 to 5 of the grid (`Action`, `Synchro`,
// `Guillotine`, `Valeur`, `Chauffe`); cells[0] is column 1.
struct Ligne_Script {
    std::array<QString, 5> cells;
    bool operator==(const Ligne_Script&) const = default;

    // The action code: column 1 up to and including its first "]" (empty
    // without one).
    QString code() const;
    // The action number 1 to 12 when the code is exactly "[1]" to "[12]", else 0.
    int action() const;
    // Column 1 contains "[11]" anywhere (the circle rows built before a run).
    bool cercle() const;
    int synchro() const;      // 1 when column 2 contains "x"
    bool guillotine() const;  // column 3 contains "x"
    // Column 4: a number with a decimal comma ("2,5", as the grid writes
    // it), else by the leading-number rule ("2.5", "25", older files).
    double valeur() const;
    bool chauffe() const;     // column 5 trimmed is "x"
};

// The rows of a ".SAP" file. Each line is read as records: leading blanks
// skipped, a record starting with a double quote runs to its closing quote
// (an unclosed one to the line end; text after the quote up to the next
// comma is dropped), otherwise a comma ends it and the rest of the line is
// the next record. Each record is one row: its fields before each ";" fill
// columns 1 to 5 in turn; text after the last ";" and fields beyond the
// fifth are dropped. Lines end with CR LF, LF or CR.
std::vector<Ligne_Script> lireScript(const QByteArray& bytes);

// The file's bytes: per row its columns 1 to 4, each followed by ";", then
// "x;" when the row's heat is on (a row without heat ends after its fourth
// field), and CR LF. A row holding a comma or starting with a blank is
// written between double quotes, so that it reads back as it was.
QByteArray ecritScript(const std::vector<Ligne_Script>& rows);

// The path a save writes for the name chosen in the dialog: the trimmed name,
// ".SAP" added when the file's own name (not its folder) holds no dot; empty
// for a blank choice.
QString cheminSauvegardeScript(const QString& chosen);

// Loads a script file; nullopt with the reason in `erreur` when it cannot be read.
std::optional<std::vector<Ligne_Script>> chargeScript(const QString& path, QString* erreur = nullptr);
// Saves (the file replaced only once complete); false with the reason in `erreur`.
bool sauveScript(const QString& path, const std::vector<Ligne_Script>& rows, QString* erreur = nullptr);

// What the value editor `txtEditPunti` writes into column 4 when it loses
// the focus: the number of its text with its decimals (millimetres, or
// seconds for a pause; "." read as ","), as a field shows it ("2,5"); a text
// that is no number yet reads by the leading-number rule (0); nullopt for an
// empty text (nothing written).
std::optional<QString> valeurEditee(const QString& text);

// The key filter of the value editor: decimal numbers ("." typed gives ","),
// with a leading minus sign.
std::int16_t filtreValeur(std::int16_t key, const TextBoxRef& box);

// The grid's model: row 0 of the grid is the header (headerData), model row
// r is grid row r + 1. Column 0 holds the marker, columns 1 to 5 the cells.
class ScriptTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScriptTable(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid rows (1-based; the header is row 0) and columns 0 to 5.
    int rows() const { return int(lignes_.size()); }
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    const std::vector<Ligne_Script>& lignes() const { return lignes_; }
    // Replaces the whole script (the markers are cleared).
    void setLignes(const std::vector<Ligne_Script>& rows);

    // The script as its file holds it now (after a load or a save; an empty
    // script before either): modifie() tells whether the rows would write
    // anything else, the heat of each row included.
    void marqueEnregistre() { enregistre_ = ecritScript(lignes_); }
    bool modifie() const { return ecritScript(lignes_) != enregistre_; }

    // The header texts of columns 0 to 5.
    void setEntetes(const QStringList& texts);

    // A new row at the end: column 1 the action text, column 5 "x". Returns its row.
    int ajoute(const QString& action);
    // Removes grid row `row`; refused (false) for the header, a row that does
    // not exist, or the last script row.
    bool supprime(int row);
    // Moves the columns 1 to 4 of `row` one row up (down): the heat cells stay,
    // the marker goes to the row it lands on. Returns the new current row, or
    // nullopt when the move is refused (first row up, last row down).
    std::optional<int> monte(int row);
    std::optional<int> descend(int row);
    // "RAZ": the grid keeps only its header.
    void raz();
    // The cell toggle of columns 2, 3, 5: "x" becomes empty, anything else "x".
    void bascule(int row, int col);

private:
    std::optional<int> echange(int row, int other);
    std::vector<Ligne_Script> lignes_;
    std::vector<QString> marqueurs_;
    QByteArray enregistre_;
    QStringList entetes_{QString(), QString(), QString(), QString(), QString(), QString()};
};

} // namespace vx::tools

/*
 * Keeps an action script as rows of five text cells, turns it into file bytes and back, and
 * presents it to a Qt view as an editable table. The cells stay text: a row's accessors parse them
 * again at each call, so the exact wording of a cell decides what the row does. Loading goes from
 * bytes to lines, to records, to rows; saving joins the cells again and adds quotes where the
 * reader would otherwise split or trim. In the table, the markers sit in a vector parallel to the
 * rows, so adding, removing and replacing rows must change both between Qt's begin and end calls.
 * Grid rows count from 1 and model rows from 0, hence the shifts by one.
 */
#include "tools/scripttable.h"

#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <cmath>

namespace vx::tools {

QString Ligne_Script::code() const {
    const qsizetype p = cells[0].indexOf(u']');
    return p < 0 ? QString() : cells[0].left(p + 1);
}

int Ligne_Script::action() const {
    const QString c = code();
    // The whole code is compared, so text before the bracket counts: "[3] abc" gives 3, while "
    // [3] abc" and "[03] abc" give 0.
    for (int n = 1; n <= 12; ++n)
        if (c == u'[' + QString::number(n) + u']') return n;
    return 0;
}

// Looser than action(): "abc [11]" is a circle here although its action() is 0.
bool Ligne_Script::cercle() const { return cells[0].contains(QLatin1String("[11]")); }
int Ligne_Script::synchro() const { return cells[1].contains(u'x') ? 1 : 0; }
bool Ligne_Script::guillotine() const { return cells[2].contains(u'x'); }
double Ligne_Script::valeur() const {
    // A value with decimals is kept with the decimal comma ("2,5"); older
    // scripts hold whole numbers or a decimal point, read by the leading
    // number rule as before.
    if (const auto v = num::system(cells[3]); v && !cells[3].trimmed().isEmpty()) return *v;
    // A blank cell also ends up here, whatever num::system returned for it.
    return num::leading(cells[3]);
}
bool Ligne_Script::chauffe() const { return cells[4].trimmed() == QLatin1String("x"); }

namespace {

// The records of one line.
QStringList records(const QString& line) {
    // On leaving either branch below, i stands on the comma that ends the record or at n; the end
    // test and the step past the comma rely on this.
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    for (;;) {
        while (i < n && line[i] == u' ') ++i;
        QString rec;
        if (i < n && line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            if (close < 0) {
                rec = line.mid(i + 1);
                i = n;
            } else {
                // Both quotes are left out: for "a,b" in quotes at the line start, i is 0 and
                // close is 4, so 3 characters are taken from position 1. The search for the ending
                // comma starts after the closing quote, so the comma inside does not split the
                // record.
                rec = line.mid(i + 1, close - i - 1);
                const qsizetype comma = line.indexOf(u',', close + 1);
                i = comma < 0 ? n : comma;
            }
        } else {
            const qsizetype comma = line.indexOf(u',', i);
            rec = line.mid(i, (comma < 0 ? n : comma) - i);
            i = comma < 0 ? n : comma;
        }
        out << rec;
        // A comma at the very end still opens one more record: in "a;," the first ends at i = 2,
        // the step makes i = 3 = n, and the next pass adds an empty record. An empty line likewise
        // gives one empty record.
        if (i >= n) break;
        ++i;  // past the comma: the rest is the next record
    }
    return out;
}

} // namespace

std::vector<Ligne_Script> lireScript(const QByteArray& bytes) {
    std::vector<Ligne_Script> rows;
    for (const QString& line : textfile::splitLines(textfile::decode(bytes))) {
        // Taken by value because the field loop eats the record from the front.
        for (QString rec : records(line)) {
            Ligne_Script l;
            int col = 0;
            for (qsizetype p = rec.indexOf(u';'); p >= 0; p = rec.indexOf(u';')) {
                if (col < 5) l.cells[col] = rec.left(p);
                // Counts on past the fifth field, so that extra fields are consumed without
                // writing outside cells. A record with no ";" still adds a row, with all its cells
                // empty.
                ++col;
                rec.remove(0, p + 1);
            }
            rows.push_back(l);
        }
    }
    return rows;
}

QByteArray ecritScript(const std::vector<Ligne_Script>& rows) {
    QString text;
    for (const Ligne_Script& l : rows) {
        QString rec;
        for (int c = 0; c < 4; ++c) rec += l.cells[c] + u';';
        // The heat of the row, where it is on, as a fifth field: a reader
        // that stops after the fourth field still reads the other four.
        if (l.chauffe()) rec += QStringLiteral("x;");
        // A comma would end the record and leading blanks would be skipped:
        // such a record is written between double quotes, which the reader
        // takes whole.
        if (rec.contains(u',') || rec.startsWith(u' ')) rec = u'"' + rec + u'"';
        text += rec;
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

QString cheminSauvegardeScript(const QString& chosen) {
    const QString t = chosen.trimmed();
    if (t.isEmpty()) return QString();
    if (!QFileInfo(t).fileName().contains(u'.')) return t + QStringLiteral(".SAP");
    return t;
}

std::optional<std::vector<Ligne_Script>> chargeScript(const QString& path, QString* erreur) {
    QString reason;
    const auto bytes = textfile::readBytes(path, &reason);
    if (!bytes) {
        if (erreur) *erreur = textfile::readFailureText(path, reason);
        return std::nullopt;
    }
    // The content is not validated: bytes that could be read always give a result, and only a
    // failed read gives nullopt.
    return lireScript(*bytes);
}

bool sauveScript(const QString& path, const std::vector<Ligne_Script>& rows, QString* erreur) {
    QString reason;
    if (textfile::writeAtomicBytes(path, ecritScript(rows), &reason)) return true;
    if (erreur) *erreur = textfile::writeFailureText(path, reason);
    return false;
}

std::optional<QString> valeurEditee(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    QString t = text;
    t.replace(u'.', u',');
    // "2,5" (or "2.5") is 2,5 mm; what is not a number yet ("-", ",") reads
    // by the leading-number rule, 0 as before.
    double v = 0;
    if (const auto s = num::system(t); s && !t.trimmed().isEmpty()) v = *s;
    else v = num::leading(text);
    if (!std::isfinite(v)) return QStringLiteral("0");
    return num::general(v);
}

std::int16_t filtreValeur(std::int16_t key, const TextBoxRef& box) { return keys::verifDecimal(key, &box, true); }

// ---- The grid's model ----

int ScriptTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }
int ScriptTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QVariant ScriptTable::data(const QModelIndex& index, int role) const {
    // Display and edit roles give the same text, so an in-place editor opens on what the cell
    // shows.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return cell(index.row() + 1, index.column());
}

QVariant ScriptTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section >= 0 && section < entetes_.size() ? entetes_[section] : QString();
    return QVariant();
}

bool ScriptTable::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // An index column equals its grid column; only the row is shifted.
    setCell(index.row() + 1, index.column(), value.toString());
    return true;
}

Qt::ItemFlags ScriptTable::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Columns 1 and 4 have in-place editors.
    const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == 1 || index.column() == 4 ? f | Qt::ItemIsEditable : f;
}

QString ScriptTable::cell(int row, int col) const {
    if (row == 0) return col >= 0 && col < entetes_.size() ? entetes_[col] : QString();
    if (row < 1 || row > rows() || col < 0 || col > 5) return QString();
    return col == 0 ? marqueurs_[std::size_t(row - 1)] : lignes_[std::size_t(row - 1)].cells[std::size_t(col - 1)];
}

void ScriptTable::setCell(int row, int col, const QString& text) {
    if (row == 0) {
        if (col >= 0 && col < entetes_.size() && entetes_[col] != text) {
            entetes_[col] = text;
            emit headerDataChanged(Qt::Horizontal, col, col);
        }
        return;
    }
    if (row < 1 || row > rows() || col < 0 || col > 5) return;
    QString& c = col == 0 ? marqueurs_[std::size_t(row - 1)] : lignes_[std::size_t(row - 1)].cells[std::size_t(col - 1)];
    // Unchanged text emits nothing, so views are told only of real changes.
    if (c == text) return;
    c = text;
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

void ScriptTable::setLignes(const std::vector<Ligne_Script>& rows) {
    beginResetModel();
    lignes_ = rows;
    // One empty marker per row keeps both vectors the same length, which cell() and setCell() need
    // because they check the row against lignes_ alone.
    marqueurs_.assign(rows.size(), QString());
    endResetModel();
}

void ScriptTable::setEntetes(const QStringList& texts) {
    for (int c = 0; c < 6 && c < texts.size(); ++c) setCell(0, c, texts[c]);
}

int ScriptTable::ajoute(const QString& action) {
    const int r = rows();
    // r is the model row of the new last line, equal to the old row count; the caller gets the
    // grid row, r + 1.
    beginInsertRows({}, r, r);
    Ligne_Script l;
    l.cells[0] = action;
    l.cells[4] = QStringLiteral("x");
    lignes_.push_back(l);
    marqueurs_.emplace_back();
    endInsertRows();
    return r + 1;
}

bool ScriptTable::supprime(int row) {
    if (row < 1 || row > rows() || rows() <= 1) return false;
    beginRemoveRows({}, row - 1, row - 1);
    lignes_.erase(lignes_.begin() + (row - 1));
    marqueurs_.erase(marqueurs_.begin() + (row - 1));
    endRemoveRows();
    return true;
}

// Both rows must exist, which monte() and descend() check first. The swap goes through setCell(),
// so views hear of each changed cell without a row move being announced.
std::optional<int> ScriptTable::echange(int row, int other) {
    setCell(row, 0, QString());
    // Stops at column 4, since column 5 is the heat that stays with its position: moving row 3 up
    // swaps the other cells of rows 3 and 2, and each row keeps its own heat.
    for (int c = 1; c <= 4; ++c) {
        const QString a = cell(row, c);
        setCell(row, c, cell(other, c));
        setCell(other, c, a);
    }
    setCell(other, 0, QStringLiteral(">>"));
    return other;
}

std::optional<int> ScriptTable::monte(int row) {
    if (row < 2 || row > rows()) return std::nullopt;
    return echange(row, row - 1);
}

std::optional<int> ScriptTable::descend(int row) {
    if (row < 1 || row >= rows()) return std::nullopt;
    return echange(row, row + 1);
}

// The headers are stored apart from the rows and survive. The saved bytes are not touched either,
// so modifie() still compares with the last load or save.
void ScriptTable::raz() { setLignes({}); }

void ScriptTable::bascule(int row, int col) {
    // Column 1 and the value in column 4 are refused, as a toggle would overwrite their text.
    if (row < 1 || row > rows() || (col != 2 && col != 3 && col != 5)) return;
    setCell(row, col, cell(row, col) == QLatin1String("x") ? QString() : QStringLiteral("x"));
}

} // namespace vx::tools

#pragma once
// A table of points, rows and columns numbered from 1: the data grid of a
// profile chart, the profiles kept as loaded, and any table an outline
// routine builds before it puts it into a chart.
//
// Cells hold numbers. A cell stored with seven decimals keeps the number that
// its seven-decimal text ("0,1234560") reads back as, and gives that text
// back; a number stored as it is gives back its shortest exact text (decimal
// comma). A text put into a cell reads back exactly as it was written; when it
// is a number in the comma notation it is read once, when it is put in. An
// empty cell gives "". The text of a number is made only when it is asked for
// (a chart, a grid or a file shows or stores it).
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vx {

class PointTable {
public:
    PointTable() = default;
    PointTable(int rows, int columns);

    int rowCount() const { return rows_; }
    int columnCount() const { return cols_; }
    bool isEmpty() const { return rows_ == 0; }

    // The text of cell (row, column), both from 1. Outside the table: error 9.
    QString at(int row, int column) const;
    // Puts a text into the cell, kept as it stands.
    void set(int row, int column, const QString& text);
    // Stores the number; its text is the shortest one that reads back as it.
    void setNumber(int row, int column, double v);
    // Stores the number that the seven-decimal text of v ("0,1230000") reads
    // back as; its text is that seven-decimal text.
    void setText7(int row, int column, double v);
    // Puts the seven-decimal form of a cell of `from` (which may be this
    // table): the cell itself when its text already has that form, else the
    // seven-decimal text of its number (error 13 for an empty cell or a text).
    void setSevenOf(int row, int column, const PointTable& from, int fromRow, int fromColumn);
    // Copies a cell of `from` (which may be this table) as it is kept.
    void copy(int row, int column, const PointTable& from, int fromRow, int fromColumn);
    // True when the cell is empty (its text is "").
    bool isEmptyCell(int row, int column) const { return cell(row, column).kind == Kind::Empty; }
    // The cell as a number in the comma notation (error 13 when it is empty
    // or not a number).
    double number(int row, int column) const;
    // The cell as a chart shows it when asked for its text: a number kept
    // exactly is shown as the general text of the number (15 significant
    // digits); every other text as it stands.
    QString shown(int row, int column) const;

    // New size; cells inside both sizes are kept, new cells are empty.
    void resize(int rows, int columns);
    // Appends a row of `columnCount()` cells (the table needs a column count).
    void appendRow(std::initializer_list<QString> cells);

    // Two tables are equal when they have the same size and every cell gives
    // the same text.
    bool operator==(const PointTable& o) const;
    bool operator!=(const PointTable& o) const { return !(*this == o); }

private:
    enum class Kind : std::uint8_t {
        Empty,
        Exact,    // value, shown by its shortest exact text
        Seven,    // value, shown by its seven-decimal text (a negative zero as "-0,0000000")
        Number,   // text kept as written, value read from it
        Text      // text that is not a number
    };
    struct Cell {
        double value = 0.0;
        Kind kind = Kind::Empty;
        QString text;   // Number and Text only
    };

    const Cell& cell(int row, int column) const;
    Cell& cell(int row, int column);
    static QString textOf(const Cell& c);
    static bool sameText(const Cell& a, const Cell& b);

    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> cells_;   // row-major
};

} // namespace vx

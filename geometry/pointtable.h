#pragma once
// A table of point texts, rows and columns numbered from 1: the data grid of a
// profile chart, the profiles kept as loaded, and any table an outline
// routine builds before it puts it into a chart.
//
// Cells hold texts exactly as written ("0,1234560" as the seven-decimal form
// writes it); an empty cell is "". A value stored as a number is kept as the
// shortest text that reads back as exactly that number (decimal comma), so
// that a grid taken from a chart gives back every number as it was put.
#include <QString>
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

    // Cell (row, column), both from 1. Outside the table: error 9.
    const QString& at(int row, int column) const;
    QString& at(int row, int column);
    void set(int row, int column, const QString& text) { at(row, column) = text; }
    // Stores the number as the shortest text that reads back as exactly it.
    void setNumber(int row, int column, double v);
    // Stores the seven-decimal text of the number ("0,1230000").
    void setText7(int row, int column, double v);
    // The cell read as a number in the comma notation (error 13 when it is
    // empty or not a number).
    double number(int row, int column) const;
    // The cell as a chart shows it when asked for its text: a number kept
    // exactly is shown as the general text of the number (15 significant
    // digits); every other text as it stands.
    QString shown(int row, int column) const;

    // New size; cells inside both sizes are kept, new cells are empty.
    void resize(int rows, int columns);
    // Appends a row of `columnCount()` cells (the table needs a column count).
    void appendRow(std::initializer_list<QString> cells);

    bool operator==(const PointTable& o) const { return rows_ == o.rows_ && cols_ == o.cols_ && cells_ == o.cells_; }
    bool operator!=(const PointTable& o) const { return !(*this == o); }

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<QString> cells_;   // row-major
};

} // namespace vx

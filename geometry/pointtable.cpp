#include "pointtable.h"

#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <algorithm>

namespace vx {

PointTable::PointTable(int rows, int columns) { resize(rows, columns); }

const QString& PointTable::at(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > cols_) throw geometry::subscriptOutOfRange();
    return cells_[std::size_t(row - 1) * std::size_t(cols_) + std::size_t(column - 1)];
}

QString& PointTable::at(int row, int column) {
    if (row < 1 || row > rows_ || column < 1 || column > cols_) throw geometry::subscriptOutOfRange();
    return cells_[std::size_t(row - 1) * std::size_t(cols_) + std::size_t(column - 1)];
}

void PointTable::setNumber(int row, int column, double v) { at(row, column) = num::exact(v); }
void PointTable::setText7(int row, int column, double v) { at(row, column) = num::text7(v); }

double PointTable::number(int row, int column) const { return geometry::number(at(row, column)); }

QString PointTable::shown(int row, int column) const {
    const QString& t = at(row, column);
    if (t.size() <= 16) return t;   // at most 15 digits, a sign and a comma
    const auto v = num::system(t);
    if (v && num::exact(*v) == t) return num::general(*v);
    return t;
}

void PointTable::resize(int rows, int columns) {
    if (rows < 0) rows = 0;
    if (columns < 0) columns = 0;
    if (rows == rows_ && columns == cols_) return;
    if (columns == cols_) {
        cells_.resize(std::size_t(rows) * std::size_t(columns));
    } else {
        std::vector<QString> cells(std::size_t(rows) * std::size_t(columns));
        const int r = std::min(rows, rows_), c = std::min(columns, cols_);
        for (int i = 0; i < r; ++i)
            for (int j = 0; j < c; ++j)
                cells[std::size_t(i) * std::size_t(columns) + std::size_t(j)] =
                    std::move(cells_[std::size_t(i) * std::size_t(cols_) + std::size_t(j)]);
        cells_ = std::move(cells);
    }
    rows_ = rows;
    cols_ = columns;
}

void PointTable::appendRow(std::initializer_list<QString> cells) {
    resize(rows_ + 1, cols_);
    int c = 1;
    for (const QString& t : cells) {
        if (c > cols_) break;
        at(rows_, c++) = t;
    }
}

} // namespace vx

#include "pointtable.h"

#include "geometry/numeric.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace vx {

namespace {

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The shape of a text as the fixed format writes a seven-decimal number:
// "[-]digits,ddddddd" without a superfluous leading zero. Nothing when the
// text has another shape.
struct FixedSeven {
    qsizetype wholeDigits = 0;
    bool negativeZero = false;   // "-0,0000000"
};
std::optional<FixedSeven> fixedSeven(QStringView t) {
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool negative = n > 0 && t[0] == u'-';
    if (negative) ++i;
    const qsizetype first = i;
    while (i < n && asciiDigit(t[i])) ++i;
    const qsizetype whole = i - first;
    if (whole < 1 || (whole > 1 && t[first] == u'0') || i + 8 != n || t[i] != u',') return std::nullopt;
    bool allZero = whole == 1 && t[first] == u'0';
    for (qsizetype j = i + 1; j < n; ++j) {
        if (!asciiDigit(t[j])) return std::nullopt;
        allZero = allZero && t[j] == u'0';
    }
    return FixedSeven{whole, negative && allZero};
}

// True when the text is exactly the seven-decimal text of the number it reads
// as, with few enough digits (at most 15) that the number read back gives the
// same text again.
bool isSevenDecimalText(QStringView t) {
    const auto f = fixedSeven(t);
    return f && f->wholeDigits <= 8;
}

// Below this size the seven-decimal text of a number has at most 15 digits,
// so that the number it reads back as is worked out without the text.
constexpr double kSevenLimit = 1e8;

} // namespace

PointTable::PointTable(int rows, int columns) { resize(rows, columns); }

const PointTable::Cell& PointTable::cell(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > cols_) throw geometry::subscriptOutOfRange();
    return cells_[std::size_t(row - 1) * std::size_t(cols_) + std::size_t(column - 1)];
}

PointTable::Cell& PointTable::cell(int row, int column) {
    if (row < 1 || row > rows_ || column < 1 || column > cols_) throw geometry::subscriptOutOfRange();
    return cells_[std::size_t(row - 1) * std::size_t(cols_) + std::size_t(column - 1)];
}

QString PointTable::textOf(const Cell& c) {
    switch (c.kind) {
    case Kind::Empty: return QString();
    case Kind::Exact: return num::exact(c.value);
    case Kind::Seven:
        // A negative value that rounded to zero keeps its sign in the text.
        if (c.value == 0.0) return std::signbit(c.value) ? QStringLiteral("-0,0000000") : QStringLiteral("0,0000000");
        return num::text7(c.value);
    case Kind::Number:
    case Kind::Text: return c.text;
    }
    return QString();
}

QString PointTable::at(int row, int column) const { return textOf(cell(row, column)); }

void PointTable::set(int row, int column, const QString& text) {
    Cell& c = cell(row, column);
    c.text = QString();
    if (text.isEmpty()) {
        c.kind = Kind::Empty;
        c.value = 0.0;
        return;
    }
    const auto v = num::system(text);
    if (!v) {
        c.kind = Kind::Text;
        c.value = 0.0;
        c.text = text;
    } else if (isSevenDecimalText(text)) {
        c.kind = Kind::Seven;
        c.value = *v;
    } else {
        c.kind = Kind::Number;
        c.value = *v;
        c.text = text;
    }
}

void PointTable::setNumber(int row, int column, double v) {
    // Infinities, NaN and the numbers below the normal range go through their
    // text, so that the cell reads back as exactly what that text reads as.
    if (!std::isfinite(v) || (v != 0.0 && std::fabs(v) < DBL_MIN)) {
        const QString t = num::exact(v);
        const auto back = num::system(t);
        if (back && num::exact(*back) == t) {
            Cell& c = cell(row, column);
            c.text = QString();
            c.kind = Kind::Exact;
            c.value = *back;
        } else {
            set(row, column, t);
        }
        return;
    }
    Cell& c = cell(row, column);
    c.text = QString();
    c.kind = Kind::Exact;
    c.value = v == 0.0 ? 0.0 : v;   // the text of a negative zero is "0"
}

void PointTable::setText7(int row, int column, double v) {
    if (!(std::fabs(v) < kSevenLimit)) {   // large values and NaN
        set(row, column, num::text7(v));
        return;
    }
    Cell& c = cell(row, column);
    c.text = QString();
    c.kind = Kind::Seven;
    c.value = num::round7(v);
}

void PointTable::setSevenOf(int row, int column, const PointTable& from, int fromRow, int fromColumn) {
    const Cell& src = from.cell(fromRow, fromColumn);
    switch (src.kind) {
    case Kind::Empty:
    case Kind::Text: throw geometry::typeMismatch();
    case Kind::Seven:
        // Already in that form, except "-0,0000000", whose number is written "0,0000000".
        if (!(src.value == 0.0 && std::signbit(src.value))) {
            copy(row, column, from, fromRow, fromColumn);
            return;
        }
        break;
    case Kind::Number:
        if (const auto f = fixedSeven(src.text); f && !f->negativeZero) {
            copy(row, column, from, fromRow, fromColumn);
            return;
        }
        break;
    case Kind::Exact: break;
    }
    const double v = src.value;
    if (v == 0.0) set(row, column, num::text7(v));   // the sign of a zero as its text gives it
    else setText7(row, column, v);
}

void PointTable::copy(int row, int column, const PointTable& from, int fromRow, int fromColumn) {
    const Cell& src = from.cell(fromRow, fromColumn);
    Cell& dst = cell(row, column);
    if (&src != &dst) dst = src;
}

double PointTable::number(int row, int column) const {
    const Cell& c = cell(row, column);
    if (c.kind == Kind::Empty || c.kind == Kind::Text) throw geometry::typeMismatch();
    return c.value;
}

QString PointTable::shown(int row, int column) const {
    const Cell& c = cell(row, column);
    QString t = textOf(c);
    if (t.size() <= 16) return t;   // at most 15 digits, a sign and a comma
    if (c.kind == Kind::Exact) return num::general(c.value);
    if ((c.kind == Kind::Seven || c.kind == Kind::Number) && num::exact(c.value) == t) return num::general(c.value);
    return t;
}

bool PointTable::sameText(const Cell& a, const Cell& b) {
    if (a.kind == b.kind) {
        switch (a.kind) {
        case Kind::Empty: return true;
        case Kind::Exact: return a.value == b.value;
        case Kind::Seven: return a.value == b.value && std::signbit(a.value) == std::signbit(b.value);
        case Kind::Number:
        case Kind::Text: return a.text == b.text;
        }
    }
    if (a.kind == Kind::Empty || b.kind == Kind::Empty) return false;   // every other cell has a text
    return textOf(a) == textOf(b);
}

bool PointTable::operator==(const PointTable& o) const {
    if (rows_ != o.rows_ || cols_ != o.cols_) return false;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (!sameText(cells_[i], o.cells_[i])) return false;
    return true;
}

void PointTable::resize(int rows, int columns) {
    if (rows < 0) rows = 0;
    if (columns < 0) columns = 0;
    if (rows == rows_ && columns == cols_) return;
    if (columns == cols_) {
        cells_.resize(std::size_t(rows) * std::size_t(columns));
    } else {
        std::vector<Cell> cells(std::size_t(rows) * std::size_t(columns));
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
        set(rows_, c++, t);
    }
}

} // namespace vx

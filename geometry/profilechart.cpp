/*
 * Holds the grid, selected cell and display settings of each profile chart, and a program-wide
 * store of the charts by name beside the two profiles as loaded. Replacing or resizing the grid
 * runs in a fixed order: the new data goes in, reselect() mends the selection, then dataChanged
 * tells the listeners. Display settings report through displayChanged instead. A rebuild copies a
 * loaded profile into its chart and reworks that copy, so the loaded table stays whole for the
 * next rebuild.
 */
#include "profilechart.h"

#include "geometry/numeric.h"

#include <map>
#include <memory>

namespace vx {

ProfileChart::ProfileChart(const QString& name, QObject* parent) : QObject(parent), name_(name) {
    data_.resize(0, 2);
}

bool ProfileChart::isRoot() const { return name_.compare(QLatin1String("MSChart1"), Qt::CaseInsensitive) == 0; }

// A selection past the new edge goes back to 1, not to the last row: row 40 in a table cut to 30
// rows becomes 1. With no rows at all row_ still reads 1, so it does not prove that row 1 exists.
void ProfileChart::reselect() {
    if (row_ > data_.rowCount()) row_ = 1;
    if (column_ > data_.columnCount()) column_ = 1;
}

void ProfileChart::setChartData(const PointTable& table) {
    data_ = table;
    reselect();
    emit dataChanged();
}

void ProfileChart::setChartData(PointTable&& table) {
    data_ = std::move(table);
    reselect();
    emit dataChanged();
}

void ProfileChart::setRowCount(int rows) {
    if (rows < 0) throw geometry::subscriptOutOfRange();
    if (rows == data_.rowCount()) return;
    data_.resize(rows, data_.columnCount());
    reselect();
    emit dataChanged();
}

void ProfileChart::setColumnCount(int columns) {
    if (columns < 1) throw geometry::subscriptOutOfRange();
    if (columns == data_.columnCount()) return;
    data_.resize(data_.rowCount(), columns);
    reselect();
    emit dataChanged();
}

void ProfileChart::setRow(int row) {
    if (row < 1 || row > data_.rowCount()) throw geometry::subscriptOutOfRange();
    row_ = row;
}

void ProfileChart::setColumn(int column) {
    if (column < 1 || column > data_.columnCount()) throw geometry::subscriptOutOfRange();
    column_ = column;
}

void ProfileChart::setCell(int row, int column, const QString& text) {
    // Compares texts, not numbers, so "1,5" replaced by "1,50" counts as a change. at() throws for
    // a cell outside the grid before anything is written.
    if (data_.at(row, column) == text) return;
    data_.set(row, column, text);
    emit dataChanged();
}

void ProfileChart::setChartType(int type) {
    if (type == chartType_) return;
    chartType_ = type;
    emit displayChanged();
}

void ProfileChart::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    emit displayChanged();
}

ProfileChart::Axis& ProfileChart::axisRef(int index) {
    if (index < 0 || index >= kAxes) throw geometry::subscriptOutOfRange();
    return axes_[std::size_t(index)];
}

const ProfileChart::Axis& ProfileChart::axis(int index) const {
    if (index < 0 || index >= kAxes) throw geometry::subscriptOutOfRange();
    return axes_[std::size_t(index)];
}

void ProfileChart::setAxis(int index, const Axis& a) { axisRef(index) = a; emit displayChanged(); }

void ProfileChart::setAxisAuto(int index, bool valueAuto, bool categoryAuto) {
    Axis& a = axisRef(index);
    a.valueAuto = valueAuto;
    a.categoryAuto = categoryAuto;
    emit displayChanged();
}

void ProfileChart::setAxisMinimum(int index, double v) { axisRef(index).minimum = v; emit displayChanged(); }
void ProfileChart::setAxisMaximum(int index, double v) { axisRef(index).maximum = v; emit displayChanged(); }
void ProfileChart::setAxisMajorDivision(int index, int n) { axisRef(index).majorDivision = n; emit displayChanged(); }
void ProfileChart::setAxisMinorDivision(int index, int n) { axisRef(index).minorDivision = n; emit displayChanged(); }

void ProfileChart::setAxisColor(int index, int red, int green, int blue) {
    // Keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
    axisRef(index).color = QColor(red & 255, green & 255, blue & 255);
    emit displayChanged();
}

void ProfileChart::setPlotLeft(double v) {
    // Applique_Decoupes writes the plot edges back at the end of a rebuild; an unchanged value
    // stops here without a displayChanged.
    if (v == plotLeft_) return;
    plotLeft_ = v;
    emit displayChanged();
}

void ProfileChart::setPlotRight(double v) {
    if (v == plotRight_) return;
    plotRight_ = v;
    emit displayChanged();
}

ProfileChart::SeriesPen& ProfileChart::penRef(int column) {
    // The limit is the number of pens, not the grid's columns, so a pen can be set before its
    // column exists.
    if (column < 1 || column > int(pens_.size())) throw geometry::subscriptOutOfRange();
    return pens_[std::size_t(column - 1)];
}

const ProfileChart::SeriesPen& ProfileChart::seriesPen(int column) const {
    if (column < 1 || column > int(pens_.size())) throw geometry::subscriptOutOfRange();
    return pens_[std::size_t(column - 1)];
}

void ProfileChart::setSeriesPenWidth(int column, int width) { penRef(column).width = width; emit displayChanged(); }
void ProfileChart::setSeriesPenStyle(int column, int style) { penRef(column).style = style; emit displayChanged(); }

void ProfileChart::clear() {
    data_ = PointTable(0, 2);
    row_ = column_ = 1;
    chartType_ = 1;
    visible_ = false;
    allowDithering_ = false;
    repaint_ = true;
    allowSelections_ = false;
    axes_ = {};
    plotLeft_ = kPlotLeft;
    plotRight_ = kPlotRight;
    pens_ = {};
    emit dataChanged();
    emit displayChanged();
}

namespace {
struct Charts {
    std::map<QString, std::unique_ptr<ProfileChart>> byName;
    PointTable emplanture{0, 2};
    PointTable saumon{0, 2};
};
Charts& charts() {
    static Charts c;
    return c;
}
} // namespace

ProfileChart& chart(const QString& name) {
    auto& r = charts().byName;
    const QString key = name.toLower();
    auto it = r.find(key);
    // The first request creates the chart, so an unknown name gives an empty chart rather than an
    // error. The lower-case key makes "MSChart1" and "mschart1" the same chart.
    if (it == r.end()) it = r.emplace(key, std::make_unique<ProfileChart>(name)).first;
    return *it->second;
}

namespace geometry {
PointTable& Data_Emplanture() { return charts().emplanture; }
PointTable& Data_Saumon() { return charts().saumon; }
} // namespace geometry

void resetCharts() {
    // Clears the charts in place, because erasing the entries would leave references handed out by
    // chart() dangling. Listeners called during this loop still find the old loaded profiles,
    // which are emptied afterwards.
    for (auto& [key, c] : charts().byName) c->clear();
    charts().emplanture = PointTable(0, 2);
    charts().saumon = PointTable(0, 2);
}

} // namespace vx

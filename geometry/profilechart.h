#pragma once
// A profile chart of the main window: its data grid (one point a row, in file
// order: trailing edge, upper surface forward, leading edge, lower surface
// back) and the display settings the geometry gives it. Columns 1-2 hold the
// drawn outline; columns 3-4, while the cut features are shown, the profile
// under the cut outline (possibly empty). A view draws it (ui/main/profilechart.h);
// every operation here works without a window.
//
// The application owns two charts, "MSChart1" (the root) and "MSChart3" (the
// tip), created on first use and kept for the program's life: vx::chart(name).
#include "geometry/pointtable.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

namespace vx {

class ProfileChart : public QObject {
    Q_OBJECT
public:
    // Axis numbers: 0 X, 1 Y, 2 second Y, 3 depth.
    static constexpr int kAxes = 4;
    // Default horizontal bounds of the plot rectangle; the right bound 6500
    // counts as a zoom of 100 %.
    static constexpr double kPlotLeft = 50;
    static constexpr double kPlotRight = 6500;

    struct Axis {
        bool valueAuto = true;       // value scale chosen from the data
        bool categoryAuto = true;
        double minimum = 0;
        double maximum = 1;
        int majorDivision = 5;
        int minorDivision = 1;
        QColor color = QColor(0, 0, 0);   // axis line
    };
    // Pen of a series, by the column that starts it (1 to 4). Width 0 is the
    // default thin line; style 1 solid, 2 dashed, 3 dotted, 4 dash-dot,
    // 5 dash-dot-dot, 0 none.
    struct SeriesPen {
        int width = 0;
        int style = 1;
    };

    explicit ProfileChart(const QString& name, QObject* parent = nullptr);

    // "MSChart1" or "MSChart3"; a chart named "MSChart1" is the root, any other the tip.
    const QString& name() const { return name_; }
    bool isRoot() const;

    // --- Data grid ---
    // The whole grid, as it was put (a caller may keep it and put it back).
    const PointTable& chartData() const { return data_; }
    // Replaces the whole grid; the row and column counts become the table's.
    void setChartData(const PointTable& table);
    void setChartData(PointTable&& table);

    int rowCount() const { return data_.rowCount(); }
    void setRowCount(int rows);          // keeps the cells that stay
    int columnCount() const { return data_.columnCount(); }
    void setColumnCount(int columns);    // keeps the cells that stay; new columns are empty

    // Cell selection as the chart component offers it: select a row and a
    // column (from 1), then read the cell's text ("" when empty).
    void setRow(int row);
    void setColumn(int column);
    int row() const { return row_; }
    int column() const { return column_; }
    QString data() const { return cell(row_, column_); }

    // Direct cell access (error 9 outside the grid).
    QString cell(int row, int column) const { return data_.at(row, column); }
    void setCell(int row, int column, const QString& text);
    // The cell as a number in the comma notation (error 13 when not a number).
    double number(int row, int column) const { return data_.number(row, column); }

    // --- Display ---
    int chartType() const { return chartType_; }     // 16: two-dimensional XY
    void setChartType(int type);
    bool isVisible() const { return visible_; }
    void setVisible(bool v);
    bool allowDithering() const { return allowDithering_; }
    void setAllowDithering(bool v) { allowDithering_ = v; }
    bool repaintAllowed() const { return repaint_; }
    void setRepaint(bool v) { repaint_ = v; }
    bool allowSelections() const { return allowSelections_; }
    void setAllowSelections(bool v) { allowSelections_ = v; }

    const Axis& axis(int index) const;       // error 9 for an index outside 0 to 3
    void setAxis(int index, const Axis& a);
    void setAxisAuto(int index, bool valueAuto, bool categoryAuto);
    void setAxisMinimum(int index, double v);
    void setAxisMaximum(int index, double v);
    void setAxisMajorDivision(int index, int n);
    void setAxisMinorDivision(int index, int n);
    void setAxisColor(int index, int red, int green, int blue);

    // Horizontal bounds of the plot rectangle, in the chart's own units.
    double plotLeft() const { return plotLeft_; }
    double plotRight() const { return plotRight_; }
    void setPlotLeft(double v);
    void setPlotRight(double v);

    const SeriesPen& seriesPen(int column) const;   // column 1 to 4
    void setSeriesPenWidth(int column, int width);
    void setSeriesPenStyle(int column, int style);

    // Back to the state of a new chart: no rows, two columns, default display.
    void clear();

signals:
    void dataChanged();       // the grid changed
    void displayChanged();    // axes, plot rectangle, pens, type or visibility changed

private:
    Axis& axisRef(int index);
    SeriesPen& penRef(int column);
    void reselect();

    QString name_;
    PointTable data_;
    int row_ = 1;
    int column_ = 1;
    int chartType_ = 1;
    bool visible_ = false;
    bool allowDithering_ = false;
    bool repaint_ = true;
    bool allowSelections_ = false;
    std::array<Axis, kAxes> axes_{};
    double plotLeft_ = kPlotLeft;
    double plotRight_ = kPlotRight;
    std::array<SeriesPen, 4> pens_{};
};

// The chart of that name ("MSChart1", "MSChart3"; without regard to case),
// created on first use and kept for the program's life.
ProfileChart& chart(const QString& name);
inline ProfileChart& rootChart() { return chart(QStringLiteral("MSChart1")); }
inline ProfileChart& tipChart() { return chart(QStringLiteral("MSChart3")); }

namespace geometry {
// The root and the tip profile exactly as loaded (columns 1 X and 2 Y, the
// seven-decimal texts of the file's points). Written only by the profile
// loader; put back into the charts when the cut outlines are rebuilt or hidden.
PointTable& Data_Emplanture();
PointTable& Data_Saumon();
} // namespace geometry

// Puts every chart back to its new state and empties both profiles as loaded
// (tests start from clean charts; the chart objects stay the same).
void resetCharts();

} // namespace vx

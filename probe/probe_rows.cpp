/*
 * Turns point tables, charts and extent boxes into the probe's name=value lines; a chart goes
 * through its grid, then each row through rowText.
 */
#include "probe_rows.h"
#include "app/wingfields.h"

#include "geometry/extents.h"

namespace vx::probe {

QString rowText(const vx::PointTable& t, int r, int columns) {
    if (columns < 0) columns = t.columnCount();
    QStringList cells;
    // Padding keeps the number of separators fixed: a row holding a and b, asked for 4 columns,
    // gives "a;b;;".
    for (int c = 1; c <= columns; ++c) cells << (c <= t.columnCount() ? t.shown(r, c) : QString());
    return cells.join(u';');
}

void printRowLines(QTextStream& out, const QString& name, const vx::PointTable& t, int columns) {
    for (int r = 1; r <= t.rowCount(); ++r) print(out, name + QString::number(r), rowText(t, r, columns));
}

void printRows(QTextStream& out, const QString& prefix, const vx::ProfileChart& chart) {
    const vx::PointTable& grid = chart.chartData();
    print(out, prefix + QStringLiteral("rows"), QString::number(grid.rowCount()));
    printRowLines(out, prefix + QStringLiteral("row"), grid);
}

void printExtents(QTextStream& out, bool root) {
    using vx::geometry::Extent;
    // This order is the order of the output lines.
    for (Extent e : {Extent::MinY, Extent::MaxY, Extent::MinX, Extent::MaxX, Extent::Ref})
        print(out, vx::geometry::extentBoxName(e, root), vx::extentBox(e, root).text());
}

} // namespace vx::probe

#pragma once
// Printing point tables and chart extents in the probe: one line a row, the
// cells as a chart shows them, joined by ";".
#include "probe.h"

#include "geometry/pointtable.h"
#include "geometry/profilechart.h"

namespace vx::probe {

// Row r's cells 1..columns joined by ";"; cells past the table's columns are
// empty. columns < 0: every column of the table.
QString rowText(const vx::PointTable& t, int r, int columns = -1);

// <name>1=..., <name>2=... for every row of the table.
void printRowLines(QTextStream& out, const QString& name, const vx::PointTable& t, int columns = -1);

// <prefix>rows=<count>, then <prefix>row1=... for every row of the chart.
void printRows(QTextStream& out, const QString& prefix, const vx::ProfileChart& chart);

// The side's extent boxes (min Y, max Y, min X, max X, reference), each under
// its box name.
void printExtents(QTextStream& out, bool root);

} // namespace vx::probe

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Recordset;
}
namespace ui {
class FlexGrid;
}

// The result lists of the chart's result tabs share one way of being built:
// the grid is cleared to a heading row and one empty data row, given its
// format string, column 0 set to 1 twip and every other column to column
// 0's width plus its own figure; records then fill the empty row first and
// are appended after it, in the order the source returns them.
namespace results {

void resetResultGrid(ui::FlexGrid &grid, int cols, const QString &format, const QList<int> &widthsAfterColumn0);

// Appends the record's fields (by name, a Null as empty text) as the next
// list row: fields[i] goes to column i + 1.
void appendRecord(ui::FlexGrid &grid, const db::Recordset &rs, const QStringList &fields);

// The cells of a grid row from column 1 on.
QStringList rowCells(const ui::FlexGrid &grid, int row);

// The doctor's name as the header boxes show it: last name, " , ", first
// name, " ", middle name.
QString headerDoctor(const QString &last, const QString &first, const QString &middle);

} // namespace results

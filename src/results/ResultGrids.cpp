/*
 * Builds and reads the grids the result lists share: a reset leaves one empty data row, appended
 * records follow in call order, and rows are read back from column 1 on, since column 0 is only a
 * narrow margin.
 */
#include "results/ResultGrids.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

namespace results {

void resetResultGrid(ui::FlexGrid &grid, int cols, const QString &format, const QList<int> &widthsAfterColumn0)
{
    grid.setRows(2);
    grid.clearGrid();
    grid.resetToOneEmptyRow();
    grid.setCols(cols);
    grid.setFormatString(format);
    grid.setColWidthTwips(0, 1);
    const int base = grid.colWidthTwips(0);
    // Stops at the shorter of figures and columns; with a base of 1, the figure 1000 makes a
    // column 1001 twips wide.
    for (int c = 0; c < widthsAfterColumn0.size() && c + 1 < cols; ++c)
        grid.setColWidthTwips(c + 1, base + widthsAfterColumn0[c]);
    grid.setRow(1);
}

void appendRecord(ui::FlexGrid &grid, const db::Recordset &rs, const QStringList &fields)
{
    QStringList cells;
    for (const QString &f : fields)
        cells << rs.text(f);
    grid.appendLine(cells);
}

QStringList rowCells(const ui::FlexGrid &grid, int row)
{
    QStringList out;
    for (int c = 1; c < grid.cols(); ++c)
        out << grid.textMatrix(row, c);
    return out;
}

QString headerDoctor(const QString &last, const QString &first, const QString &middle)
{
    return last + QStringLiteral(" , ") + first + QLatin1Char(' ') + middle;
}

} // namespace results

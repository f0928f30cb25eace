#include "platform/ui/CellTable.h"

#include "platform/ui/FlexGrid.h"

namespace ui {

MemoryTable::MemoryTable(int cols, int rows) : m_cols(cols)
{
    for (int r = 0; r < rows; ++r)
        appendRow();
}

QString MemoryTable::cell(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return QString();
    return m_cells[row][col];
}

void MemoryTable::setCell(int row, int col, const QString &text)
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return;
    m_cells[row][col] = text;
}

void MemoryTable::appendRow()
{
    QStringList row;
    for (int c = 0; c < m_cols; ++c)
        row << QString();
    m_cells.append(row);
}

void MemoryTable::removeRow(int row)
{
    if (row >= 1 && row < rows())
        m_cells.removeAt(row);
}

void MemoryTable::setRow(int row, const QStringList &cellsFromColumn1)
{
    for (int i = 0; i < cellsFromColumn1.size(); ++i)
        setCell(row, i + 1, cellsFromColumn1[i]);
}

int GridCells::rows() const { return m_grid.rows(); }
int GridCells::cols() const { return m_grid.cols(); }

QString GridCells::cell(int row, int col) const
{
    if (row < 0 || row >= m_grid.rows() || col < 0 || col >= m_grid.cols())
        return QString();
    return m_grid.textMatrix(row, col);
}

void GridCells::setCell(int row, int col, const QString &text)
{
    if (row < 0 || row >= m_grid.rows() || col < 0 || col >= m_grid.cols())
        return;
    m_grid.setTextMatrix(row, col, text);
}

void GridCells::appendRow() { m_grid.setRows(m_grid.rows() + 1); }

void GridCells::removeRow(int row)
{
    if (row >= 1 && row < m_grid.rows())
        m_grid.removeItem(row);
}

} // namespace ui

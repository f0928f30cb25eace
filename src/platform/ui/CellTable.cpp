/*
 * Gives two tables the same bounds-checked interface: one held in memory, one passing through to a
 * FlexGrid. Reads outside the table return an empty text and writes there do nothing, so callers
 * need no checks of their own. Row 0 is the heading, which can be neither removed nor given a
 * note.
 */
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
    // Each row gets all its columns at once, so cell and setCell can index it after checking only
    // m_cols. The note list grows in step, keeping one note per row.
    QStringList row;
    for (int c = 0; c < m_cols; ++c)
        row << QString();
    m_cells.append(row);
    m_notes.append(QString());
}

void MemoryTable::removeRow(int row)
{
    if (row >= 1 && row < rows()) {
        m_cells.removeAt(row);
        m_notes.removeAt(row);
    }
}

QString MemoryTable::rowNote(int row) const
{
    return row >= 1 && row < rows() ? m_notes[row] : QString();
}

void MemoryTable::setRowNote(int row, const QString &note)
{
    if (row >= 1 && row < rows())
        m_notes[row] = note;
}

void MemoryTable::setRow(int row, const QStringList &cellsFromColumn1)
{
    // The first text goes to column 1. Texts past the last column are dropped by setCell, and a
    // short list leaves the remaining cells unchanged.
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

namespace {
constexpr int kRowNoteRole = Qt::UserRole + 0x4e6f;
}

QString GridCells::rowNote(int row) const
{
    if (row < 1 || row >= m_grid.rows() || m_grid.cols() < 1)
        return QString();
    // The grid's items are counted without the heading row, so table row 1 is item row 0.
    const QTableWidgetItem *first = m_grid.item(row - 1, 0);
    return first ? first->data(kRowNoteRole).toString() : QString();
}

void GridCells::setRowNote(int row, const QString &note)
{
    if (row < 1 || row >= m_grid.rows() || m_grid.cols() < 1)
        return;
    // A cell never written has no item to carry the note. An empty note needs none, so the item is
    // made only for a real one.
    if (!m_grid.item(row - 1, 0)) {
        if (note.isEmpty())
            return;
        // The grid makes the cell as its own (a fixed one where column 0 is).
        m_grid.setTextMatrix(row, 0, QString());
    }
    if (QTableWidgetItem *first = m_grid.item(row - 1, 0))
        first->setData(kRowNoteRole, note.isEmpty() ? QVariant() : QVariant(note));
}

} // namespace ui

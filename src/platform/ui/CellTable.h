#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

class FlexGrid;

// The cells of an entry grid as the line-entry rules see them: row 0 is the
// heading row, data rows are 1 .. rows() - 1, every cell holds text. The
// rules take a table, so that they run the same over a window's grid and
// over a plain table in a test.
class CellTable {
public:
    virtual ~CellTable() = default;
    // Data rows + 1 (the heading row).
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    // An empty text for a cell outside the table.
    virtual QString cell(int row, int col) const = 0;
    virtual void setCell(int row, int col, const QString &text) = 0;
    // Appends an empty row.
    virtual void appendRow() = 0;
    // Removes a data row.
    virtual void removeRow(int row) = 0;
    int lastRow() const { return rows() - 1; }
    // A note the line entry keeps on a data row, out of sight of the cells
    // (what the line was last accepted under). It goes with its row when
    // rows above are removed; a new row has none.
    virtual QString rowNote(int row) const = 0;
    virtual void setRowNote(int row, const QString &note) = 0;
};

// A table in memory: one heading row and one empty data row to begin with.
class MemoryTable : public CellTable {
public:
    explicit MemoryTable(int cols, int rows = 2);
    int rows() const override { return int(m_cells.size()); }
    int cols() const override { return m_cols; }
    QString cell(int row, int col) const override;
    void setCell(int row, int col, const QString &text) override;
    void appendRow() override;
    void removeRow(int row) override;
    QString rowNote(int row) const override;
    void setRowNote(int row, const QString &note) override;
    // Sets a data row's cells from column 1 on.
    void setRow(int row, const QStringList &cellsFromColumn1);

private:
    int m_cols;
    QList<QStringList> m_cells;
    QStringList m_notes;
};

// A FlexGrid's cells.
class GridCells : public CellTable {
public:
    explicit GridCells(FlexGrid &grid) : m_grid(grid) {}
    int rows() const override;
    int cols() const override;
    QString cell(int row, int col) const override;
    void setCell(int row, int col, const QString &text) override;
    void appendRow() override;
    void removeRow(int row) override;
    // Kept on the row's first cell.
    QString rowNote(int row) const override;
    void setRowNote(int row, const QString &note) override;
    FlexGrid &grid() const { return m_grid; }

private:
    FlexGrid &m_grid;
};

} // namespace ui

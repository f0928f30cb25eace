// Kept apart from FlexGrid.cpp so that using the grid does not pull the
// database layer into a program or test that never binds a recordset.
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

namespace ui {

void FlexGrid::bindRecordset(const db::Recordset &recordset, const RowColours &colours)
{
    // Every cell is made whole before it goes into the grid and the old rows
    // go at once: one change per cell, not one per property, so that a list
    // of thousands of rows fills quickly. The redraw setting is left as the
    // caller had it.
    const bool redraw = updatesEnabled();
    setRedraw(false);
    const int first = firstDataCol();
    setCols(recordset.fieldCount() + first);
    setRowCount(0);
    setRows(qMax(recordset.recordCount(), 1) + 1);
    for (int c = 0; c < cols(); ++c)
        resetCell(0, c, false);
    const QStringList names = recordset.columnNames();
    for (int c = 0; c < names.size(); ++c)
        setTextMatrix(0, c + first, names.at(c));
    changeQuietly(1, rows() - 1, false, [&] {
        if (first > 0)
            for (int r = 0; r < rowCount(); ++r)
                setItem(r, 0, newFixedItem());
        for (int r = 0; r < recordset.recordCount(); ++r) {
            QColor back, fore;
            if (colours)
                colours(r + 1, back, fore);
            for (int c = 0; c < recordset.fieldCount(); ++c) {
                auto *it = new QTableWidgetItem(recordset.displayText(r, c));
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                applyAlignment(it, c + first, false);
                if (back.isValid())
                    it->setBackground(back);
                if (fore.isValid())
                    it->setForeground(fore);
                setItem(r, c + first, it);
            }
        }
    });
    setRedraw(redraw);
}

} // namespace ui

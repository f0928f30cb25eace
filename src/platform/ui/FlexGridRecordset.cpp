// Kept apart from FlexGrid.cpp so that using the grid does not pull the
// database layer into a program or test that never binds a recordset.
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

namespace ui {

void FlexGrid::bindRecordset(const db::Recordset &recordset)
{
    setRedraw(false);
    const int first = firstDataCol();
    setCols(recordset.fieldCount() + first);
    setRows(qMax(recordset.recordCount(), 1) + 1);
    clearGrid();
    const QStringList names = recordset.columnNames();
    for (int c = 0; c < names.size(); ++c)
        setTextMatrix(0, c + first, names.at(c));
    for (int r = 0; r < recordset.recordCount(); ++r) {
        for (int c = 0; c < recordset.fieldCount(); ++c)
            setTextMatrix(r + 1, c + first, db::Recordset::valueToText(recordset.at(r, c)));
    }
    setRedraw(true);
}

} // namespace ui

#include "charges/EntryBox.h"

#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"

#include <QLineEdit>

namespace charges {

QString chargeEntryPrompt(int col)
{
    switch (col) {
    case colDept:
        return QStringLiteral("Type the Charging Code..(See Department Codes for the list)");
    case colCode:
        return QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key");
    case colQuantity:
        return QStringLiteral("Type how many quantity to charge.");
    case colAmount:
        return QStringLiteral("Type the total amount to charge.");
    default:
        return QString();
    }
}

bool applyEntryStep(ui::EntryGrid &grid, QLineEdit &box, int row, const std::function<EntryOutcome()> &step,
                    bool focusGridWhenHidden)
{
    EntryOutcome out;
    if (!ui::guarded([&] { out = step(); }))
        return false;
    if (out.boxText)
        box.setText(*out.boxText);
    if (!out.stopped)
        return true;
    if (out.clearBox)
        box.clear();
    if (out.hideBox) {
        box.hide();
        if (focusGridWhenHidden)
            grid.setFocus();
    }
    if (out.moveToCol >= 0)
        grid.moveTo(row, out.moveToCol);
    return false;
}

bool deleteEntryLine(ui::EntryGrid &grid, QLineEdit &box, ui::CellTable &cells, int row, int columns, bool qualified)
{
    if (!ui::confirmLineDelete(qualified, ui::deleteQuestion(cells.cell(row, colDescription))))
        return false;
    if (cells.rows() < 3)
        box.clear();
    ui::removeOrEmptyLine(cells, row, columns);
    grid.hideEditor();
    ui::renumberLines(cells);
    return true;
}

bool removeLineAtOnce(ui::EntryGrid &grid, ui::CellTable &cells, int row, int firstColumn, int columns)
{
    bool removed = false;
    if (row == 1) {
        for (int c = firstColumn; c < columns; ++c)
            cells.setCell(1, c, QString());
    } else if (row > 1 && row < cells.rows()) {
        cells.removeRow(row);
        removed = true;
    }
    grid.moveTo(cells.rows() - 1, colDept);
    return removed;
}

} // namespace charges

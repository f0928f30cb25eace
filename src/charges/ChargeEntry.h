#pragma once

#include "charges/ChargeLines.h"

#include <QList>
#include <optional>

class QWidget;

namespace charges {

// What a column step leaves the window to do.
struct EntryOutcome {
    // The step refused or ended: the row-and-cursor step does not run.
    bool stopped = false;
    // Where the cursor goes when the step moved it (-1: it stays).
    int moveToCol = -1;
    // The box is hidden (and emptied when clearBox).
    bool hideBox = false;
    bool clearBox = false;
    // The box takes this text when set.
    std::optional<QString> boxText;
};

// The line-entry engine of the charge grid: the column steps run when Enter
// is pressed in the edit box. It works on the table's cells and the
// window's excluded-column list; it asks its questions through the message
// boxes and modal dialogs of the platform.
class ChargeEntry {
public:
    ChargeEntry(ui::CellTable &table, const ChargeContext &context, QWidget *dialogParent = nullptr);

    // The excluded-column list (entries 0 to 5) the department step sets.
    QList<int> excluded{0, 3, 6, 5, 0, 0};

    EntryOutcome departmentStep(int row, const QString &text);
    EntryOutcome itemStep(int row, const QString &text);
    EntryOutcome quantityStep(int row, const QString &text);
    EntryOutcome unitPriceStep(int row, const QString &text);
    // The step of the column (1, 2, 4, 5); others do nothing.
    EntryOutcome columnStep(int row, int col, const QString &text);

    // The excluded list for the row (cell entry): description and amount
    // always, unit price but on doctors' rows.
    void setExcludedFor(int row);

    // IsItemRepeatRefused: the item posted (or processed) today and the
    // nurse declines to repeat it.
    static bool IsItemRepeatRefused(const QString &admissionId, const QString &itemCode, const QString &department);

private:
    EntryOutcome inventoryItem(int row, QString text, const QString &dept);
    EntryOutcome serviceItem(int row, QString text, const QString &dept);
    EntryOutcome doctorItem(int row, QString text);
    EntryOutcome refuseZeroPrice(int row);
    void clearColumns(int row, int from, int to);
    // The admission type of the list-cost rule; no value when there is no row.
    std::optional<QString> admissionType() const;
    // P10: the amount for a quantity.
    void amountForQuantity(int row, const db::Decimal &quantity);
    void askStat(int row);

    ui::CellTable &m_t;
    const ChargeContext &m_ctx;
    QWidget *m_parent;
};

} // namespace charges

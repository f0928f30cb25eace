/*
 * Converts order lines between OrderRow and the text cells of the order grid. Writers go through
 * appendOrderRow, which stamps the STAT bypass and the admission before cells() lays the line out;
 * orderRows reads the lines back through fromGrid. cells() and fromGrid must agree on every
 * column.
 */
#include "orders/OrderRow.h"

#include "patients/PatientContext.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Session.h"

namespace orders {

namespace {

// The bypass column holds the supervisor and the remark, joined by a tab.
constexpr QChar kSep = QLatin1Char('\t');

} // namespace

// The first cell belongs to column 1, so code, second here, is read back by c(2). A new field goes
// at the end, with kOrderCols raised to match.
QStringList OrderRow::cells() const
{
    QString bypass;
    if (!bypassSupervisor.isEmpty())
        bypass = bypassSupervisor + kSep + bypassRemarks;
    return {dept,     code,       description, quantity,   amount,   section,  stat,     remarks, listName,
            listLine, listIndex,  specimen,    transplant, dialysis, amPickUp, portable, reason,  bypass,
            admissionId, repeatSeen};
}

OrderRow OrderRow::fromGrid(const ui::FlexGrid &grid, int row)
{
    // A grid not yet widened lacks the hidden columns; they read as empty.
    auto c = [&](int col) { return col < grid.cols() ? grid.textMatrix(row, col) : QString(); };
    OrderRow r;
    r.dept = c(1);
    r.code = c(2);
    r.description = c(3);
    r.quantity = c(4);
    r.amount = c(5);
    r.section = c(6);
    r.stat = c(7);
    r.remarks = c(8);
    r.listName = c(9);
    r.listLine = c(10);
    r.listIndex = c(11);
    r.specimen = c(12);
    r.transplant = c(13);
    r.dialysis = c(14);
    r.amPickUp = c(15);
    r.portable = c(16);
    r.reason = c(17);
    const QString bypass = c(kBypassCol);
    const int sep = bypass.indexOf(kSep);
    // Splits at the first tab, so a remark may contain tabs itself: "A1", tab, "ok" gives sep 2,
    // supervisor "A1" and remark "ok".
    if (sep > 0) {
        r.bypassSupervisor = bypass.left(sep);
        r.bypassRemarks = bypass.mid(sep + 1);
    }
    r.admissionId = c(kAdmissionCol);
    r.repeatSeen = c(kRepeatSeenCol);
    return r;
}

int appendOrderRow(ui::FlexGrid &grid, OrderRow row)
{
    // Widened before the line is added, so that the hidden columns exist to receive their cells.
    if (grid.cols() < kOrderCols)
        grid.setCols(kOrderCols);
    row.bypassSupervisor.clear();
    row.bypassRemarks.clear();
    if (gIsStatCashBypass && !gSupervisorId.trimmed().isEmpty()) {
        row.bypassSupervisor = gSupervisorId.trimmed();
        row.bypassRemarks = gValidationRemarks;
    }
    row.admissionId = gChartPatient.admissionId.trimmed();
    return grid.appendLine(row.cells());
}

QList<OrderRow> orderRows(const ui::FlexGrid &grid)
{
    QList<OrderRow> rows;
    // Without this, the blank first row would be returned as an order.
    if (grid.isEmptyGrid())
        return rows;
    for (int r = 1; r < grid.rows(); ++r)
        rows.append(OrderRow::fromGrid(grid, r));
    return rows;
}

} // namespace orders

/*
 * Applies the clinical sections' own rules to the shared line entry: which columns are skipped,
 * how an item is priced, what quantity a laboratory line may have and when a new line follows. The
 * LineEntry base calls the overrides while a cell is being accepted; the window then calls
 * afterEnter, which may append a line and answers the next cell. Rows start at 1 below the
 * headings. `lineCounter` has to move with the rows, since AddRow numbers the next line from it.
 */
#include "assessments/ClinicalAssessmentLines.h"

#include "assessments/AssessmentCore.h"
#include "charges/ChargePricing.h"
#include "charges/Charges.h"
#include "charges/clsDrug.h"
#include "charges/Oxygen.h"
#include "charges/frmPSIReading.h"
#include "orders/frmRequest.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/ExamChecks.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/SlipChecks.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

namespace assessments {

using charges::cellNumber;
using charges::EntryOutcome;
using charges::plain;

ClinicalAssessmentLines::ClinicalAssessmentLines(ui::CellTable &table, const charges::ChargeContext &context,
                                                 QWidget *dialogParent)
    : LineEntry(table, charges::lineEntryRules(charges::EntryWindow::ClinicalAssessment), &context, dialogParent), m_ctx(context)
{
}

// Worked out afresh from the row's department on each call, so there is no stored list to go stale
// when the department changes.
QList<int> ClinicalAssessmentLines::skippedFor(int row) const
{
    QList<int> skipped{acNumber, acDescription, acAmount};
    if (m_t.cell(row, acDept) != QLatin1String("MD"))
        skipped << acUnitPrice;
    return skipped;
}

bool ClinicalAssessmentLines::CheckDepartment(const QString &code) const
{
    return charges::CheckDepartment(m_ctx.departments, code);
}

void ClinicalAssessmentLines::emptyColumns(int row, int from, int to)
{
    for (int c = from; c <= to; ++c)
        m_t.setCell(row, c, QString());
}

clsCodeSearch &ClinicalAssessmentLines::codeSearch() const
{
    // Registration comes first, so a look-up made through the returned search finds the clinical
    // listings.
    registerClinicalListings();
    return clinicalCodeSearch();
}

void ClinicalAssessmentLines::priceItem(int row, const components::DrugItem &item)
{
    // The site's own rule for the pharmacy's lines is part of the item's
    // rule.
    if (!setUnitPrice(row, rules::itemPrice(itemRule(row), item)))
        return;
    // The quantity must be written before the amount, which reads it back from the cell. A price
    // of 250 gives 1 x 250 = 250.
    m_t.setCell(row, acQuantity, QStringLiteral("1"));
    m_t.setCell(row, acAmount, plain(cellNumber(m_t, row, acQuantity) * cellNumber(m_t, row, acUnitPrice)));
}

// An empty answer means the quantity is accepted. For "LB" the exam's own maximum is the upper
// bound: with a maximum of 3, 3 passes while 0 and 4 are refused. Other departments follow the
// base's rule.
QString ClinicalAssessmentLines::quantityRefusal(int row, const QString &dept, const db::Decimal &quantity) const
{
    if (dept != QLatin1String("LB"))
        return LineEntry::quantityRefusal(row, dept, quantity);
    const db::Decimal maximum = GetLabExamMaxQty(m_t.cell(row, acCode));
    if (quantity <= db::Decimal() || quantity > maximum)
        return QStringLiteral("Quantity should be > 0 and <= ") + QStringLiteral(" ") + maximum.toPlainString()
               + QStringLiteral(".");
    return QString();
}

bool ClinicalAssessmentLines::quantityChecksStock(const QString &dept) const
{
    // Only the laboratory's lines meet the stock here.
    return dept == QLatin1String("LB") && LineEntry::quantityChecksStock(dept);
}

QPair<int, int> ClinicalAssessmentLines::afterEnter(int row, int col)
{
    // Appending comes first so that lastRow() below already counts the new line and the cursor can
    // move to it.
    if (col < 8 && CompleteRow(row))
        AddRow(row);
    const QList<int> skipped = skippedFor(row);
    const bool doctor = m_t.cell(row, acDept) == QLatin1String("MD");
    if (!doctor && col == acQuantity)
        return {row < m_t.lastRow() ? row + 1 : row, acDept};
    // With 3 and 6 skipped, Enter in column 2 goes to 4. An "MD" line goes on from 4 to the price
    // in 5, and from there stays, as 6 is skipped.
    for (int c = col + 1; c <= acAmount; ++c) {
        if (!skipped.contains(c))
            return {row, c};
    }
    return {row, col};
}

bool ClinicalAssessmentLines::CompleteRow(int row) const
{
    for (int c : {acAmount, acUnitPrice, acQuantity, acCode, acDept}) {
        if (m_t.cell(row, c).isEmpty())
            return false;
    }
    // A price or amount that reads as nothing (an empty or non-numeric
    // price counted as 0) leaves the line unfinished rather than saved at 0.
    return cellNumber(m_t, row, acUnitPrice) > db::Decimal() && cellNumber(m_t, row, acAmount) > db::Decimal();
}

// The scan begins at column 1 because a freshly appended line already has its number in column 0.
bool ClinicalAssessmentLines::QualifiedRow(int row) const
{
    for (int c = 1; c < kClinicalColumns; ++c) {
        if (!m_t.cell(row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

void ClinicalAssessmentLines::AddRow(int row)
{
    // With a single line there is no separate last line to test, and the check of `row` below is
    // enough. An unfinished last line stops the append, so at most one blank line waits at the
    // end.
    if (m_t.rows() > 2 && !CompleteRow(m_t.lastRow()))
        return;
    if (!CompleteRow(row))
        return;
    ++lineCounter;
    m_t.appendRow();
    m_t.setCell(m_t.lastRow(), acNumber, QStringLiteral(" ") + QString::number(lineCounter));
}

void ClinicalAssessmentLines::removeLine(int row)
{
    if (row == 1) {
        emptyColumns(1, acNumber, kClinicalColumns - 1);
    } else if (row > 1 && row <= m_t.lastRow()) {
        m_t.removeRow(row);
        --lineCounter;
    }
}

void ClinicalAssessmentLines::ignoreAll()
{
    // Two rows are the headings and the first line, which stays in place and is only emptied.
    // Resetting the counter makes the next appended line number 2.
    while (m_t.rows() > 2)
        m_t.removeRow(2);
    emptyColumns(1, acNumber, kClinicalColumns - 1);
    lineCounter = 1;
}

void ClinicalAssessmentLines::deleteLine(int row)
{
    if (m_t.rows() <= 2)
        emptyColumns(1, acDept, kClinicalColumns - 1);
    else if (row >= 1 && row <= m_t.lastRow())
        m_t.removeRow(row);
    for (int r = 1; r <= m_t.lastRow(); ++r)
        m_t.setCell(r, acNumber, QString::number(r));
    lineCounter = m_t.lastRow();
}

} // namespace assessments

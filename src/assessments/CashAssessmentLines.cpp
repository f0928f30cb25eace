/*
 * Turns what is typed into a cash or walk-in grid into numbered, priced lines, with the variant
 * choosing between two sets of rules. The LineEntry base asks the overrides here for the patient,
 * the price rule and the department check, and hands them the item or service to price into the
 * row. Afterwards afterEnter appends a line if the row is complete and names the next cell.
 * `excluded` and `lineCounter` persist between calls, so for cash setExcludedFor must run for a
 * row before the cursor moves within it.
 */
#include "assessments/CashAssessmentLines.h"

#include "charges/ChargeLines.h"
#include "charges/ChargePricing.h"
#include "charges/Oxygen.h"
#include "charges/clsDrug.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/SlipChecks.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

namespace assessments {

using charges::EntryOutcome;

namespace {


enum Col {
    cNumber = 0,
    cDept = 1,
    cCode = 2,
    cDescription = 3,
    cQuantity = 4,
    cUnitPrice = 5,
    cAmount = 6,
    cLocation = 7,
    cARCode = 8,
    cBasePrice = 10,
    cPsiFlag = 11,
    cInitialPsi = 12,
    cTank = 14,
};

db::Decimal value(const QString &text)
{
    return text::leadingNumber(text);
}

QString plain(const db::Decimal &d)
{
    return d.toPlainString();
}

} // namespace

db::Decimal strictNumber(const QString &text)
{
    return db::Decimal::parse(text.trimmed()).value_or(db::Decimal());
}

AssessmentLines::AssessmentLines(ui::CellTable &table, Variant variant, QWidget *dialogParent)
    : LineEntry(table,
                charges::lineEntryRules(variant == Variant::Cash ? charges::EntryWindow::CashAssessment
                                                                 : charges::EntryWindow::WalkInAssessment),
                nullptr, dialogParent), m_variant(variant)
{
    // Until a department is accepted the walk-in skips column 0 alone; departmentAccepted then
    // replaces this list.
    if (!isCash())
        excluded = {0, 0, 0, 0, 0, 0};
}

int AssessmentLines::lastColumn() const
{
    return isCash() ? 14 : 10;
}

// Only an exact "MD" opens the unit price; the cell is not trimmed here, so "MD" with a blank
// counts as another department.
void AssessmentLines::setExcludedFor(int row)
{
    if (!isCash())
        return;
    excluded = {0, cDescription, cAmount};
    if (m_t.cell(row, cDept) != QLatin1String("MD"))
        excluded << cUnitPrice;
}

// The typed code is trimmed for both variants. Cash compares it with the whole list entry, the
// walk-in with the first two characters of a label, so there a code of any other length than two
// matches no full label.
bool AssessmentLines::CheckDepartment(const QString &code) const
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return false;
    for (const QString &d : departments) {
        if (isCash() ? d.trimmed() == c : d.left(2) == c)
            return true;
    }
    return false;
}

bool AssessmentLines::CompleteRow(int row) const
{
    if (isCash())
        return charges::CompleteRow(m_t, row);
    if (m_t.cell(row, cDept).isEmpty() || m_t.cell(row, cCode).isEmpty() || m_t.cell(row, cQuantity).isEmpty()
        || m_t.cell(row, cUnitPrice).isEmpty())
        return false;
    // With amounts hidden, a walk-in line with an amount of 0 still counts as complete.
    return !settings().showAmount || value(m_t.cell(row, cAmount)) > db::Decimal();
}

// Column 0 is left out because AddRow writes a number there, and a line holding nothing but its
// number must not count as used.
bool AssessmentLines::QualifiedRow(int row) const
{
    for (int c = 1; c <= lastColumn(); ++c) {
        if (!m_t.cell(row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool AssessmentLines::Check_Code(int currentRow, const QString &code) const
{
    return charges::Check_Code(m_t, currentRow, code);
}

bool AssessmentLines::AddRow(int row)
{
    // rows() includes the heading row, so more than 2 means a second line exists. Checking the
    // last line keeps a return to an earlier complete line from adding another blank one below.
    if (m_t.rows() > 2 && !CompleteRow(m_t.lastRow()))
        return false;
    if (!CompleteRow(row))
        return false;
    ++lineCounter;
    m_t.appendRow();
    m_t.setCell(m_t.lastRow(), cNumber, QStringLiteral(" ") + QString::number(lineCounter));
    return true;
}

bool AssessmentLines::hasRoomForLine() const
{
    const qint16 limit = settings().maxItems;
    // The heading row is counted in rows(). With a limit of 5, four lines give 5 rows and leave
    // room; five lines give 6 and do not. A limit of 0 means none.
    return !isCash() || limit == 0 || m_t.rows() <= limit;
}

void AssessmentLines::DeleteRow(int row)
{
    if (row == 1) {
        for (int c = 0; c < m_t.cols(); ++c)
            m_t.setCell(1, c, QString());
    } else if (m_t.rows() > 2) {
        m_t.removeRow(2);
        --lineCounter;
    }
}

bool AssessmentLines::canPlaceBox(int row, int col) const
{
    if (m_t.cell(row, cDept).isEmpty() && col > 1)
        return false;
    return !(m_t.cell(row, cDescription).isEmpty() && col > 3);
}

void AssessmentLines::departmentAccepted(int, const QString &text)
{
    if (isCash())
        return;
    // The list keeps six places, the spare ones filled with the already skipped column 0. Place 3
    // becomes the unit price unless the department is "MD".
    excluded = {0, cDescription, cAmount, 0, 0, 0};
    if (text.trimmed() != QLatin1String("MD"))
        excluded[3] = cUnitPrice;
}

rules::PatientPricing AssessmentLines::pricing() const
{
    if (!isCash())
        return rules::walkInPricing();
    const charges::EntrySettings s = settings();
    return rules::patientPricing(admissionId, patientType, roomId, s.hmoRate, s.internationalRate);
}

pricing::ItemRule AssessmentLines::itemRule(int row) const
{
    // The walk-in has no stay: out-patient prices.
    if (!isCash())
        return rules::walkInItemRule();
    return LineEntry::itemRule(row);
}

void AssessmentLines::priceItem(int row, const components::DrugItem &item)
{
    // The site's own rule for the pharmacy's lines is part of the item's
    // rule.
    if (!setUnitPrice(row, rules::itemPrice(itemRule(row), item)))
        return;
    // Read back from the cell, so the amount and the base price both come from the text
    // setUnitPrice left there.
    const QString unit = m_t.cell(row, cUnitPrice);
    // The cash line is one unit at once; the walk-in's amount waits for its
    // quantity (a new line has none yet).
    if (isCash())
        m_t.setCell(row, cQuantity, QStringLiteral("1"));
    m_t.setCell(row, cAmount, plain(value(m_t.cell(row, cQuantity)) * value(unit)));
    m_t.setCell(row, cQuantity, QStringLiteral("1"));
    m_t.setCell(row, cBasePrice, unit);
}

void AssessmentLines::priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &)
{
    if (isCash() && admission)
        admission->Refresh();
    // A refused price ends the step before the amount is touched.
    if (!setUnitPrice(row, pricing().servicePrice(record)))
        return;
    if (!isCash())
        return;
    // The line is one unit.
    m_t.setCell(row, cAmount, plain(db::Decimal(1) * value(m_t.cell(row, cUnitPrice))));
}

QPair<int, int> AssessmentLines::afterEnter(int row, int col)
{
    // The line is appended before the next row is worked out, so the cursor can drop straight onto
    // it. When nothing was appended and this is the last row, the cursor returns to the department
    // of the same line.
    if (CompleteRow(row) && col < 8 && hasRoomForLine())
        AddRow(row);
    const int next = row < m_t.lastRow() ? row + 1 : row;
    if (isCash()) {
        const bool md = m_t.cell(row, cDept) == QLatin1String("MD");
        // While amounts are shown, a cash "MD" line ends at the unit price and other lines at the
        // quantity; while they are hidden, every line ends at the quantity.
        const bool wrap = settings().showAmount ? (col == cUnitPrice && md) || (col == cQuantity && !md) : col == cQuantity;
        if (wrap)
            return {next, cDept};
    } else if (col == cQuantity) {
        return {next, cDept};
    }
    // Takes the next column that is not skipped, up to the amount. With 0, 3, 5 and 6 skipped,
    // Enter in column 2 passes 3 and lands on 4; if none is left the cursor stays.
    for (int c = col + 1; c <= cAmount; ++c) {
        if (c >= 1 && !ExcemptCol(c))
            return {row, c};
    }
    return {row, col};
}

int AssessmentLines::arrowTarget(int row, int col, int dir) const
{
    const int target = row + dir;
    if (target < 1 || target > m_t.lastRow())
        return -1;
    if (!isCash())
        return target;
    // In the cash grid Up and Down must not reach a cell closed to typing: the price of a line
    // other than "MD", or a column canPlaceBox refuses.
    if (col == cUnitPrice && m_t.cell(target, cDept) != QLatin1String("MD"))
        return -1;
    if (!canPlaceBox(target, col))
        return -1;
    return target;
}

} // namespace assessments

/*
 * Prices the lines of the charge window's entry grid and decides which columns cell entry passes
 * over. It plugs into the shared LineEntry engine through overrides: an accepted department sets
 * the excluded columns, a picked drug or service gets its unit price and first amount, and a
 * quantity gets its amount. Values travel through the grid's text cells, so later steps read back
 * what earlier ones wrote.
 */
#include "charges/ChargeEntry.h"

#include "charges/ChargePricing.h"
#include "platform/components/Drug.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "rules/AccountChecks.h"
#include "rules/RateLookups.h"
#include "rules/SlipChecks.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

namespace charges {

// Keeps a reference to the context, not a copy, so the caller's ChargeContext must outlive this
// object.
ChargeEntry::ChargeEntry(ui::CellTable &table, const ChargeContext &context, QWidget *dialogParent)
    : LineEntry(table, lineEntryRules(EntryWindow::Charge), &context, dialogParent), m_ctx(context)
{
}

void ChargeEntry::setExcludedFor(int row)
{
    excluded[1] = colDescription;
    excluded[2] = colAmount;
    excluded[3] = m_t.cell(row, colDept) == QLatin1String("MD") ? 0 : colUnitPrice;
}

void ChargeEntry::departmentAccepted(int, const QString &text)
{
    // Judges by the text just accepted, where setExcludedFor reads the cell; a 0 in entry 3 leaves
    // the unit price open.
    excluded[1] = colDescription;
    excluded[2] = colAmount;
    excluded[3] = text.trimmed() == QLatin1String("MD") ? 0 : colUnitPrice;
}

void ChargeEntry::priceItem(int row, const components::DrugItem &item)
{
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    // The list-cost rule is the window's own, part of the item's rule: the
    // pick-list showed the same price.
    const pricing::ItemRule rule = itemRule(row);
    if (rule.window == pricing::WindowPrice::Unpriced)
        return;  // no admission row: the line is not priced
    const std::optional<db::Decimal> unit = rules::itemPrice(rule, item);
    if (!setUnitPrice(row, unit))
        return;
    // Under the list-cost rule the amount carries 0.9 of one unit more.
    m_t.setCell(row, colAmount,
                plain(rule.window == pricing::WindowPrice::AverageCost ? listCostAmount(db::Decimal(1), *unit) : *unit));
    m_t.setCell(row, colBasePrice, m_t.cell(row, colUnitPrice));
}

void ChargeEntry::priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &dept)
{
    if (m_ctx.admission)
        m_ctx.admission->Refresh();
    // Stays empty when the ICU setting is off, so servicePrice is then given no ICU rate.
    std::optional<db::Decimal> icu;
    if (settings().icuRate)
        icu = GetIcuItemRate(dept.trimmed(), record.ResultCode.trimmed());
    if (setUnitPrice(row, pricing().servicePrice(record, icu)))
        m_t.setCell(row, colAmount, m_t.cell(row, colUnitPrice));
}

void ChargeEntry::amountForQuantity(int row, const db::Decimal &quantity)
{
    const db::Decimal unit = cellNumber(m_t, row, colUnitPrice);
    // Without the list-cost setting the amount is quantity times unit price, 3 at 12.50 giving
    // 37.50, and no admission type is looked up.
    if (!settings().listCost) {
        m_t.setCell(row, colAmount, plain(quantity * unit));
        return;
    }
    // When the type cannot be had, the amount cell keeps its old text, since the choice of formula
    // depends on it.
    const auto type = rules::admissionType(patientAdmissionId());
    if (!type)
        return;
    m_t.setCell(row, colAmount, plain(*type == QLatin1String("9") ? listCostAmount(quantity, unit) : quantity * unit));
}

rules::SaveGates ChargeEntry::lineGates() const
{
    const EntrySettings s = settings();
    return rules::chargeGates({s.checkStock, s.openCloseTank, s.tankItemCode});
}

} // namespace charges

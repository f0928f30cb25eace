#include "receivables/ReceivableEntry.h"

#include "charges/ChargePricing.h"
#include "platform/components/Drug.h"
#include "platform/components/PatientSearch.h"

using namespace charges;

namespace receivables {

ReceivableEntry::ReceivableEntry(ui::CellTable &table, const ChargeContext &context, QWidget *dialogParent)
    : LineEntry(table, lineEntryRules(EntryWindow::Receivable), &context, dialogParent), m_ctx(context)
{
}

QList<int> ReceivableEntry::excludedFor(int row) const
{
    const bool doctor = m_t.cell(row, colDept) == QLatin1String("MD");
    return {0, colDescription, colAmount, doctor ? 0 : colUnitPrice, 0, 0};
}

void ReceivableEntry::priceItem(int row, const components::DrugItem &item)
{
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    if (!setUnitPrice(row, rules::itemPrice(itemRule(row), item)))
        return;
    m_t.setCell(row, colAmount, m_t.cell(row, colUnitPrice));
    m_t.setCell(row, colBasePrice, m_t.cell(row, colUnitPrice));
}

void ReceivableEntry::priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &)
{
    if (m_ctx.admission)
        m_ctx.admission->Refresh();
    // A patient discharged and not yet billed keeps the class of his stay
    // (a special patient his special rates), not only his room's.
    if (setUnitPrice(row, pricing().servicePrice(record)))
        m_t.setCell(row, colAmount, plain(db::Decimal(1) * cellNumber(m_t, row, colUnitPrice)));
}

rules::SaveGates ReceivableEntry::lineGates() const
{
    rules::LineTerms terms;
    terms.checkStock = settings().checkStock;
    return rules::receivableGates(terms);
}

} // namespace receivables

#include "receivables/ReceivableEntry.h"

#include "charges/ChargePricing.h"
#include "platform/components/Drug.h"
#include "platform/components/PatientSearch.h"
#include "rules/AccountChecks.h"
#include "shell/clsParameters.h"

using namespace charges;

namespace receivables {

ReceivableEntry::ReceivableEntry(ui::CellTable &table, const ChargeContext &context, const QString &roomClass_,
                                 QWidget *dialogParent)
    : LineEntry(table, lineEntryRules(EntryWindow::Receivable), &context, dialogParent), roomClass(roomClass_), m_ctx(context)
{
}

QList<int> ReceivableEntry::excludedFor(int row) const
{
    const bool doctor = m_t.cell(row, colDept) == QLatin1String("MD");
    return {0, colDescription, colAmount, doctor ? 0 : colUnitPrice, 0, 0};
}

void ReceivableEntry::priceItem(int row, const components::DrugItem &item, const QString &)
{
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    const db::Decimal unit = m_ctx.patientType() == QLatin1String("I") ? item.Invent.SellingPriceIn
                                                                        : item.Invent.SellingPriceOut;
    m_t.setCell(row, colUnitPrice, plain(unit));
    m_t.setCell(row, colAmount, plain(unit));
    m_t.setCell(row, colBasePrice, m_t.cell(row, colUnitPrice));
}

void ReceivableEntry::priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &)
{
    if (m_ctx.admission)
        m_ctx.admission->Refresh();
    QString rateClass = roomClass;
    if (settings().hmoRate && IsHmoPatient(m_ctx.admissionId()))
        rateClass = QStringLiteral("H");
    if (isRateClass(rateClass))
        m_t.setCell(row, colUnitPrice, plain(record.Rate(rateClass)));
    if (settings().internationalRate && IsInternationalPatient(m_ctx.admissionId()))
        m_t.setCell(row, colUnitPrice, plain(internationalPrice(strictCell(row, colUnitPrice))));
    // The line is one unit.
    m_t.setCell(row, colAmount, plain(db::Decimal(1) * cellNumber(m_t, row, colUnitPrice)));
}

} // namespace receivables

#pragma once

#include "charges/ChargeEntry.h"
#include "charges/ChargeLines.h"
#include "charges/LineEntry.h"

class QWidget;

namespace receivables {

// The line-entry rules of the receivable grid: the department, item-code,
// quantity and unit-price columns of a late-charge line. A receivable line
// is priced as every route prices the patient's items (the item's selling
// price, a package's one price, a service's rate for the patient's class
// with the HMO and international rules), or by the doctor's fee or class
// rate; no surcharge, list cost or repeat question applies.
class ReceivableEntry : public charges::LineEntry {
public:
    // The patient is the window's own (context).
    ReceivableEntry(ui::CellTable &table, const charges::ChargeContext &context, QWidget *dialogParent = nullptr);

    // The skip set for a row (ExcemptCols): the description and the amount
    // always, the unit price but on a doctors' fee row.
    QList<int> excludedFor(int row) const;

    // Receivable Update's list: its stock rows are the line's.
    rules::SaveGates lineGates() const override;

protected:
    void priceItem(int row, const components::DrugItem &item) override;
    void priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &dept) override;

private:
    const charges::ChargeContext &m_ctx;
};

} // namespace receivables

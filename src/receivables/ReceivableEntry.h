#pragma once

#include "charges/ChargeEntry.h"
#include "charges/ChargeLines.h"
#include "charges/LineEntry.h"

class QWidget;

namespace receivables {

// The line-entry rules of the receivable grid: the department, item-code,
// quantity and unit-price columns of a late-charge line. A receivable line
// is priced by the item's selling price (the out-patient price for a
// visit), the doctor's fee or class rate, or the service's rate for the
// patient's price class, with the HMO and international rules; no surcharge,
// list cost, repeat question or package applies.
class ReceivableEntry : public charges::LineEntry {
public:
    // The patient is the window's own (context); its class letter is
    // roomClass.
    ReceivableEntry(ui::CellTable &table, const charges::ChargeContext &context, const QString &roomClass,
                    QWidget *dialogParent = nullptr);

    // The skip set for a row (ExcemptCols): the description and the amount
    // always, the unit price but on a doctors' fee row.
    QList<int> excludedFor(int row) const;

    // The price class letter of the patient (gRoomClassId of the loader).
    QString roomClass;

protected:
    void priceItem(int row, const components::DrugItem &item, const QString &dept) override;
    void priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &dept) override;

private:
    const charges::ChargeContext &m_ctx;
};

} // namespace receivables

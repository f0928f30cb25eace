#pragma once

#include "charges/ChargeLines.h"
#include "charges/LineEntry.h"

#include <QList>
#include <optional>

class QWidget;

namespace charges {

// The line entry of the charge grid: the shared engine with the charge
// window's rules, priced by list cost, the ICU rate, the patient's rate
// class and the HMO and international rules.
class ChargeEntry : public LineEntry {
public:
    ChargeEntry(ui::CellTable &table, const ChargeContext &context, QWidget *dialogParent = nullptr);

    // The excluded-column list (entries 0 to 5) the department step sets.
    QList<int> excluded{0, 3, 6, 5, 0, 0};

    // The excluded list for the row (cell entry): description and amount
    // always, unit price but on doctors' rows.
    void setExcludedFor(int row);

    // Post Charges' list: the stock, the repeat of a posting made today and
    // the tank item while a tank is open are its line rows.
    rules::SaveGates lineGates() const override;

protected:
    void departmentAccepted(int row, const QString &text) override;
    void priceItem(int row, const components::DrugItem &item) override;
    void priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &dept) override;
    // P10: the amount for a quantity.
    void amountForQuantity(int row, const db::Decimal &quantity) override;

private:
    const ChargeContext &m_ctx;
};

} // namespace charges

#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Connection;
}

namespace components {
struct DrugItem;
}

// The items posted to an admission (issues, adjustments and returns) and the
// reprint of a return's credit-memo slip.
namespace returns {

// Columns of the posted list that the window reads.
enum PostedColumn { postedRef = 1, postedKind = 5, postedAmount = 7, postedNote = 13, postedColumns = 14 };

// ListPostedDrugs / ListPostedCSR: the admission's stock-card movements of
// medicines (csr false) or supplies, oldest first, in 14 columns: 0 date,
// 1 reference (the credit memo of a return), 2 issued by, 3 name, 4 code,
// 5 kind ("ISSUED", "ADJUSTED", "Returned"), 6 quantity, 7 amount ("#,##0.00",
// the size of the movement), 8 encoder, 9 charge slip, 10 location, 11 unit
// amount, 12 revenue, 13 note. Database errors reach the caller.
db::Recordset ListPosted(db::Connection &conn, const QString &admissionNumber, bool csr);

struct PostedTotals {
    db::Decimal issued;
    db::Decimal returned;
    db::Decimal adjusted;
    db::Decimal total() const { return issued - adjusted - returned; }
};

// The sums of the list's rows (kind, amount text): the kind trimmed and in
// any letter case, "ISSUED" to issued, "ADJUSTED" to adjusted, any other to
// returned; the amount read by its leading number once its commas are gone.
PostedTotals ComputePostedTotals(const QList<std::pair<QString, QString>> &rows);
// "###,###,##0.00"
QString totalText(const db::Decimal &value);

// A line of a reprinted credit memo: generic name, description and the item's
// name in parentheses, or the name and description, with the class of items
// of class "I" appended.
QString creditMemoLineDescription(const components::DrugItem &item, const QString &classificationCode);

// GetChargeRecords: stages the credit memo's lines for the user (in one
// transaction, replacing what the user staged for it before; a line whose
// item is unknown is left off) and answers the eleven values of the slip, or
// no value when the admission is unknown. Database errors reach the caller.
std::optional<QVariantList> GetChargeRecords(db::Connection &conn, const QString &admissionNumber,
                                             const QString &creditMemo, bool csr, const QString &userId);

} // namespace returns

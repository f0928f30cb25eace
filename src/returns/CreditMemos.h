#pragma once

#include "platform/db/Decimal.h"

#include <QString>

namespace db {
class Connection;
}

// The credit memos of returned medicines and supplies: the number series,
// the check against the stock card and the staging of a slip's lines.
// Database errors reach the caller.
namespace returns {

// Whether a stock-card movement already carries the credit-memo number.
bool IsCreditMemoNumberUsed(db::Connection &conn, const QString &number);
// Drops the lines the user staged for the admission and credit memo.
void EraseCreditMemo(db::Connection &conn, const QString &userId, const QString &admissionId, const QString &number);
// Stages one line of a credit-memo slip; the description is cut to 90
// characters.
void AppendCreditMemoLine(db::Connection &conn, const QString &userId, const QString &number,
                          const QString &description, const db::Decimal &quantity, const db::Decimal &amount,
                          const QString &chargeSlip, int quantityIssued, const QString &admissionId);

// The next credit-memo number as the counter holds it ("" with no counter).
QString CurrentCreditMemo(db::Connection &conn);
// Moves the counter on by one.
void UpdateCreditMemo(db::Connection &conn);
// Draws a number for a posting (joining the caller's transaction): the
// counter's value, skipping numbers already on the stock card, with the
// counter left one past the number drawn. Throws db::DbError without a
// counter row.
QString drawCreditMemo(db::Connection &conn);

} // namespace returns

#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

namespace returns {

// The return requests of an admission (every blank removed from the
// number), medicines and supplies alike, as the database's list answers
// them. Database errors reach the caller.
db::Recordset pendingReturnRequests(db::Connection &conn, const QString &admissionId);

// Whether a return of the item on that charge slip was sent to the pharmacy
// and is still open (no status). A return the ward posted itself is none.
bool hasOpenReturnRequest(db::Connection &conn, const QString &admissionId, const QString &chargeSlip,
                          const QString &itemCode);

// The quantity of an issued item that was asked of the pharmacy to be
// returned and is still open, as an SQL expression over the stock-card rows
// (alias S) grouped by admission, item and slip.
QString requestedForReturnSql();

// The words of a return refused because a request of the same item on the
// same charge slip is still open, at the pick and at the Send.
QString pendingReturnRequestText();

// Revokes the return request of the admission, charge slip, item and credit
// memo (a row of the list) that was sent to the pharmacy and is still open
// (no status), with its station log row, in one transaction. False, with
// nothing written, when it is no longer pending: processed, revoked, or a
// return the ward posted itself (its credit memo is on the stock card),
// which only a new return can undo. A log row that cannot be written leaves
// the revocation standing (the program log keeps the row), unless the
// database undid the whole transaction with it: then a DbError says
// nothing was revoked (revocationUndoneText). Database errors reach the
// caller.
bool revokeReturnRequest(db::Connection &conn, const QString &admissionId, const QString &chargeSlip,
                         const QString &itemCode, const QString &creditMemo, const QString &userId,
                         const QString &reason);

// The refusal of a revocation that the database undid together with its
// failed log row; `logFailure` is the database's reason.
QString revocationUndoneText(const QString &logFailure);

} // namespace returns

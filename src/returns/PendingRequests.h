#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

namespace returns {

// The return requests of an admission (every blank removed from the
// number) of one kind: revenue "PC" medicines, "CC" supplies. The kind goes
// to the database's list when its procedure takes it. Database errors reach
// the caller.
db::Recordset pendingReturnRequests(db::Connection &conn, const QString &admissionId, const QString &revenue);

// Whether a return of the item on that charge slip was sent to the pharmacy
// and is still open (no status). A return the ward posted itself is none.
bool hasOpenReturnRequest(db::Connection &conn, const QString &admissionId, const QString &chargeSlip,
                          const QString &itemCode);

// The quantity of an issued item that was asked of the pharmacy to be
// returned and is still open, as an SQL expression over the stock-card rows
// (alias S) grouped by admission, item and slip.
QString requestedForReturnSql();

// Revokes a return request of that kind that was sent to the pharmacy and is
// still open (no status), with its station log row, in one transaction.
// False, with nothing written, when it is no longer pending: processed,
// revoked, of the other kind, or a return the ward posted itself (its credit
// memo is on the stock card), which only a new return can undo. Database
// errors reach the caller.
bool revokeReturnRequest(db::Connection &conn, const QString &admissionId, const QString &revenue,
                         const QString &chargeSlip, const QString &itemCode, const QString &creditMemo,
                         const QString &userId, const QString &reason);

} // namespace returns

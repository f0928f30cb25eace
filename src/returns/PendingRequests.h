#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace returns {

// Revokes a return request that is still open (no status), with its station
// log row, in one transaction. False: the request is no longer pending and
// nothing was written. Database errors reach the caller.
bool revokeReturnRequest(db::Connection &conn, const QString &admissionId, const QString &chargeSlip,
                         const QString &itemCode, const QString &creditMemo, const QString &userId,
                         const QString &reason);

} // namespace returns

#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

namespace returns {

// The issued-items list of an admission (columns "Code", "Charge Slip" and
// "Returnable") with each row's Returnable set to what is left of its issue
// (charges::IssueLeft: issued less returned, revoked, asked of the pharmacy,
// given and kept unused or going home), the same the return's save checks.
// A row with nothing left to return is not listed. The medicine lines are
// first brought up to date with the stock card, as the administered-medicines
// window does.
db::Recordset lessGivenAndKept(db::Connection &conn, const QString &admissionId, const db::Recordset &issued);

} // namespace returns

#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

namespace returns {

// The issued-items list of an admission (columns "Code", "Charge Slip" and
// "Returnable") less what the ward has used of each item on its slip: the
// doses given on the slip's medicine lines and the quantity set aside on its
// issues as unused or going home, none of which can go back to the
// pharmacy. A row with nothing left to return is not listed. The medicine
// lines are first brought up to date with the stock card, as the
// administered-medicines window does.
db::Recordset lessGivenAndKept(db::Connection &conn, const QString &admissionId, const db::Recordset &issued);

} // namespace returns

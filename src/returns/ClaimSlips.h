#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

// The bill claim slips that billing has made ready for the ward to print.
namespace returns {

// The station's patients whose claim slip waits (the admission number first).
db::Recordset LoadClaimSlips(db::Connection &conn, const QString &stationCode);
// Marks the admission's claim slip printed by the nurse, while it is ready
// or printed before; answers the slips marked (0: billing took it back).
int MarkClaimSlipPrinted(db::Connection &conn, const QString &nurseId, const QString &admissionNumber);

} // namespace returns

#pragma once

#include "platform/db/Decimal.h"

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace discharge::transfer {

// What "Save New Room" sends, and what its window let it through on.
struct RoomTransfer {
    QString admissionId;
    QString hospitalNumber;
    QString oldRoom;  // the room the window showed the patient in
    QString newRoom;
    QDateTime moment;
    QString userId;   // who signed in for the transfer
    db::Decimal rate; // halved already for an additional bed
    QString stationCode;
    // Only the request for the transfer is sent (the admitting office moves
    // the patient).
    bool requestOnly = false;
    bool allowWithPendingRequest = false;
    bool refuseWithOpenTank = false;
};

// Why a transfer was refused under its hold besides the conditions of its
// kind (rules::roomTransferGates); nothing was written.
enum class TransferRefusal {
    None,         // transferred (or the request sent)
    RoomChanged,  // the patient is no longer in the room the window showed
    NotMoved,     // the procedure did not move the stay into the new room
};

struct TransferOutcome {
    TransferRefusal refusal = TransferRefusal::None;
    // With RoomChanged: where the patient is now.
    QString roomNow, stationNow;
};

// Moves the patient (or sends the request) in one transaction under the
// admission's hold, and, when the patient moves, the new room's. The conditions of a transfer (rules::roomTransferGates:
// the account open, no pending request unless the setting allows them, and,
// with the setting, no open oxygen tank) are asked again there first, for
// another desktop may have changed what the window read since; one that no
// longer holds throws rules::SaveRefused with the window's words. Then the
// patient must still be in the room the window showed. A move is kept only
// when the stay (an admission, or a visit kept among the out-patients) is
// then found in its new room: otherwise nothing is kept and the answer is
// NotMoved.
TransferOutcome saveRoomTransfer(db::Connection &conn, const RoomTransfer &t);

} // namespace discharge::transfer

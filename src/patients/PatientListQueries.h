#pragma once

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}

// What the patient list reads and writes, apart from the window: each
// function runs on the connection given; errors reach the caller.

namespace patients {

// The criteria of a search of the patient list: the patients of the ward
// ("C") or all admitted ("A"), and one of the name, hospital number and
// admission number (the others empty).
struct PatientListSearch {
    QString type = QStringLiteral("C");
    QString name;
    QString hospitalNumber;
    QString admissionId;
};

// The rows of the patient list for a search, as the list's grid binds them.
db::Recordset searchPatientList(db::Connection &conn, const PatientListSearch &search);

// A room transfer of the admission that the ward has neither confirmed nor
// revoked.
struct PendingRoomTransfer {
    QString oldRoom;
    QString newRoom;
    qint64 transNum = 0;
};

// The admission's room transfer still waiting for the ward; none when there
// is none.
std::optional<PendingRoomTransfer> pendingRoomTransfer(db::Connection &conn, const QString &admissionId);

enum class RoomTransferAnswer {
    Confirm = 1,
    Revoke = 2,
};

enum class SettleOutcome {
    Settled,
    NoLongerPending,  // another desktop confirmed or revoked it meanwhile
    RoomTaken,        // a revoke whose old room another patient is in now
};

// Records the ward's answer to a pending room transfer under the user who
// signed in for it, under roomTransferHolds. What it decides from is
// read again there first: another desktop (Process Notification, or
// another patient list) may have confirmed or revoked it since the list
// read it, and a revoke takes the patient back to the room left, which
// another patient may have been moved into meanwhile. Writes nothing
// unless it answers Settled.
SettleOutcome settleRoomTransfer(db::Connection &conn, const QString &hospitalNumber, const QString &admissionId,
                                 const QString &userId, const PendingRoomTransfer &transfer, RoomTransferAnswer answer);

// What the list (or the notifications window) showed when the ward answered
// a room transfer, as settleRoomTransfer reads it again under its holds: the
// transfer still pending and, for a revoke, the room left free of any other
// patient.
db::LoadedRecord shownRoomTransfer(RoomTransferAnswer answer);

// What the answer to a pending room transfer holds: the admission, and the
// room the answer puts the patient in (the room left, for a revoke; the new
// room, for a confirmation), which a revoke decides from and a transfer
// into it changes.
QList<db::Hold> roomTransferHolds(const QString &admissionId, const QString &oldRoom, const QString &newRoom,
                                  RoomTransferAnswer answer);

// Whether a patient still in the hospital other than the admission is in
// the room now: an admission, or an emergency-room or out-patient visit.
bool roomTakenByAnother(db::Connection &conn, const QString &room, const QString &admissionId);

// What the nurse is told when a revoke finds the old room taken.
QString roomTakenText(const QString &room);

} // namespace patients

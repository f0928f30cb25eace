#include "discharge/transfer/RoomTransferSave.h"

#include "platform/db/Connection.h"
#include "rules/SaveGates.h"

namespace discharge::transfer {

TransferOutcome saveRoomTransfer(db::Connection &conn, const RoomTransfer &t)
{
    const QString id = t.admissionId.trimmed();
    TransferOutcome outcome;
    // A patient moved into a room changes who is in it, which the revoke of
    // another patient's transfer back into that room decides from: both
    // hold the room's name besides their admission's.
    QList<db::Hold> holds{db::Hold::admission(id)};
    if (!t.requestOnly)
        holds << db::Hold::room(t.newRoom);
    db::Transaction tx(conn, holds);
    rules::checkAgain(conn, rules::roomTransferGates(t.allowWithPendingRequest, t.refuseWithOpenTank),
                      {id, QString(), QString()});
    const db::Recordset moved = conn.callProcedure(QStringLiteral("STATION..Nurse_CheckPatientRoom"),
                                                   {id, t.hospitalNumber.trimmed(), t.oldRoom.trimmed()});
    if (!moved.eof()) {
        outcome.refusal = TransferRefusal::RoomChanged;
        outcome.roomNow = moved.text(QStringLiteral("RoomID"));
        outcome.stationNow = moved.text(QStringLiteral("StationID"));
        return outcome;
    }
    if (t.requestOnly) {
        conn.callProcedure(QStringLiteral("STATION..NurseReq_RmTransfer"),
                           {id, t.newRoom, t.moment, t.userId.trimmed(), t.rate, QStringLiteral("1")});
    } else {
        conn.callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
                           {id, t.newRoom, t.moment, t.userId, t.rate, QStringLiteral("1"), t.stationCode});
        const db::Recordset kept = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {id});
        if (!kept.isEmpty())
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"),
                               {id, t.userId, QStringLiteral("R")});
    }
    tx.commit();
    return outcome;
}

} // namespace discharge::transfer

#include "discharge/transfer/RoomTransferSave.h"

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "rules/AccountChecks.h"
#include "rules/SaveGates.h"

namespace discharge::transfer {

namespace {

// The room the stay is in as stored: an emergency-room or out-patient visit
// is kept among the out-patients, an admission among the in-patients. Empty
// when the stay is in neither.
QString roomOfStay(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT RoomID FROM %1 WHERE IDNum = ?").arg(rules::stayTablesOf(admissionId).stay), {admissionId});
    return rs.eof() ? QString() : rs.text(QStringLiteral("RoomID")).trimmed();
}

struct NotMoved {};

} // namespace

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
    // What the window showed: the patient in the room it named. The
    // conditions of a transfer are asked again first (a refusal throws with
    // the window's words), then where the patient is now.
    db::LoadedRecord shown;
    shown.set(QStringLiteral("RoomID"), t.oldRoom.trimmed());
    const auto read = [&](db::Connection &c) {
        rules::checkAgain(c, rules::roomTransferGates(t.allowWithPendingRequest, t.refuseWithOpenTank),
                          {id, QString(), QString()});
        db::LoadedRecord now;
        const db::Recordset moved = c.callProcedure(QStringLiteral("STATION..Nurse_CheckPatientRoom"),
                                                    {id, t.hospitalNumber.trimmed(), t.oldRoom.trimmed()});
        if (moved.eof()) {
            now.set(QStringLiteral("RoomID"), t.oldRoom.trimmed());
        } else {
            now.set(QStringLiteral("RoomID"), moved.text(QStringLiteral("RoomID")));
            now.set(QStringLiteral("StationID"), moved.text(QStringLiteral("StationID")));
        }
        return now;
    };
    std::optional<db::LoadedRecord> changed;
    try {
        changed = db::writeBackIfUnchanged(conn, holds, shown, read, [&] {
            if (t.requestOnly) {
                conn.callProcedure(QStringLiteral("STATION..NurseReq_RmTransfer"),
                                   {id, t.newRoom, t.moment, t.userId.trimmed(), t.rate, QStringLiteral("1")});
                return;
            }
            db::callWrittenBack(conn, QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
                                {id, t.newRoom, t.moment, t.userId, t.rate, QStringLiteral("1"), t.stationCode});
            // The procedure answers nothing: whether it found the stay and moved
            // it is read back here, still under the hold. A stay it did not move
            // keeps nothing of this save.
            if (roomOfStay(conn, id).compare(t.newRoom.trimmed(), Qt::CaseInsensitive) != 0)
                throw NotMoved{};
            const db::Recordset kept = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {id});
            if (!kept.isEmpty())
                db::callWrittenBack(conn, QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"),
                                    {id, t.userId, QStringLiteral("R")});
        });
    } catch (const NotMoved &) {
        outcome.refusal = TransferRefusal::NotMoved;
        return outcome;
    }
    if (changed) {
        outcome.refusal = TransferRefusal::RoomChanged;
        outcome.roomNow = changed->text(QStringLiteral("RoomID"));
        outcome.stationNow = changed->text(QStringLiteral("StationID"));
    }
    return outcome;
}

} // namespace discharge::transfer

#include "patients/PatientListQueries.h"

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"

namespace patients {

db::Recordset searchPatientList(db::Connection &conn, const PatientListSearch &search)
{
    return conn.callProcedure(QStringLiteral("STATION..sp_Get_NWX_PatientList"),
                              {search.type, search.name, search.hospitalNumber, search.admissionId});
}

std::optional<PendingRoomTransfer> pendingRoomTransfer(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("Select Isnull(RecordStatus,'') As Status,OriginalRoomID As OldRoomID,"
                       "DestinationRoomID As NewRoomID,TransNum from Patient_data..tbRoom_Transfer_Communication "
                       "Where IDNum = ? and Isnull(RecordStatus,'')=''"),
        {admissionId.trimmed()});
    if (rs.eof() || !rs.text(QStringLiteral("Status")).trimmed().isEmpty())
        return std::nullopt;
    PendingRoomTransfer t;
    t.oldRoom = rs.text(QStringLiteral("OldRoomID")).trimmed();
    t.newRoom = rs.text(QStringLiteral("NewRoomID")).trimmed();
    t.transNum = rs.integer(QStringLiteral("TransNum"));
    return t;
}

bool roomTakenByAnother(db::Connection &conn, const QString &room, const QString &admissionId)
{
    // An emergency-room or out-patient visit moved into a ward room is in
    // it as an admission is: both tables keep who is in a room.
    const db::Params params{room.trimmed(), admissionId.trimmed()};
    for (const char *sql : {"SELECT TOP 1 1 FROM PATIENT_DATA..tbPatient WHERE RoomID = ? AND IDNum <> ? AND DcrDate IS NULL",
                            "SELECT TOP 1 1 FROM PATIENT_DATA..tbOutPatient WHERE RoomID = ? AND IDNum <> ? AND DcrDate IS NULL"})
        if (!conn.open(QString::fromLatin1(sql), params).isEmpty())
            return true;
    return false;
}

QList<db::Hold> roomTransferHolds(const QString &admissionId, const QString &oldRoom, const QString &newRoom,
                                  RoomTransferAnswer answer)
{
    return {db::Hold::admission(admissionId),
            db::Hold::room(answer == RoomTransferAnswer::Revoke ? oldRoom : newRoom)};
}

QString roomTakenText(const QString &room)
{
    return QStringLiteral("The room transfer was not revoked: another patient is now in room ") + room.trimmed()
           + QStringLiteral(", the room the patient left.");
}

SettleOutcome settleRoomTransfer(db::Connection &conn, const QString &hospitalNumber, const QString &admissionId,
                                 const QString &userId, const PendingRoomTransfer &transfer, RoomTransferAnswer answer)
{
    const bool revoke = answer == RoomTransferAnswer::Revoke;
    const auto read = [&](db::Connection &c) {
        db::LoadedRecord now;
        now.set(QStringLiteral("Pending"),
                !c.open(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbRoom_Transfer_Communication "
                                       "WHERE TransNum = ? AND IDNum = ? AND ISNULL(RecordStatus,'') = ''"),
                        {static_cast<long long>(transfer.transNum), admissionId.trimmed()})
                     .isEmpty());
        if (revoke)
            now.set(QStringLiteral("OldRoomTaken"), roomTakenByAnother(c, transfer.oldRoom, admissionId));
        return now;
    };
    const std::optional<db::LoadedRecord> changed = db::writeBackIfUnchanged(
        conn, roomTransferHolds(admissionId, transfer.oldRoom, transfer.newRoom, answer),
        shownRoomTransfer(answer), read, [&] {
            db::callWrittenBack(conn, QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
                                {hospitalNumber.trimmed(), admissionId.trimmed(), userId, transfer.oldRoom,
                                 transfer.newRoom, static_cast<long long>(transfer.transNum), static_cast<int>(answer)});
        });
    if (!changed)
        return SettleOutcome::Settled;
    if (!changed->value(QStringLiteral("Pending")).toBool())
        return SettleOutcome::NoLongerPending;
    return SettleOutcome::RoomTaken;
}

db::LoadedRecord shownRoomTransfer(RoomTransferAnswer answer)
{
    db::LoadedRecord shown;
    shown.set(QStringLiteral("Pending"), true);
    if (answer == RoomTransferAnswer::Revoke)
        shown.set(QStringLiteral("OldRoomTaken"), false);
    return shown;
}

} // namespace patients

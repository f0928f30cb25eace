#include "patients/PatientListQueries.h"

#include "platform/db/Connection.h"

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

bool settleRoomTransfer(db::Connection &conn, const QString &hospitalNumber, const QString &admissionId,
                        const QString &userId, const PendingRoomTransfer &transfer, RoomTransferAnswer answer)
{
    db::Transaction tx(conn, db::Hold::admission(admissionId));
    const db::Recordset pending = conn.open(
        QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbRoom_Transfer_Communication "
                       "WHERE TransNum = ? AND IDNum = ? AND ISNULL(RecordStatus,'') = ''"),
        {static_cast<long long>(transfer.transNum), admissionId.trimmed()});
    if (pending.isEmpty())
        return false;
    conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
                       {hospitalNumber.trimmed(), admissionId.trimmed(), userId, transfer.oldRoom, transfer.newRoom,
                        static_cast<long long>(transfer.transNum), static_cast<int>(answer)});
    tx.commit();
    return true;
}

} // namespace patients

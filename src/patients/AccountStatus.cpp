/*
 * Answers questions about one admission from its tbPatient2 row and from the maintained-room
 * procedure. The global functions read on the shell's connection, while maintainedRoomOf runs on
 * its caller's, so it can take part in a transaction the caller holds.
 */
#include "patients/AccountStatus.h"

#include "patients/MaintainedRoom.h"
#include "platform/db/Connection.h"
#include "shell/Session.h"
#include "shell/Settings.h"

bool IsAccountOnCashBasis(const QString &admissionId)
{
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("Select Isnull(OkeyWX,0) as OKeyWX from Patient_data..tbPatient2 where IDNum = ?"),
        {admissionId.trimmed()});
    // Without a row there is no column to read, so eof is tested first.
    if (rs.eof() || gIsAllowNWXPostChargesIfCashBasis)
        return false;
    return rs.integer(QStringLiteral("okeyWX")) == 0;
}

bool IsUnderPatientsMedicine(const QString &admissionId)
{
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("Select Isnull(PatientsMed,0) as PatientsMed from Patient_data..tbPatient2 where IDNum = ?"),
        {admissionId.trimmed()});
    return !rs.eof() && rs.boolean(QStringLiteral("PatientsMed"));
}

bool HasMaintainedRoom(const QString &admissionId)
{
    return !shell::connection()
                .callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {admissionId.trimmed()})
                .isEmpty();
}

namespace patients {

db::LoadedRecord maintainedRoomOf(db::Connection &conn, const QString &admissionId)
{
    db::LoadedRecord room;
    // The number goes to the procedure as given, whereas HasMaintainedRoom trims it first.
    return room.setRow(conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {admissionId}));
}

} // namespace patients

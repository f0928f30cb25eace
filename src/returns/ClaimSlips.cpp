#include "returns/ClaimSlips.h"

#include "platform/db/Connection.h"

namespace returns {

db::Recordset LoadClaimSlips(db::Connection &conn, const QString &stationCode)
{
    return conn.callProcedure(QStringLiteral("Station..sp_Nurse_Get_Patient_ClaimSlip"), {stationCode.trimmed()});
}

void MarkClaimSlipPrinted(db::Connection &conn, const QString &nurseId, const QString &admissionNumber)
{
    conn.execute(QStringLiteral("UPDATE BILLING..tbBillClaimSlip SET NurseID = ?, status = 'P' WHERE IDNum = ?"),
                 {nurseId.trimmed(), admissionNumber.trimmed()});
}

} // namespace returns

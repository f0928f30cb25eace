#include "returns/ClaimSlips.h"

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"

namespace returns {

db::Recordset LoadClaimSlips(db::Connection &conn, const QString &stationCode)
{
    return conn.callProcedure(QStringLiteral("Station..sp_Nurse_Get_Patient_ClaimSlip"), {stationCode.trimmed()});
}

int MarkClaimSlipPrinted(db::Connection &conn, const QString &nurseId, const QString &admissionNumber)
{
    // Only a slip still ready ('R') or printed before ('P', printed again by
    // this nurse): one billing has taken back meanwhile is left as billing
    // set it.
    return db::changeWhere(conn,
                           QStringLiteral("UPDATE BILLING..tbBillClaimSlip SET NurseID = ?, status = 'P' "
                                          "WHERE IDNum = ? AND status IN ('R', 'P')"),
                           {nurseId.trimmed(), admissionNumber.trimmed()});
}

} // namespace returns

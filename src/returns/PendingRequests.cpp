#include "returns/PendingRequests.h"

#include "platform/db/Connection.h"
#include "shell/Session.h"
#include "shell/StationLog.h"

namespace returns {

bool revokeReturnRequest(db::Connection &conn, const QString &admissionId, const QString &chargeSlip,
                         const QString &itemCode, const QString &creditMemo, const QString &userId,
                         const QString &reason)
{
    const QString adm = QString(admissionId).remove(QLatin1Char(' '));
    db::Transaction tx(conn);
    // Only a request the pharmacy has not processed meanwhile.
    const int changed = conn.execute(
        QStringLiteral("UPDATE INVENTORY..TBPHARMACOMMUNICATION SET RecordStatus = 'R' WHERE IDNum = ? AND ChargeSlip = ? "
                       "AND ItemID = ? AND CreditMemo = ? AND ISNULL(RecordStatus, '') = ''"),
        {adm, chargeSlip, itemCode, creditMemo});
    if (changed <= 0)
        return false;
    WriteStationLog(adm, stationlog::revokedReturnRemark(chargeSlip, itemCode, creditMemo, reason), userId, gStationCode);
    tx.commit();
    return true;
}

} // namespace returns

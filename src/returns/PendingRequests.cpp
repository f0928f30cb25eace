#include "returns/PendingRequests.h"

#include "charges/ChargeRevocation.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "shell/Session.h"
#include "shell/StationLog.h"

namespace returns {

namespace {

const QString kList = QStringLiteral("STATION..LoadPendingReturnedItems");

} // namespace

db::Recordset pendingReturnRequests(db::Connection &conn, const QString &admissionId)
{
    return conn.callProcedure(kList, {QString(admissionId).remove(QLatin1Char(' '))});
}

bool hasOpenReturnRequest(db::Connection &conn, const QString &admissionId, const QString &chargeSlip,
                          const QString &itemCode)
{
    return !conn.open(QStringLiteral("SELECT TOP 1 1 FROM INVENTORY..TBPHARMACOMMUNICATION CR WHERE CR.IDNum = ? "
                                     "AND CR.ChargeSlip = ? AND CR.ItemID = ? AND ")
                          + charges::openReturnRequestCondition(),
                      {admissionId.trimmed(), chargeSlip, itemCode})
                .eof();
}

QString requestedForReturnSql()
{
    return QStringLiteral("ISNULL((SELECT SUM(CR.QtyReturned) FROM INVENTORY..TBPHARMACOMMUNICATION CR "
                          "WHERE CR.IDNum = S.IDNum AND CR.ChargeSlip = S.Refnum AND CR.ItemID = S.ItemID AND ")
           + charges::openReturnRequestCondition() + QStringLiteral("), 0)");
}

bool revokeReturnRequest(db::Connection &conn, const QString &admissionId, const QString &chargeSlip, const QString &itemCode, const QString &creditMemo,
                         const QString &userId, const QString &reason)
{
    const QString adm = QString(admissionId).remove(QLatin1Char(' '));
    db::Transaction tx(conn, db::Hold::admission(adm));
    // A return posted to the stock card under this credit memo was the
    // ward's own posting, not a request: marking it revoked would undo
    // nothing of it.
    const db::Recordset posted = conn.open(
        QStringLiteral("SELECT TOP 1 1 FROM INVENTORY..tbInvStockcard WHERE IDNum = ? AND ItemID = ? AND CreditMemoNum = ?"),
        {adm, itemCode.trimmed(), creditMemo.trimmed()});
    if (!posted.eof())
        return false;
    // Only a request the pharmacy has not processed meanwhile. The request
    // is known by what the listed row gives of it, whichever return window
    // (medicines or supplies) lists it.
    const int changed = db::changeWhere(
        conn,
        QStringLiteral("UPDATE INVENTORY..TBPHARMACOMMUNICATION SET RecordStatus = 'R' WHERE IDNum = ? "
                       "AND ChargeSlip = ? AND ItemID = ? AND CreditMemo = ? AND ISNULL(RecordStatus, '') = ''"),
        {adm, chargeSlip, itemCode, creditMemo});
    if (changed <= 0)
        return false;
    WriteStationLog(adm, stationlog::revokedReturnRemark(chargeSlip, itemCode, creditMemo, reason), userId, gStationCode);
    tx.commit();
    return true;
}

} // namespace returns

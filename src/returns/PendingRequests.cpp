#include "returns/PendingRequests.h"

#include "charges/ChargeRevocation.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/pharmacy/ReturnRequests.h"
#include "shell/Session.h"
#include "shell/StationLog.h"

namespace returns {

namespace {

const QString kList = QStringLiteral("STATION..LoadPendingReturnedItems");

stationlog::UndoneWords revocationUndoneWords()
{
    return {.nothingDone = QStringLiteral("Nothing was revoked"),
            .action = QStringLiteral("revocation"),
            .stillSo = QStringLiteral("The request is still pending."),
            .notDone = QStringLiteral("Return request not revoked")};
}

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
    // Only a request still open: not processed by the pharmacy, and not a
    // return the ward posted to the stock card itself (marking that revoked
    // would undo nothing of it). The request is known by what the listed
    // row gives of it, whichever return window (medicines or supplies)
    // lists it.
    const db::Params keys{adm, chargeSlip, itemCode, creditMemo};
    if (conn.open(QStringLiteral("SELECT TOP 1 1 FROM INVENTORY..TBPHARMACOMMUNICATION CR WHERE CR.IDNum = ? "
                                 "AND CR.ChargeSlip = ? AND CR.ItemID = ? AND CR.CreditMemo = ? AND ")
                      + charges::openReturnRequestCondition(),
                  keys)
            .eof())
        return false;
    // The pharmacy does not take the ward's holds: the change itself still
    // refuses a request it has processed meanwhile.
    const int changed = db::changeWhere(
        conn,
        QStringLiteral("UPDATE INVENTORY..TBPHARMACOMMUNICATION SET RecordStatus = 'R' WHERE IDNum = ? "
                       "AND ChargeSlip = ? AND ItemID = ? AND CreditMemo = ? AND ")
            + pharmacy::unprocessedReturnRequestCondition(QString()),
        keys);
    if (changed <= 0)
        return false;
    stationlog::RowOfSave log(revocationUndoneWords(), adm,
                              stationlog::revokedReturnRemark(chargeSlip, itemCode, creditMemo, reason), userId,
                              gStationCode);
    // An engine may undo the whole transaction with the failed log row (a
    // full disk, a trigger that rolls back): the revocation is then gone
    // with it and the request is still pending.
    log.write(conn);
    tx.commit();
    log.committed();
    return true;
}

QString revocationUndoneText(const QString &logFailure)
{
    return revocationUndoneWords().text(logFailure);
}

QString pendingReturnRequestText()
{
    return QStringLiteral("Pending return request was detected for this item with the same chargeslip.");
}

} // namespace returns

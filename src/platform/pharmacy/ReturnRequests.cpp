/*
 * Builds SQL condition text for return requests; the open condition extends the unprocessed one
 * with a stock card check.
 */
#include "platform/pharmacy/ReturnRequests.h"

namespace pharmacy {

QString unprocessedReturnRequestCondition(const QString &qualifier)
{
    // ISNULL makes a null status count as blank.
    return QStringLiteral("ISNULL(%1RecordStatus, '') = ''").arg(qualifier);
}

QString openReturnRequestCondition()
{
    return unprocessedReturnRequestCondition(QStringLiteral("CR."))
           + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockcard SC "
                            "WHERE SC.IDNum = CR.IDNum AND SC.ItemID = CR.ItemID AND SC.CreditMemoNum = CR.CreditMemo "
                            "AND SC.Refnum = CR.ChargeSlip)");
}

} // namespace pharmacy

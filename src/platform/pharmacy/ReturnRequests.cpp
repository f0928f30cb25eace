#include "platform/pharmacy/ReturnRequests.h"

namespace pharmacy {

QString openReturnRequestCondition()
{
    return QStringLiteral("ISNULL(CR.RecordStatus, '') = '' AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockcard SC "
                          "WHERE SC.IDNum = CR.IDNum AND SC.ItemID = CR.ItemID AND SC.CreditMemoNum = CR.CreditMemo)");
}

} // namespace pharmacy

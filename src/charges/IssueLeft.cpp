#include "charges/IssueLeft.h"

#include "charges/ChargeRevocation.h"
#include "platform/db/Connection.h"

namespace charges {

namespace {

QString key(const QString &slip, const QString &item)
{
    return slip.trimmed().toUpper() + QLatin1Char('|') + item.trimmed().toUpper();
}

} // namespace

UsedOfIssues::UsedOfIssues(db::Connection &conn, const QString &admissionId)
{
    const QString id = admissionId.trimmed();
    conn.callProcedure(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"), {id});
    const db::Recordset given = conn.open(
        QStringLiteral("SELECT M.RefNum, M.ItemID, SUM(A.Quantity) FROM STATION..tbNursePatientMedicines M "
                       "INNER JOIN STATION..tbNurse_AdministeredMedicines A ON A.IDNum = M.IDNum AND A.ItemID = M.ItemID "
                       "AND A.RequestNum = M.RequestNum "
                       "WHERE M.IDNum = ? GROUP BY M.RefNum, M.ItemID"),
        {id});
    const db::Recordset kept = conn.open(
        QStringLiteral("SELECT Refnum, ItemID, SUM(QuantityRec) FROM INVENTORY..tbInvStockcard "
                       "WHERE IDNum = ? AND Quantity > 0 AND ISNULL(QuantityRec, 0) <> 0 GROUP BY Refnum, ItemID"),
        {id});
    for (const db::Recordset *rs : {&given, &kept})
        for (int r = 0; r < rs->recordCount(); ++r)
            m_used[key(rs->at(r, 0).toString(), rs->at(r, 1).toString())] += db::Recordset::valueToDecimal(rs->at(r, 2));
}

db::Decimal UsedOfIssues::of(const QString &slip, const QString &itemCode) const
{
    return m_used.value(key(slip, itemCode));
}

std::optional<db::Decimal> leftOfIssue(db::Connection &conn, const QString &admissionId, const QString &slip,
                                       const QString &itemCode)
{
    const IssueBalance b = issueBalance(conn, admissionId, slip, itemCode);
    if (b.issues == 0)
        return std::nullopt;
    return b.left() - UsedOfIssues(conn, admissionId).of(slip, itemCode);
}

} // namespace charges

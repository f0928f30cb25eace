#include "returns/GivenAndKept.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QHash>

namespace returns {

namespace {

QString key(const QString &slip, const QString &item)
{
    return slip.trimmed().toUpper() + QLatin1Char('|') + item.trimmed().toUpper();
}

// What was used of the admission's issues, by slip and item.
class GivenAndKept {
public:
    GivenAndKept(db::Connection &conn, const QString &admissionId);
    db::Decimal of(const QString &chargeSlip, const QString &itemCode) const
    {
        return m_used.value(key(chargeSlip, itemCode));
    }

private:
    QHash<QString, db::Decimal> m_used;
};

GivenAndKept::GivenAndKept(db::Connection &conn, const QString &admissionId)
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

} // namespace

db::Recordset lessGivenAndKept(db::Connection &conn, const QString &admissionId, const db::Recordset &issued)
{
    const GivenAndKept used(conn, admissionId);
    const int code = issued.columnIndex(QStringLiteral("Code"));
    const int slip = issued.columnIndex(QStringLiteral("Charge Slip"));
    const int returnable = issued.columnIndex(QStringLiteral("Returnable"));
    if (code < 0 || slip < 0 || returnable < 0)
        throw db::DbError(QStringLiteral("The list of issued items lacks its Code, Charge Slip or Returnable column."));
    db::Recordset out(issued.columnNames());
    for (int r = 0; r < issued.recordCount(); ++r) {
        QList<QVariant> row;
        for (int c = 0; c < issued.fieldCount(); ++c)
            row << issued.at(r, c);
        const db::Decimal left = db::Recordset::valueToDecimal(row[returnable])
                                 - used.of(row[slip].toString(), row[code].toString());
        if (left <= db::Decimal())
            continue;
        row[returnable] = left.toDouble();
        out.appendRow(row);
    }
    return out;
}

} // namespace returns

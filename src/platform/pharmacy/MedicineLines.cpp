/*
 * Both functions run one stored procedure for an admission: the first only when a query finds an
 * issue without a line, the second each time, under a hold.
 */
#include "platform/pharmacy/MedicineLines.h"

#include "platform/db/Connection.h"

namespace pharmacy {

void fillMedicineLines(db::Connection &conn, const QString &admissionId)
{
    const QString id = admissionId.trimmed();
    // Issues with a quantity of 0 or less never trigger the procedure.
    const db::Recordset missing = conn.open(
        QStringLiteral("SELECT TOP 1 1 FROM INVENTORY..tbInvStockcard S WHERE S.IDNum = ? AND S.RevenueID = 'PH' "
                       "AND S.Quantity > 0 AND NOT EXISTS (SELECT 1 FROM STATION..tbNursePatientMedicines M "
                       "WHERE M.SequenceNumber = S.SequenceNumber)"),
        {id});
    if (!missing.eof())
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"), {id});
}

void writeMedicineLines(db::Connection &conn, const QString &admissionId)
{
    const QString id = admissionId.trimmed();
    // Opened before the call so that its writes fall under the hold.
    db::Transaction tx(conn, db::Hold::admission(id));
    conn.callProcedure(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"), {id});
    tx.commit();
}

} // namespace pharmacy

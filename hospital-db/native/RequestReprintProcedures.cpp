#include "native/NativeProcedures.h"

#include "platform/db/DemoConnection.h"

namespace hospitaldb {

namespace {

db::ProcedureParameter reprintParameter(const char *name, const char *type, bool withDefault = false,
                                        const QVariant &defaultValue = {})
{
    db::ProcedureParameter p;
    p.name = QString::fromLatin1(name);
    p.type = QString::fromLatin1(type);
    p.hasDefault = withDefault;
    p.defaultValue = defaultValue;
    return p;
}

} // namespace

// STATION..GetRequestByRevenueID: the ward's pharmacy or central-supply
// requests of an admission. Mode 1 lists one row per request save (its
// TransactionKey): when requested, by whom, how many items, and the key as
// the fourth column, newest first. Mode 0 lists the items of the save whose
// key is given: code, description, frequency, quantity, remarks.
void registerGetRequestByRevenueID(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("STATION..GetRequestByRevenueID");
    p.parameters << reprintParameter("RevenueID", "varchar") << reprintParameter("IDNum", "varchar")
                 << reprintParameter("Mode", "int") << reprintParameter("TransactionKey", "varchar", true, QString());
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &a) {
        const QString revenue = a[0].toString().trimmed();
        const QString admission = a[1].toString().trimmed();
        if (a[2].toInt() == 1)
            return conn.runNative(
                QStringLiteral("SELECT MAX(RequestDate) AS \"Date/Time Requested\", MAX(RequestBy) AS \"Requesting Nurse\", "
                               "COUNT(*) AS \"No. of Items\", TransactionKey FROM STATION__tbNurseCommunicationFile "
                               "WHERE IDNum = ? AND RevenueID = ? AND TransactionKey IS NOT NULL "
                               "GROUP BY TransactionKey ORDER BY MAX(RequestDate) DESC, TransactionKey DESC"),
                {admission, revenue});
        return conn.runNative(QStringLiteral("SELECT ItemID AS Code, Description, Dosage AS Frequency, Quantity, Remarks "
                                             "FROM STATION__tbNurseCommunicationFile WHERE IDNum = ? AND RevenueID = ? "
                                             "AND TransactionKey = ? ORDER BY RequestID"),
                              {admission, revenue, a[3].toString().trimmed()});
    };
    catalog.add(std::move(p));
}

} // namespace hospitaldb

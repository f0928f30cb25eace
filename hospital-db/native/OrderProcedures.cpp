#include "native/NativeProcedures.h"

#include "platform/db/Decimal.h"
#include "platform/db/DemoConnection.h"

namespace hospitaldb {

namespace {

db::ProcedureParameter parameter(const char *name, const char *type, bool withDefault = false,
                                 const QVariant &defaultValue = {})
{
    db::ProcedureParameter p;
    p.name = QString::fromLatin1(name);
    p.type = QString::fromLatin1(type);
    p.hasDefault = withDefault;
    p.defaultValue = defaultValue;
    return p;
}

// An amount as the callers send it, text that may be empty: empty or not a
// number is no amount (NULL), never 0.
QVariant amountValue(const QVariant &text)
{
    const auto parsed = db::Decimal::parse(text.toString().trimmed());
    return parsed ? QVariant(parsed->toDouble()) : QVariant();
}

} // namespace

// STATION..Nurse_AppendNurseLogBook: writes one pending request of the ward
// (RecordStatus NULL, never 'X', so the charge reports never count it) and
// draws its request number from the ward's series inside the caller's
// transaction, so that two desktops never share one. The exam-order save
// passes 25 values, the pharmacy and central-supply request save 23 (no
// portable flag, no reason); every pharmacy or central-supply line of one
// save (one transaction of the caller) carries one TransactionKey.
void registerAppendNurseLogBook(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("STATION..Nurse_AppendNurseLogBook");
    p.parameters << parameter("HospNum", "varchar") << parameter("IDNum", "varchar")
                 << parameter("PatientType", "varchar") << parameter("ItemID", "varchar")
                 << parameter("Amount", "varchar") << parameter("Quantity", "varchar")
                 << parameter("Dosage", "varchar") << parameter("LabSectionID", "varchar")
                 << parameter("RequestDate", "datetime") << parameter("RevenueID", "varchar")
                 << parameter("RequestDoctorCode", "varchar") << parameter("Blank", "varchar")
                 << parameter("UserID", "varchar") << parameter("Remarks", "varchar")
                 << parameter("Description", "varchar") << parameter("StationID", "varchar")
                 << parameter("Stat", "varchar") << parameter("GenericFlag", "varchar")
                 << parameter("SpecimenID", "varchar") << parameter("TransplantID", "varchar")
                 << parameter("DialysisID", "varchar") << parameter("AmPickUp", "int")
                 << parameter("RequestDoctorName", "varchar") << parameter("Portable", "int", true, 0)
                 << parameter("Reason", "varchar", true);
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &a) {
        conn.runNative(QStringLiteral("UPDATE STATION__tbNurseRequestCounter SET LastRequestNum = LastRequestNum + 1"));
        const db::Recordset counter =
            conn.runNative(QStringLiteral("SELECT LastRequestNum FROM STATION__tbNurseRequestCounter LIMIT 1"));
        if (counter.eof())
            throw db::DbError(QStringLiteral("The request-number series STATION..tbNurseRequestCounter has no row."));
        const QString number = QString::number(counter.integer(0));
        const QString revenue = a[9].toString().trimmed();
        const QString requestNum = revenue + QLatin1Char('-') + number;
        QVariant key;
        if (revenue.compare(QLatin1String("PH"), Qt::CaseInsensitive) == 0
            || revenue.compare(QLatin1String("CS"), Qt::CaseInsensitive) == 0) {
            // The key belongs to the caller's save (its transaction), not to
            // the clock: two saves in one second keep their own keys.
            const QString slot = QStringLiteral("Nurse_AppendNurseLogBook.TransactionKey");
            key = conn.transactionValue(slot);
            if (key.isNull()) {
                key = QStringLiteral("TK-") + number;
                conn.setTransactionValue(slot, key);
            }
        }
        const QString quantity = a[5].toString().trimmed();
        conn.runNative(
            QStringLiteral(
                "INSERT INTO STATION__tbNurseCommunicationFile (RequestNum, HospNum, IDNum, PatientType, ItemID, Amount, "
                "Quantity, Dosage, LabSectionID, RequestDate, RevenueID, RequestDoctorCode, RequestBy, Remarks, "
                "Description, StationID, StatFlag, GenericFlag, SpecimenID, TransplantID, DialysisID, AmPickUp, "
                "RequestDoctorName, Portable, Reason, TransactionKey, RecordStatus) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"),
            {requestNum, a[0], a[1], a[2], a[3], amountValue(a[4]),
             quantity.isEmpty() ? QVariant() : QVariant(db::Decimal::parse(quantity).value_or(db::Decimal()).toDouble()),
             a[6], a[7], a[8], a[9], a[10], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21],
             a[22], a[23], a[24], key});
        return db::Recordset();
    };
    catalog.add(std::move(p));
}

} // namespace hospitaldb

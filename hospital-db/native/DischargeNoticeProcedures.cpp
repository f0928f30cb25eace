#include "native/NativeProcedures.h"

#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"

namespace hospitaldb {

namespace {

db::ProcedureParameter parameter(const char *name, const char *type)
{
    db::ProcedureParameter p;
    p.name = QString::fromLatin1(name);
    p.type = QString::fromLatin1(type);
    return p;
}

// The state of an admission's notice: empty when there is none, else the
// trimmed letter (a Null state reads as one blank, trimmed to empty, and
// answered as " " so that it still counts as a notice).
QString noticeState(db::DemoConnection &conn, const QString &admission, bool *exists)
{
    const db::Recordset rs = conn.runNative(
        QStringLiteral("SELECT RECORDSTATUS FROM STATION__TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {admission});
    *exists = !rs.eof();
    return rs.eof() ? QString() : rs.text(0).trimmed();
}

bool billingOwns(const QString &state)
{
    return state.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0
           || state.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
           || state.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
}

} // namespace

// STATION..Nurse_SendDcrNotice: writes the admission's one discharge notice
// (a second send replaces it). Refused once billing has taken the notice on
// (P, Y) or revoked it (R). OPERATIONDATE stays NULL for an order without
// operation text; the ordered time is the server's when asked for.
void registerSendDcrNotice(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("STATION..Nurse_SendDcrNotice");
    p.parameters << parameter("IDNum", "varchar") << parameter("UserID", "varchar")
                 << parameter("NoticeDate", "datetime") << parameter("OrderedDate", "datetime")
                 << parameter("BillUpTo", "datetime") << parameter("OperationDate", "datetime")
                 << parameter("FinalDiagnosis", "varchar") << parameter("Procedures", "varchar")
                 << parameter("MedicalFees", "varchar") << parameter("Remarks", "varchar")
                 << parameter("Status", "varchar") << parameter("PatientName", "varchar")
                 << parameter("PatientType", "varchar") << parameter("Arg14", "varchar")
                 << parameter("IsAutoOrderTime", "int");
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &args) {
        const QString admission = args[0].toString().trimmed();
        if (admission.isEmpty())
            throw db::DbError(QStringLiteral("Nurse_SendDcrNotice: no admission number."));
        bool exists = false;
        const QString state = noticeState(conn, admission, &exists);
        if (billingOwns(state))
            throw db::DbError(QStringLiteral("The discharge notice of admission %1 is already in state %2 and cannot be sent again.")
                                  .arg(admission, state));
        const bool autoTime = args[14].toLongLong() == 1;
        const bool withOperation = !args[7].toString().trimmed().isEmpty();
        const QString ordered = autoTime ? QStringLiteral("ns_getdate()") : QStringLiteral("?");
        QList<QVariant> values;
        values << args[2];
        if (!autoTime)
            values << args[3];
        values << args[4] << (withOperation ? args[5] : QVariant()) << args[7] << args[8] << args[9] << args[6]
               << args[10] << args[1] << args[11].toString().trimmed() << args[12] << args[13]
               << QVariant(autoTime ? 1 : 0);
        if (exists) {
            values << admission;
            conn.runNative(QStringLiteral("UPDATE STATION__TBNURSEDISCHARGENOTICE SET NoticeDate = ?, ORDEREDDATE = %1, "
                                          "BILLUPTO = ?, OPERATIONDATE = ?, PROCEDURES = ?, MEDICALFEES = ?, REMARKS = ?, "
                                          "FINALDIAGNOSIS = ?, RECORDSTATUS = ?, SentBy = ?, PATIENTNAME = ?, "
                                          "PATIENTTYPE = ?, ARG14 = ?, ISAUTOORDERTIME = ?, REVOKEDBY = NULL, "
                                          "REVOKEDDATE = NULL, REVOKEREMARKS = NULL WHERE IDNUM = ?")
                               .arg(ordered),
                           values);
        } else {
            values << admission;
            conn.runNative(QStringLiteral("INSERT INTO STATION__TBNURSEDISCHARGENOTICE (NoticeDate, ORDEREDDATE, BILLUPTO, "
                                          "OPERATIONDATE, PROCEDURES, MEDICALFEES, REMARKS, FINALDIAGNOSIS, RECORDSTATUS, "
                                          "SentBy, PATIENTNAME, PATIENTTYPE, ARG14, ISAUTOORDERTIME, IDNUM) "
                                          "VALUES (?, %1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(ordered),
                           values);
        }
        return db::Recordset();
    };
    catalog.add(std::move(p));
}

// Billing..sp_Billing_RevokeHBPS: billing takes back a sent discharge order.
// Refused when there is no notice or billing has processed, forwarded or
// revoked it already; otherwise the notice becomes R with who, when and why.
void registerRevokeHBPS(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("BILLING..sp_Billing_RevokeHBPS");
    p.parameters << parameter("IDNum", "varchar") << parameter("UserID", "varchar") << parameter("Remarks", "varchar");
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &args) {
        const QString admission = args[0].toString().trimmed();
        bool exists = false;
        const QString state = noticeState(conn, admission, &exists);
        if (!exists)
            throw db::DbError(QStringLiteral("Admission %1 has no discharge order to revoke.").arg(admission));
        if (billingOwns(state))
            throw db::DbError(QStringLiteral("The discharge order of admission %1 is in state %2 and cannot be revoked.")
                                  .arg(admission, state));
        conn.runNative(QStringLiteral("UPDATE STATION__TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'R', REVOKEDBY = ?, "
                                      "REVOKEDDATE = ns_getdate(), REVOKEREMARKS = ? WHERE IDNUM = ?"),
                       {args[1], args[2], admission});
        return db::Recordset();
    };
    catalog.add(std::move(p));
}

} // namespace hospitaldb

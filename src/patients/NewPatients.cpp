#include "patients/NewPatients.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "shell/Session.h"
#include "shell/StationLog.h"
#include "shell/clsParameters.h"

namespace patients {

QString erOpdNumber(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs = conn.open(QStringLiteral("SELECT Isnull(OPDIDNum,'') AS OPDNo "
                                                      "FROM Patient_Data..tbER_Admitting_Communication "
                                                      "WHERE IDNum = ? and RecordStatus = 'S'"),
                                       {admissionId});
    return rs.eof() ? QString() : rs.text(QStringLiteral("OPDNo"));
}

db::Decimal erBillBalance(db::Connection &conn, const QString &visitNumber)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("Billing..sp_PARS_LoadConfinementBill_OutPatient"), {visitNumber});
    if (rs.eof())
        return db::Decimal();
    return rs.number(QStringLiteral("HospitalBill")) - rs.number(QStringLiteral("TotalPayment"));
}

Acknowledgement AcknowledgePatient(db::Connection &conn, const QString &hospitalNumber, const QString &admissionId,
                                   const QString &userId)
{
    db::Transaction tx(conn, db::Hold::admission(admissionId));
    const db::Recordset claim =
        conn.callProcedure(QStringLiteral("Station..SaveAcknowledgement"), {admissionId, userId});
    if (claim.eof() || claim.integer(QStringLiteral("Claimed")) == 0) {
        tx.rollback();
        return Acknowledgement::AlreadyAcknowledged;
    }
    const QString visit = erOpdNumber(conn, admissionId);
    if (!visit.trimmed().isEmpty()) {
        if (gParameters.ERFeeOnDischarge())
            conn.callProcedure(QStringLiteral("STATION..AddAdditionalERFee"), {visit});
        const db::Decimal balance = erBillBalance(conn, visit);
        conn.callProcedure(QStringLiteral("Billing..sp_BILLING_Consolidate"),
                           {admissionId, visit, hospitalNumber, balance, userId});
    }
    WriteStationLog(admissionId, stationlog::acknowledgedRemark(), userId, gStationCode);
    tx.commit();
    return Acknowledgement::Acknowledged;
}

} // namespace patients

QString GetErOpdNumber(const QString &admissionId)
{
    try {
        return patients::erOpdNumber(shell::connection(), admissionId);
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return QString();
    }
}

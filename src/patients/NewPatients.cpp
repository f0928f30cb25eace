/*
 * Acknowledges a new patient to the station in one transaction, under the admission's hold.
 * AcknowledgePatient checks the waiting list, saves the acknowledgement, carries over the bill of
 * an earlier visit if there is one, and writes the station log before it commits. The small
 * readers above it each answer one question on the connection given. GetErOpdNumber is the version
 * for windows: it uses the shell's connection and shows an error instead of passing it on.
 */
#include "patients/NewPatients.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "shell/Session.h"
#include "shell/StationLog.h"
#include "shell/clsParameters.h"

namespace patients {

QString erOpdNumber(db::Connection &conn, const QString &admissionId)
{
    // Only a communication with status 'S' counts. No such row and a row with a Null number both
    // give an empty text, which callers take as no visit.
    const db::Recordset rs = conn.open(QStringLiteral("SELECT Isnull(OPDIDNum,'') AS OPDNo "
                                                      "FROM Patient_Data..tbER_Admitting_Communication "
                                                      "WHERE IDNum = ? and RecordStatus = 'S'"),
                                       {admissionId});
    return rs.eof() ? QString() : rs.text(QStringLiteral("OPDNo"));
}

bool waitsForAcknowledgement(db::Connection &conn, const QString &stationCode, const QString &admissionId)
{
    const QString id = admissionId.trimmed();
    db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..LoadNewPatients"), {stationCode});
    // The number is taken by its position in the procedure's rows, not by a column name, so a
    // change in the procedure's column order would break the match. Blanks around it and letter
    // case do not matter.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.text(1).trimmed().compare(id, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool acknowledgedToStation(db::Connection &conn, const QString &stationCode, const QString &admissionId)
{
    return !conn.open(QStringLiteral("SELECT TOP 1 1 FROM STATION..tbStationLogs WHERE Idnum = ? AND Remarks = ? "
                                     "AND StationID = ?"),
                      {admissionId.trimmed(), stationlog::acknowledgedRemark(), stationCode})
                .eof();
}

db::Decimal erBillBalance(db::Connection &conn, const QString &visitNumber)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("Billing..sp_PARS_LoadConfinementBill_OutPatient"), {visitNumber});
    // No bill row gives a default Decimal, so the caller cannot tell it from a settled bill.
    if (rs.eof())
        return db::Decimal();
    // A bill of 5000.00 with 1500.00 paid leaves 3500.00; payments above the bill give a negative
    // balance.
    return rs.number(QStringLiteral("HospitalBill")) - rs.number(QStringLiteral("TotalPayment"));
}

Acknowledgement AcknowledgePatient(db::Connection &conn, const QString &hospitalNumber, const QString &admissionId,
                                   const QString &userId)
{
    // The hold comes before the check of the list, so that two desktops acknowledging the same
    // admission do not both find it waiting. A database error in a later step leaves the function
    // before the commit.
    db::Transaction tx(conn, db::Hold::admission(admissionId));
    // The hospital's acknowledgement answers nothing: whether the patient
    // still waits is read from the waiting list the window acknowledges
    // from, under the admission's hold. A patient moved to another station
    // or discharged leaves the list too; only the station log's row of an
    // acknowledgement tells that another desktop acknowledged the patient.
    if (!waitsForAcknowledgement(conn, gStationCode, admissionId)) {
        // Read before the rollback, while the hold still keeps the log from changing under the
        // question.
        const bool acknowledged = acknowledgedToStation(conn, gStationCode, admissionId);
        tx.rollback();
        return acknowledged ? Acknowledgement::AlreadyAcknowledged : Acknowledgement::NoLongerWaiting;
    }
    const QString visit = erOpdNumber(conn, admissionId);
    // A blank visit number skips both the fee and the consolidation; the acknowledgement and its
    // log row are still written.
    const bool fromVisit = !visit.trimmed().isEmpty();
    if (fromVisit && gParameters.ERFeeOnDischarge())
        conn.callProcedure(QStringLiteral("STATION..AddAdditionalERFee"), {visit});
    conn.callProcedure(QStringLiteral("Station..SaveAcknowledgement"), {admissionId, userId});
    if (fromVisit) {
        // Read after the fee procedure has run, so that what it adds to the visit's bill is part
        // of the balance handed to the consolidation.
        const db::Decimal balance = erBillBalance(conn, visit);
        conn.callProcedure(QStringLiteral("Billing..sp_BILLING_Consolidate"),
                           {admissionId, visit, hospitalNumber, balance, userId});
    }
    // The acknowledgement stands or falls with its log row: the engine may
    // undo both together.
    stationlog::RowOfSave log({.nothingDone = QStringLiteral("The patient was not acknowledged"),
                               .action = QStringLiteral("acknowledgement"),
                               .stillSo = QStringLiteral("The patient is still on the list of new patients."),
                               .notDone = QStringLiteral("Patient not acknowledged")},
                              admissionId, stationlog::acknowledgedRemark(), userId, gStationCode);
    // The row is written inside the transaction, and the log object is told of the commit only
    // once it has returned. Calling committed() earlier would report a save that could still fail.
    log.write(conn);
    tx.commit();
    log.committed();
    return Acknowledgement::Acknowledged;
}

} // namespace patients

QString GetErOpdNumber(const QString &admissionId)
{
    try {
        return patients::erOpdNumber(shell::connection(), admissionId);
    } catch (const db::DbError &e) {
        // After the error box the answer is empty, the same as for an admission without a visit.
        ShowErrorMessage(e);
        return QString();
    }
}

/*
 * Answers the yes/no questions that decide whether work may go on for a patient. The functions in
 * namespace rules that query take a connection from the caller and let errors through, so they can
 * run inside a transaction already held. The global ones use the shared connection or the patient
 * component, and several only forward to the first kind. Their failures differ: a check wrapped in
 * reportingErrors shows a box and answers false, while the others throw to the caller.
 */
#include "rules/AccountChecks.h"
#include "rules/SaveGates.h"

#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/pricing/PatientPricing.h"
#include "platform/stays/StayNumber.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/clsParameters.h"

namespace rules {

bool isOutPatientNumber(const QString &admissionId)
{
    return stays::isVisitNumber(admissionId);
}

StayTables stayTablesOf(const QString &admissionId)
{
    return stays::tablesOf(admissionId);
}

} // namespace rules

namespace {

// The old zero date (30 Dec 1899) stands for "no date" as an invalid value
// does.
bool isSetDate(const QDateTime &dt)
{
    // Without the second test, an open account whose billing date came back as 30 Dec 1899 would
    // count as closed.
    return dt.isValid() && dt.date() != QDate(1899, 12, 30);
}

// Runs a check that reports its own database errors: the common error box,
// and the answer False.
template <class Check>
bool reportingErrors(Check check)
{
    try {
        return check();
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    // Reached only after an error was shown, so the caller cannot tell this false from a real
    // "no".
    return false;
}

// The answer is whether a row comes back at all; its contents are not read. Errors pass through,
// so a caller that wants the error box wraps the call in reportingErrors.
bool anyRow(const QString &procedure, const QString &argument)
{
    return !shell::connection().callProcedure(procedure, {argument}).isEmpty();
}

} // namespace

namespace rules {

bool isAccountClosed(db::Connection &conn, const QString &admissionId)
{
    // Trimmed once, so the choice of table and the lookup work on the same text.
    const QString id = admissionId.trimmed();
    const db::Recordset rs = conn.open(
        isOutPatientNumber(id) ? QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?")
                               : QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
        {id});
    // The order matters: the field is read only when there is a row and the value is not null. A
    // number with no row therefore answers false, the same as an open account.
    return !rs.eof() && !rs.isNull(QStringLiteral("BillingDate")) && isSetDate(rs.dateTime(QStringLiteral("BillingDate")));
}

bool isDepartmentCleared(db::Connection &conn, const QString &admissionId, const QString &departmentCode)
{
    const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"),
                                                {admissionId.trimmed(), departmentCode.trimmed()});
    if (rs.eof())
        return false;
    // Only the first row counts, and a null or empty ClearDate means not cleared yet.
    return !rs.isNull(QStringLiteral("ClearDate")) && !rs.text(QStringLiteral("ClearDate")).isEmpty();
}

bool isFinalDischargeOrderSent(db::Connection &conn, const QString &admissionId)
{
    // One matching row is enough; a notice with any status other than F or P does not count.
    return !conn.open(QStringLiteral("SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ? "
                                     "AND (RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') "),
                      {admissionId.trimmed()})
                .isEmpty();
}

} // namespace rules

bool IsAccountClosed(const QString &admissionId)
{
    auto *patients = dynamic_cast<components::PatientSearch *>(gPatientSearch.get());
    // The cast gives null for a missing component and for one of another type. Throwing keeps that
    // apart from false, which callers read as "the account is open".
    if (!patients)
        throw db::DbError(QStringLiteral("The patient component is not available."));
    const QString id = admissionId.trimmed();
    components::StayRecord *stay = nullptr;
    if (rules::isOutPatientNumber(id))
        stay = &patients->OutPatient();
    else
        stay = &patients->Admission();
    // The component's current stay may be another patient's, left by
    // another window: then the stay is looked up by its own number.
    std::unique_ptr<components::AdmissionRecord> own;
    if (stay->IDNumber().trimmed() != id) {
        own = patients->FindAdmission(id);
        // An unknown number answers false without a box.
        if (!own)
            return false;
        // The pointer only borrows the record. It is owned by a variable declared outside this
        // block, so it stays alive for the refresh and the date read below.
        stay = own.get();
    }
    // Billing may have closed the account since the window opened.
    stay->Refresh();
    if (!isSetDate(stay->BillingDate()))
        return false;
    TellAccountClosed();
    return true;
}

void TellAccountClosed()
{
    // The wording is taken from accountClosedRefusal, so a change of text belongs there.
    rules::tell(rules::accountClosedRefusal());
}

bool IsDepartmentCleared(const QString &admissionId, const QString &departmentCode)
{
    return rules::isDepartmentCleared(shell::connection(), admissionId, departmentCode);
}

bool IsFinalDischargeOrderSent(const QString &admissionId)
{
    return rules::isFinalDischargeOrderSent(shell::connection(), admissionId);
}

bool IsValidPhicPatient(const QString &admissionId)
{
    return reportingErrors([&] { return anyRow(QStringLiteral("STATION..CheckIfValidPHICPatient"), admissionId); });
}

bool HasStayedOneDay(const QString &admissionId)
{
    // Left outside reportingErrors on purpose of the result: a failed query throws, and the 24
    // hour notice is shown only when the procedure really returned no row.
    if (anyRow(QStringLiteral("STATION..CheckIfStayedOneDay"), admissionId))
        return true;
    ui::msgBox(QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired."),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
    return false;
}

bool IsCF4Required(const QString &admissionId)
{
    // The start date is compared as a yyyy-mm-dd text; a blank in front of
    // it would let every stay pass, so it is trimmed for the comparison too.
    const QString start = gParameters.RequireCF4Start().trimmed();
    if (!start.isEmpty()) {
        const bool dateRuleHolds = reportingErrors([&] {
            // Style 121 cut to ten characters gives yyyy-mm-dd, where text order is date order:
            // 2024-03-09 is below a start of 2024-03-10 and fails. The start needs its leading
            // zeros, since 2024-3-9 would sort after 2024-12-01.
            const QString sql = rules::isOutPatientNumber(admissionId)
                                    ? QStringLiteral("SELECT 1 FROM Patient_Data..tbOutPatient WHERE IDNum = ? "
                                                     "AND CONVERT(varchar(10),AdmDate,121) >= ?")
                                    : QStringLiteral("SELECT 1 FROM Patient_Data..tbPatient WHERE IDNum = ? "
                                                     "AND CONVERT(varchar(10),AdmDate,121) >= ?");
            return !shell::connection().open(sql, {admissionId, start}).isEmpty();
        });
        // False also covers a failed query whose box was already shown; stopping here avoids a
        // second box from the member check.
        if (!dateRuleHolds)
            return false;
    }
    // Reports its own error, once.
    return IsValidPhicPatient(admissionId);
}

bool IsPnfItem(const QString &itemCode)
{
    return reportingErrors([&] { return anyRow(QStringLiteral("Station..CheckIfPNF"), itemCode); });
}

bool IsInternationalPatient(const QString &admissionId)
{
    return reportingErrors([&] {
        return pricing::isInternational(shell::connection(), admissionId);
    });
}

bool rules::isHmoPatient(db::Connection &conn, const QString &admissionId)
{
    return pricing::isHmoMember(conn, admissionId);
}

bool IsHmoPatient(const QString &admissionId)
{
    return reportingErrors([&] { return rules::isHmoPatient(shell::connection(), admissionId); });
}

bool HasICDepartmentLine(const ui::CellTable &rows)
{
    // Row 0 is never looked at, so a table with no further rows answers false.
    for (int row = 1; row < rows.rows(); ++row) {
        if (rows.cell(row, 1).trimmed() == QLatin1String("IC"))
            return true;
    }
    return false;
}

// Wraps the grid in a cell view so that one scan serves both kinds of rows.
bool HasICDepartmentLine(const ui::FlexGrid &grid)
{
    // Read only: the grid's cells are never written through this view.
    return HasICDepartmentLine(ui::GridCells(const_cast<ui::FlexGrid &>(grid)));
}

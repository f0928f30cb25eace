/*
 * Loads what the case-rate window shows for an admission and writes the order back together with
 * its discharge notice. saveOrder and revokeOrder do their writing in a callback handed to
 * DischargeNotice::writeIfUnchanged, along with the notice as it stood when the window opened.
 * Inside it the order's rows are replaced by deleting the admission's old ones and inserting the
 * current ones, and the notice is written after them. The case type "1", "2" or empty links a
 * stored row to its doctor grid or its row tag, both when writing and when loading.
 */
#include "discharge/caserate/CaseRateStore.h"

#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"

namespace discharge {

namespace {

// The tables the order keeps beside its notice, rewritten only inside the
// write of the notice's compare (DischargeNotice::writeIfUnchanged).
void deleteFees(db::Connection &conn, const QString &id)
{
    // Clears the doctors of all three grids at once, for a revoke; writeFees deletes one case type
    // at a time instead.
    db::writeBack(conn, QStringLiteral("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {id});
}

// Both tables are filled from the same diagnosis rows, so they are cleared together; clearing one
// alone would leave codes in the other that no longer belong to the order.
void deleteDiagnoses(db::Connection &conn, const QString &id)
{
    db::writeBack(conn, QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {id});
    db::writeBack(conn, QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ?"), {id});
}

void writeDiagnoses(db::Connection &conn, const CaseRateOrderValue &order)
{
    const QString &id = order.admissionId;
    deleteDiagnoses(conn, id);
    // Counts only rows with an ICD code, so the order numbers have no gaps and the first such row
    // becomes the primary diagnosis. Rows with ICD A, a procedure without an ICD, and ICD B store
    // A as 1/Y and B as 2/N.
    int n = 0;
    for (const DiagnosisLine &l : order.diagnoses) {
        if (l.icd.isEmpty())
            continue;
        ++n;
        conn.execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM,DIAGNOSISID,ORDERNUMBER,PRIMARYDIAGNOSIS) "
                                    "VALUES (?, ?, ?, ?)"),
                     {id, l.icd, n, n == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
    }
    // A second pass with a wider condition: a procedure without an ICD code has no place in the
    // diagnosis table but is kept here, with its tag. A row with neither code is not stored.
    for (const DiagnosisLine &l : order.diagnoses) {
        if (l.icd.isEmpty() && l.rvs.isEmpty())
            continue;
        // The meaning of description depends on the row: with an RVS code it is the procedure's
        // text and goes to RVSDESCRIPTION, while the picked diagnosis text goes to ICDDESCRIPTION.
        // Without an RVS code it is the diagnosis itself and RVSDESCRIPTION stays empty.
        conn.execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD,ICDDESCRIPTION,RVSDESCRIPTION) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {id, caseTypeOf(l.tag), l.rvs, l.icd, l.rvs.isEmpty() ? l.description : l.chosenDescription,
                      l.rvs.isEmpty() ? QString() : l.description});
    }
}

void writeFees(db::Connection &conn, const CaseRateOrderValue &order)
{
    // The grid a doctor stands in is the only source of the stored case type; loadSavedFees uses
    // the same pairs to put the rows back, so both lists must change together.
    const struct {
        const QVector<DoctorFeeLine> *lines;
        const char *caseType;
    } grids[] = {{&order.caseRate1Doctors, "1"}, {&order.caseRate2Doctors, "2"}, {&order.otherDoctors, ""}};
    for (const auto &g : grids) {
        const QString ct = QString::fromLatin1(g.caseType);
        // Runs for an empty grid too, so doctors removed from the window also disappear from the
        // table. ISNULL lets the empty type match rows whose CASETYPE is Null.
        db::writeBack(conn, QStringLiteral("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = ? and ISNULL(CASETYPE,'') = ?"),
                      {order.admissionId, ct});
        // Lines without a code are skipped but still use up their row number: with row 2 blank,
        // rows 1 and 3 are stored with order numbers 1 and 3.
        for (const DoctorFeeLine &l : *g.lines) {
            if (l.doctorId.isEmpty())
                continue;
            // An empty amount is stored as 0.
            conn.execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         {order.admissionId, l.doctorId, l.name, text::groupedNumber(l.amount), l.row, ct});
        }
    }
}

// The statement must take the admission first and the code second. No value means that no row was
// saved, which differs from a saved row without a case type: that one comes back with the tag
// None.
std::optional<SavedCaseRate> savedCaseRate(db::Connection &conn, const QString &sql, const QString &id, const QString &code)
{
    const db::Recordset rs = conn.open(sql, {id, code});
    if (rs.isEmpty())
        return std::nullopt;
    return SavedCaseRate{caseTagFromType(rs.text(QStringLiteral("CaseType"))), rs.text(QStringLiteral("rvs"))};
}

} // namespace

std::optional<SavedFees> loadSavedFees(db::Connection &conn, const QString &admissionId)
{
    // Asked first so that the caller can tell an admission without saved fees (no value) from one
    // whose rows merely leave some of the three lists empty.
    if (conn.open(QStringLiteral("SELECT 1 FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {admissionId}).isEmpty())
        return std::nullopt;
    SavedFees fees;
    const struct {
        QVector<DoctorFeeLine> *lines;
        const char *caseType;
    } grids[] = {{&fees.others, ""}, {&fees.caseRate1, "1"}, {&fees.caseRate2, "2"}};
    for (const auto &g : grids) {
        const db::Recordset rs = conn.open(
            QStringLiteral("SELECT DoctorID as [Doctor's ID], DoctorName as [Doctor's Name], PF as Amount "
                           "FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? and isnull(casetype,'') = ? "
                           "ORDER BY ORDERNUMBER ASC"),
            {admissionId, QString::fromLatin1(g.caseType)});
        for (int r = 0; r < rs.recordCount(); ++r) {
            // The money column reads back as "1500.0000": shown as a whole
            // amount, except that 0 stays "0".
            const db::Decimal amount = db::Recordset::valueToDecimal(rs.at(r, 2));
            // Rows are renumbered from 1 in their stored order, so gaps left by skipped lines
            // close: stored numbers 1 and 3 load as rows 1 and 2.
            g.lines->push_back({r + 1, db::Recordset::valueToText(rs.at(r, 0)), db::Recordset::valueToText(rs.at(r, 1)),
                                amount == db::Decimal() ? QStringLiteral("0")
                                                        : text::formatNumber(amount, QStringLiteral("#,###"))});
        }
    }
    return fees;
}

// One row holds the admission with its seven doctor slots, each joined separately for its name.
// The outer joins keep the admission when a slot is empty or its code has no doctor record; in the
// latter case the name is built from empty parts and comes out as just ",".
QVector<AdmissionDoctor> loadAdmissionDoctors(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset p = conn.open(
        QStringLiteral(
            "Select P.AttendingDr1, P.AttendingDr2, P.AttendingDr5, P.AttendingDr6, P.AttendingDr7, P.AdmittingDr, "
            "P.ReferringDr, "
            "RTRIM(ISNULL(D1.Lastname, '') + ', ' + ISNULL(D1.Firstname, '') + ' ' + ISNULL(D1.Middlename, '')) AS AtDr1Name, "
            "RTRIM(ISNULL(D2.Lastname, '') + ', ' + ISNULL(D2.Firstname, '') + ' ' + ISNULL(D2.Middlename, '')) AS AtDr2Name, "
            "RTRIM(ISNULL(D3.Lastname, '') + ', ' + ISNULL(D3.Firstname, '') + ' ' + ISNULL(D3.Middlename, '')) AS AtDr3Name, "
            "RTRIM(ISNULL(D4.Lastname, '') + ', ' + ISNULL(D4.Firstname, '') + ' ' + ISNULL(D4.Middlename, '')) AS AtDr4Name, "
            "RTRIM(ISNULL(D5.Lastname, '') + ', ' + ISNULL(D5.Firstname, '') + ' ' + ISNULL(D5.Middlename, '')) AS AtDr5Name, "
            "RTRIM(ISNULL(DA.Lastname, '') + ', ' + ISNULL(DA.Firstname, '') + ' ' + ISNULL(DA.Middlename, '')) AS AdmDRName, "
            "RTRIM(ISNULL(DR.Lastname, '') + ', ' + ISNULL(DR.Firstname, '') + ' ' + ISNULL(DR.Middlename, '')) AS RefDRName "
            "from PATIENT_DATA..tbPatient P "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = P.AttendingDr1 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = P.AttendingDr2 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D3 ON D3.DoctorID = P.AttendingDr5 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D4 ON D4.DoctorID = P.AttendingDr6 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D5 ON D5.DoctorID = P.AttendingDr7 "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor DA ON DA.DoctorID = P.AdmittingDr "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor DR ON DR.DoctorID = P.ReferringDr "
            "Where P.IDNum = ?"),
        {admissionId});
    QVector<AdmissionDoctor> doctors;
    if (p.isEmpty())
        return doctors;
    // Pairs each code column with its name alias, whose numbers differ from the third attending
    // doctor on: AtDr3Name belongs to AttendingDr5. The order here is the order of the result, and
    // only AttendingDr1 is marked for case rate 1. A doctor who fills two slots is listed twice.
    const struct {
        bool caseRate1;
        const char *code, *name;
    } columns[] = {{true, "AttendingDr1", "AtDr1Name"}, {false, "AttendingDr2", "AtDr2Name"},
                   {false, "AttendingDr5", "AtDr3Name"}, {false, "AttendingDr6", "AtDr4Name"},
                   {false, "AttendingDr7", "AtDr5Name"}, {false, "AdmittingDr", "AdmDRName"},
                   {false, "ReferringDr", "RefDRName"}};
    for (const auto &c : columns) {
        const QString code = p.text(QString::fromLatin1(c.code));
        if (!code.isEmpty())
            doctors.push_back({c.caseRate1, code, p.text(QString::fromLatin1(c.name))});
    }
    return doctors;
}

QVector<AdmissionDoctor> loadAdditionalDoctors(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("Station..sp_Get_Patient_AdditionalDoctors"), {admissionId});
    QVector<AdmissionDoctor> doctors;
    // Additional doctors are never marked for case rate 1. The columns are found by name, so the
    // procedure may return them in any position.
    for (int r = 0; r < rs.recordCount(); ++r)
        doctors.push_back({false, db::Recordset::valueToText(rs.at(r, rs.columnIndex(QStringLiteral("ID")))),
                           db::Recordset::valueToText(rs.at(r, rs.columnIndex(QStringLiteral("Name"))))});
    return doctors;
}

// This loader and the two after it hand on the procedure's rows as they come, so their callers
// depend on the column names and order those procedures return.
db::Recordset loadPostedProcedures(db::Connection &conn, const QString &admissionId)
{
    return conn.callProcedure(QStringLiteral("Station..sp_Get_Patient_CurrentPostedProcedure"), {admissionId});
}

db::Recordset loadFinalDiagnoses(db::Connection &conn, const QString &admissionId)
{
    return conn.callProcedure(QStringLiteral("STATION..Nurse_GetICDDiagnosis"), {admissionId});
}

db::Recordset loadBillingChecklist(db::Connection &conn, const QString &admissionId)
{
    return conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {admissionId});
}

// A procedure row saved with this ICD code matches as well; the RVS code in the result tells it
// from a plain diagnosis row.
std::optional<SavedCaseRate> loadSavedDiagnosisCaseRate(db::Connection &conn, const QString &admissionId,
                                                        const QString &icd)
{
    return savedCaseRate(conn, QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND ICD = ?"),
                         admissionId, icd);
}

std::optional<SavedCaseRate> loadSavedProcedureCaseRate(db::Connection &conn, const QString &admissionId,
                                                        const QString &rvs)
{
    return savedCaseRate(conn, QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND RVS = ?"),
                         admissionId, rvs);
}

void saveBillingChecklist(db::Connection &conn, const CaseRateOrderValue &order, const QString &user)
{
    // When the nurse may not tick the list, the stored ticks stay as they are instead of being
    // replaced by an empty set.
    if (!order.checklistEditable)
        return;
    const QString id = order.admissionId.trimmed();
    db::writeBack(conn, QStringLiteral("DELETE STATION..tbNurse_BillingCheckList WHERE IDNum = ?"), {id});
    // Only done items get a row, so after the delete above an item the nurse has unticked simply
    // has none.
    for (const qint64 item : order.checklistDone)
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"),
                           {id, static_cast<int>(item), user.trimmed()});
}

namespace {

// The order's rows and its notice ("S" or "F"), written inside the write of
// the notice's compare.
void writeOrder(db::Connection &conn, const CaseRateOrderValue &order, bool send, const QString &user,
                const std::function<QDateTime()> &noticeDate, bool autoOrderTime)
{
    NoticeValues v;
    v.admissionId = order.admissionId;
    v.user = user;
    // The date is asked for here, during the write, not when the window opened or the order was
    // read from it.
    v.noticeDate = noticeDate();
    v.orderedDate = order.ordered;
    v.billUpTo = db::clockReading(order.billUpTo);
    v.operationDate = order.operation;
    v.remarks = order.remarks;
    v.status = send ? QStringLiteral("F") : QStringLiteral("S");
    v.patientName = order.patientName.trimmed();
    v.patientType = QStringLiteral("I");
    v.autoOrderTime = autoOrderTime;
    // Without the diagnosis grid the diagnosis tables are left untouched and the notice takes the
    // typed text as it stands.
    if (order.diagnosisLayout) {
        writeDiagnoses(conn, order);
        v.finalDiagnosis = finalDiagnosisText(order);
    } else {
        v.finalDiagnosis = order.typedDiagnosis;
    }
    if (order.feeLayout) {
        writeFees(conn, order);
        v.medicalFees = feesText(order);
        // The operation text comes from the procedure rows, so without the diagnosis grid there is
        // nothing to build it from and it stays empty.
        v.operation = order.diagnosisLayout ? operationText(order) : QString();
    } else {
        v.medicalFees = order.typedFees;
        // Without an operation, a final send states "NONE", while a mere save leaves the field
        // empty.
        v.operation = order.withOperation ? order.typedOperation : (send ? QStringLiteral("NONE") : QString());
    }
    // Serves both saving and sending; the status set above, "S" or "F", tells them apart. The
    // ticked checklist is stored only with a send, so a plain save leaves it alone.
    DischargeNotice::send(conn, v);
    if (send)
        saveBillingChecklist(conn, order, user);
}

} // namespace

WriteOutcome saveOrder(db::Connection &conn, const NoticeRecord &atOpening, const CaseRateOrderValue &order, bool send,
                       const QString &user, const std::function<QDateTime()> &noticeDate, bool autoOrderTime,
                       const SendGates &gates)
{
    // Another desktop may have saved or sent the order, or billing moved
    // the notice on, since the window opened: then nothing is written.
    const auto changed = DischargeNotice::writeIfUnchanged(conn, atOpening, order.admissionId, [&] {
        // The final send's list, asked again now that the admission is held.
        if (send)
            rules::checkAgain(conn, rules::dischargeOrderGates(gates), {order.admissionId, order.patientName, QString()});
        // The check's result is not read here, so only an exception thrown by it keeps this write
        // from running.
        writeOrder(conn, order, send, user, noticeDate, autoOrderTime);
    });
    return changed ? WriteOutcome::Changed : WriteOutcome::Written;
}

// The layout flags limit what is deleted to the parts the window shows as grids. The deletes and
// the notice's revoke share one callback, so a notice changed since opening keeps its rows.
// Billing checklist rows are not touched.
WriteOutcome revokeOrder(db::Connection &conn, const NoticeRecord &atOpening, const QString &admissionId, bool feeLayout,
                         bool diagnosisLayout, const QString &user, const QString &reason)
{
    const auto changed = DischargeNotice::writeIfUnchanged(conn, atOpening, admissionId, [&] {
        if (feeLayout)
            deleteFees(conn, admissionId);
        if (diagnosisLayout)
            deleteDiagnoses(conn, admissionId);
        DischargeNotice::revoke(conn, admissionId, user, reason);
    });
    return changed ? WriteOutcome::Changed : WriteOutcome::Written;
}

} // namespace discharge

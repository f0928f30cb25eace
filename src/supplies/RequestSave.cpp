/*
 * Turns the complete lines of a request grid into log-book rows, one procedure call a line, and
 * reads back the request number each call produced. Everything runs inside one transaction: the
 * stay's medicine lines are brought up to date where needed, the conditions are asked again, and
 * only then are lines appended. The commit comes last, so an exception on the way leaves nothing
 * committed. The form values at the end are put together separately and touch no database.
 */
#include "supplies/RequestSave.h"

#include "platform/db/Connection.h"
#include "platform/pharmacy/MedicineLines.h"
#include "platform/text/OldForms.h"
#include "rules/SaveGates.h"

namespace supplies {

// The answer has one entry for each complete row, in grid order, and is empty when no row is
// complete. `complete` is asked of a row twice, for the check and for the write, so it must answer
// the same both times or a line could be written that the conditions never saw.
QStringList saveRequests(db::Connection &conn, const RequestPolicy &p, const RequestSaveInput &in,
                         const ui::CellTable &t, const std::function<bool(int row)> &complete)
{
    QStringList numbers;
    const QString date = text::usDateTime(in.serverNow);
    const QString admission = in.admissionId.trimmed();
    // A request changes what the ward's other saves decide from (a room
    // transfer's pending requests): it holds the admission as they do.
    db::Transaction tx(conn, db::Hold::admission(admission));
    rules::GateLines lines;
    for (int r = 1; r <= t.lastRow(); ++r)
        if (complete(r))
            lines.push_back(requestLine(p, t, r));
    // The check of medicines not given counts the stay's medicine lines: the
    // hospital's procedure writes those of issues made meanwhile (by the
    // pharmacy's own program too) before the check is asked again.
    if (in.unusedMedClearance && p.pharmacy)
        pharmacy::writeMedicineLines(conn, admission);
    // Comes before the first append, so the conditions judge the stay without this request's own
    // lines.
    rules::checkAgain(conn, rules::requestGates(in.noRequestingAfterFinalNotice, in.unusedMedClearance),
                      {admission, in.patientName, p.revenue}, lines);
    for (int r = 1; r <= t.lastRow(); ++r) {
        if (!complete(r))
            continue;
        const QString code = t.cell(r, rcCode), amount = t.cell(r, rcAmount), quantity = t.cell(r, rcQuantity);
        const QString v7 = p.pharmacy ? t.cell(r, rcDosage) : QString();
        const QString v17 = p.pharmacy ? QStringLiteral("Y") : t.cell(r, p.statCol);
        // The supply room's policy has no flag column (-1), so this cell is read only for the
        // pharmacy.
        const QString v18 = p.pharmacy ? t.cell(r, p.flagCol).trimmed() : QStringLiteral("0");
        // The values go by position: v7, v17 and v18 are the 7th, 17th and 18th.
        conn.callProcedure(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                           {in.hospitalNumber, in.admissionId, in.patientType, code, amount, quantity, v7,
                            QStringLiteral(" "), date, p.revenue, in.doctorCode, QStringLiteral(" "), in.userId,
                            t.cell(r, rcRemarks), t.cell(r, rcDescription), in.stationCode, v17, v18,
                            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 0, in.doctorName});
        // The row this line's own call created: the newest pending one.
        const db::Recordset rs = conn.open(
            QStringLiteral("SELECT TOP 1 Isnull(Requestnum,'') Requestnum FROM STATION..tbNurseCommunicationFile "
                           "WHERE IDNum = ? and RevenueID = ? and ItemID = ? and Isnull(RecordStatus,'') = '' "
                           "ORDER BY RequestID DESC"),
            {admission, p.revenue, code.trimmed()});
        // An empty number is still added, which keeps the answer in step with the written lines.
        const QString requestNum = rs.eof() ? QString() : rs.text(0);
        numbers << requestNum;
        if (!in.bypassSupervisor.trimmed().isEmpty())
            conn.callProcedure(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                               {admission, p.revenue, code.trimmed(), text::leadingNumber(amount.trimmed()),
                                in.bypassSupervisor.trimmed(), text::leadingNumber(quantity.trimmed()),
                                requestNum.trimmed(),
                                in.bypassRemarks.trimmed()
                                    + QStringLiteral(" Note: By pass Cash Basis Condition For STAT Request.")});
    }
    tx.commit();
    return numbers;
}

QVariantList requestFormParameters(const QString &copyLabel, const QString &patientName, const QString &hospitalNumber,
                                   const QString &age, const QString &sex, const QString &account, const QString &room,
                                   const QString &userName, const QString &revenue, const QString &admissionId,
                                   const QString &userId, bool reprint, const QString &transactionKey)
{
    // The order is fixed and the fifth value stays empty; age 45 and sex F travel together as
    // "45/F".
    return {copyLabel, patientName, hospitalNumber, age + QStringLiteral("/") + sex, QString(), account, room, userName,
            revenue, admissionId, userId, reprint, transactionKey};
}

} // namespace supplies

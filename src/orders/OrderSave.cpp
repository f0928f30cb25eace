/*
 * Saves an exam order in one database transaction, from the refusal of foreign or no longer
 * permitted lines to the direct charges of the sections. The rows pass the gates as a whole first,
 * then each is written in list order, and the section charges run once every line is in. The two
 * global mailboxes are emptied at the start and filled on the laboratory path alone.
 */
#include "orders/OrderSave.h"

#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "rules/SaveGates.h"

namespace orders {

namespace {

// 0 for an empty or non-numeric flag cell, else its number.
int flagNumber(const QString &cell)
{
    return int(text::leadingNumber(cell).toInteger());
}

} // namespace

rules::GateLine examGateLine(const OrderRow &row, int gridRow)
{
    rules::GateLine line;
    line.row = gridRow;
    line.dept = row.dept.trimmed();
    line.code = row.code.trimmed();
    line.description = row.description.trimmed();
    line.repeatSeen = row.repeatSeen;
    return line;
}

OrderSaveResult saveExamRequests(db::Connection &conn, const OrderSaveInput &in, const QList<OrderRow> &rows)
{
    // Comes ahead of the checks that can throw, so an order they refuse does not leave the
    // previous order's numbers for the request form.
    gLabStatRequestKey.clear();
    gLabRequestReferenceNo.clear();
    OrderSaveResult result;
    const QString date = text::usDateTime(in.serverNow);
    const QString admission = in.admissionId.trimmed();
    // These collect which sections occur in the order; the table near the end uses them to charge
    // per section, not per line.
    bool xr = false, us = false, ct = false, hs = false;
    // A row with a blank admission passes as belonging to this one; only a filled, different one
    // throws. This runs before the transaction, so no hold is taken for such an order.
    for (const OrderRow &row : rows)
        if (!row.admissionId.trimmed().isEmpty() && row.admissionId.trimmed() != admission)
            throw OrderOfAnotherAdmission();

    // Opened before the gates are asked, so that what they read and what the loop writes fall
    // under the same hold.
    db::Transaction tx(conn, db::Hold::admission(admission));
    // The window asked the same list before its sign-in and doctor boxes;
    // another desktop, a section or billing may have changed what it read
    // since: an exam requested or processed meanwhile is refused here.
    rules::GateLines lines;
    // Rows are numbered from 1: rows[0] is reported as row 1, rows[2] as row 3.
    for (int i = 0; i < rows.size(); ++i)
        lines.push_back(examGateLine(rows[i], i + 1));
    rules::checkAgain(conn, rules::examOrderGates(in.noRequestingAfterFinalNotice),
                      {admission, in.patientName, QString()}, lines);
    // Both deletes go by user, not admission, so what this user's earlier order left for any
    // patient is gone before new lines arrive. Inside the transaction, they are undone too if a
    // later line fails.
    conn.execute(QStringLiteral("DELETE STATION..tbNurse_StatRequest Where UserID = ?"), {in.userId});
    conn.execute(QStringLiteral("DELETE STATION..tbNurse_DepartmentCharging Where UserID = ?"), {in.userId});
    for (const OrderRow &raw : rows) {
        const QString t1 = raw.dept.trimmed(), t2 = raw.code.trimmed(), t3 = raw.description.trimmed(),
                      t4 = raw.quantity.trimmed(), t5 = raw.amount.trimmed(), t6 = raw.section.trimmed(),
                      t7 = raw.stat.trimmed(), t8 = raw.remarks.trimmed(), t12 = raw.specimen.trimmed(),
                      t15 = raw.amPickUp.trimmed(), t16 = raw.portable.trimmed(), t17 = raw.reason.trimmed();

        // The arguments are positional, with the amount (t5) ahead of the quantity (t4). The stat
        // cell t7 goes as text, while t15 and t16 go as numbers, a blank cell becoming 0.
        conn.callProcedure(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                           {in.hospitalNumber, in.admissionId, QStringLiteral("I"), t2, t5, t4, QStringLiteral(" "), t6,
                            date, t1, in.doctorCode, QStringLiteral(" "), in.userId, t8, t3, in.stationCode, t7,
                            QStringLiteral("0"), t12, in.transplantId.trimmed(), in.dialysisId.trimmed(),
                            flagNumber(t15), in.doctorName, t16.isEmpty() ? 0 : flagNumber(t16), t17});
        if (t1 == QLatin1String("LB")) {
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                               {t2, t12, t6, in.userId, t7, in.stationCode, date});
            result.hasLaboratoryLines = true;
        }
        xr = xr || t1 == QLatin1String("XR");
        us = us || t1 == QLatin1String("US");
        ct = ct || t1 == QLatin1String("CT");
        hs = hs || t1 == QLatin1String("HS");

        // Reads back the number of the request just logged, so it must follow the log book call.
        // The blank RecordStatus leaves out requests of the same exam already processed or
        // revoked.
        const db::Recordset num = conn.open(
            QStringLiteral("Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile Where IDNum = ? "
                           "and RevenueID = ? and ItemID = ? and Isnull(RecordStatus,'') = ''"),
            {admission, t1, t2});
        const QString requestNum = num.eof() ? QString() : num.text(QStringLiteral("Requestnum"));
        // Appended even when no number was found, so requestNumbers[i] keeps belonging to rows[i].
        result.requestNumbers << requestNum;

        if (!raw.bypassSupervisor.trimmed().isEmpty())
            conn.callProcedure(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                               {admission, t1, t2, text::leadingNumber(t5), raw.bypassSupervisor.trimmed(), 1,
                                requestNum.trimmed(),
                                raw.bypassRemarks.trimmed()
                                    + QStringLiteral(" Note: By pass Cash Basis Condition For STAT Request.")});
    }
    // The order of calls matters: the first lookup gets the request number before the charging,
    // and the second hands that number back afterwards to get the reference number. A lookup
    // without rows leaves its mailbox empty.
    if (in.lbDirect && result.hasLaboratoryLines) {
        db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                                              {in.admissionId, in.userId, QString(), QString()});
        if (!rs.eof())
            gLabStatRequestKey = rs.text(QStringLiteral("RequestNum"));
        conn.callProcedure(QStringLiteral("STATION..spNurse_PrintToWard"), {date, in.stationCode});
        conn.callProcedure(QStringLiteral("LABORATORY..Lab_NurseCharging2"), {admission});
        rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                                {in.admissionId, in.userId, gLabStatRequestKey, QStringLiteral("X")});
        if (!rs.eof())
            gLabRequestReferenceNo = rs.text(QStringLiteral("ReferenceNum"));
    }
    // A procedure runs only when its section is set to direct and occurs in the order. With
    // xrDirect on and ctDirect off, two XR lines and one CT line give a single XR call and no CT
    // call.
    const struct {
        bool on;
        const char *procedure;
    } charging[] = {{in.xrDirect && xr, "STATION..sp_Nurse_Save_XRCharging"},
                    {in.usDirect && us, "STATION..sp_Nurse_Save_USCharging"},
                    {in.ctDirect && ct, "STATION..sp_Nurse_Save_CTCharging"},
                    {in.hsDirect && hs, "STATION..sp_Nurse_Save_HSCharging"}};
    for (const auto &c : charging)
        if (c.on)
            conn.callProcedure(QLatin1String(c.procedure), {admission, in.userId.trimmed()});
    tx.commit();
    return result;
}

} // namespace orders

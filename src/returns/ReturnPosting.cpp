/*
 * Checks a return against what is still left of each issue and writes it under one credit-memo
 * number. postReturns works inside a single transaction that holds the admission: conditions and
 * quantities are tested first, then the number is drawn and the lines are written, so a refusal on
 * the way leaves nothing behind. A direct return goes to the stock card, log book, pharmacy file,
 * billing and staged slip; a send-only one goes to the pharmacy file alone. Lines without a charge
 * slip are passed over in checks and writes alike.
 */
#include "returns/ReturnPosting.h"

#include "charges/ChargeRevocation.h"
#include "charges/IssueLeft.h"
#include "charges/clsDrug.h"
#include "platform/db/Connection.h"
#include "returns/CreditMemos.h"
#include "returns/PendingRequests.h"
#include "rules/SaveGates.h"
#include "rules/SlipChecks.h"
#include "shell/Session.h"
#include "shell/Settings.h"

#include <QHash>

namespace returns {

// An item location other than 21 is taken as the pharmacy. Without a row for the revenue code the
// item location itself is answered, unchanged.
QString stockLocation(db::Connection &conn, const QString &itemLocation)
{
    const QString revenue = itemLocation.trimmed() == QLatin1String("21") ? QStringLiteral("CS") : QStringLiteral("PH");
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"), {revenue});
    return rs.eof() ? itemLocation : rs.text(0).trimmed();
}

void checkReturnable(db::Connection &conn, const ReturnContext &ctx, const QList<ReturnLine> &lines)
{
    // A dose given, a quantity kept or another return since the list was
    // read is no longer there to send back.
    // Each issue returned is read on its own: a return has a few lines, the
    // stay may have hundreds of issues.
    QHash<QString, db::Decimal> asked;
    QHash<QString, std::optional<charges::IssueLeft>> issues;
    // Quantities add up per issue, so two lines of the same slip and item cannot each take the
    // whole remainder. With 10 issued and 6 left, lines of 4 and 3 pass at 4 and are refused at 7.
    // As 7 is within the 10 shown, the refusal names the 6 left; a sum of 11 would be refused as
    // more than was issued.
    for (const ReturnLine &l : lines) {
        if (l.chargeSlip.trimmed().isEmpty())
            continue;
        const QString key = charges::issueKey(l.chargeSlip, l.code);
        asked[key] += l.qtyReturned;
        if (!issues.contains(key))
            issues.insert(key, charges::issueLeft(conn, ctx.admissionId, l.chargeSlip, l.code));
        const std::optional<charges::IssueLeft> &issue = issues[key];
        // An issue that is not found cannot pass here and always ends in one of the refusals
        // below.
        if (issue && asked[key] <= issue->left())
            continue;
        // More than the window showed as issued is the nurse's to mend; what
        // the window showed but is no longer there was taken since it read it.
        if (asked[key] > l.qtyIssued)
            throw ReturnRefused(QStringLiteral("Quantity returned is greater than quantity issued."));
        // A missing issue or a negative remainder is told to the user as 0.
        const db::Decimal left = issue ? issue->left() : db::Decimal();
        throw ReturnRefused(returnChangedElsewhereText(l.description, left > db::Decimal() ? left : db::Decimal()));
    }
}

QString returnChangedElsewhereText(const QString &item, const db::Decimal &left)
{
    return QStringLiteral("Another desktop gave, kept, returned or revoked some of %1 after this return was begun: "
                          "%2 of it can be returned now. Nothing was saved.")
        .arg(item.trimmed(), left.toPlainString());
}

QString postReturns(db::Connection &conn, const ReturnContext &ctx, const QList<ReturnLine> &lines,
                    const ReturnSigning &who, const QDateTime &now)
{
    const QString reason = who.reason.trimmed();
    const QString adm = ctx.admissionId.trimmed();
    // The argument list below holds twelve values. A procedure with more parameters gets the
    // reason as the thirteenth; the shorter form would be handed one argument too many.
    const bool takesReason = CountProcedureParameters(conn, QStringLiteral("STATION"),
                                                      QStringLiteral("sp_Nurse_Save_CreditMemo_CommunicationFile"))
                             > 12;
    db::Transaction tx(conn, db::Hold::admission(ctx.admissionId));
    rules::checkAgain(conn, rules::returnGates(), {adm, ctx.patientName, QString()});
    // The pick refuses an item whose request waits at the pharmacy; another
    // desktop may have sent one since this window picked it.
    if (who.sendOnly) {
        for (const ReturnLine &l : lines)
            if (!l.chargeSlip.trimmed().isEmpty()
                && hasOpenReturnRequest(conn, adm, l.chargeSlip.trimmed(), l.code.trimmed()))
                throw ReturnRequestPending(pendingReturnRequestText());
    }
    checkReturnable(conn, ctx, lines);
    // Drawn after the checks, so a refused return does not reach this step.
    const QString number = drawCreditMemo(conn);
    // Clears what the user may have staged under this number, so that the slip holds only the
    // lines appended below.
    EraseCreditMemo(conn, who.userId, adm, number);
    const QString location = who.sendOnly ? QString() : stockLocation(conn, ctx.location());
    std::vector<charges::StockMove> stock;
    for (const ReturnLine &l : lines) {
        if (l.chargeSlip.trimmed().isEmpty())
            continue;
        if (!who.sendOnly) {
            components::StockCardEntry e;
            e.HospitalNumber = ctx.hospitalNumber;
            e.AdmissionId = adm;
            e.ItemId = l.code;
            e.TransDate = now;
            e.RefNum = l.chargeSlip.trimmed();
            // A return is stored with its signs turned: 3 pieces for 150.00 become -3 and -150.00
            // with type C, which ListPosted reads as Returned.
            e.Quantity = -l.qtyReturned;
            e.Amount = -l.amount;
            e.UserId = who.userId;
            e.LocationId = location;
            e.RoomId = ctx.room;
            e.Revenue = ctx.revenue();
            e.TransType = QStringLiteral("C");
            e.Description = l.description;
            e.CreditMemoNum = number;
            e.StationId = gStationCode.trimmed();
            // The entry only records the movement. The pieces are gathered in `stock` and moved
            // together after the loop, so they must not be moved here as well.
            e.MovesStock = false;
            charges::drug().AppendStockCard(conn, e);
            stock.push_back({location, l.code, e.Quantity});
            conn.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET StationID = ? WHERE IDNum = ? "
                                        "AND RevenueID = ? AND ItemID = ? AND ReferenceNum = ?"),
                         {gStationCode.trimmed(), adm, ctx.revenue(), l.code.trimmed(), l.chargeSlip.trimmed()});
        }
        db::Params args{ctx.hospitalNumber, adm, ctx.revenue(), l.code, l.qtyIssued, l.qtyReturned, l.amount,
                        l.chargeSlip, number, QString(), who.userId, gStationCode};
        if (takesReason)
            args << reason;
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"), args);
        if (!who.sendOnly) {
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                               {adm, ctx.revenue(), l.code, l.amount, who.supervisorId.trimmed(), l.qtyReturned,
                                number, reason});
            // Matched by the credit memo alone, so each pass also writes the same reason to the
            // memo's earlier rows. It has to follow AppendStockCard, or the last line's row would
            // go without the reason.
            if (!reason.isEmpty())
                conn.execute(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET Remarks = ? WHERE CreditMemoNum = ?"),
                             {reason, number});
            AppendCreditMemoLine(conn, who.userId, number, l.description, l.qtyReturned, l.amount, l.chargeSlip,
                                 int(l.qtyIssued.toInteger()), adm);
        }
    }
    // The stock given back, in the one order every save writes stock rows.
    charges::moveStock(conn, stock, false);
    // An exception before this point undoes the whole return, so the caller gets a number only for
    // a return that is stored.
    tx.commit();
    return number;
}

// Same order as the values of GetChargeRecords: INITIAL stands where a reprint has the dispenser,
// and the user's name where it has the encoder.
QVariantList creditMemoSlipParameters(const ReturnContext &ctx, const QString &creditMemo, const QString &userId,
                                      const QString &userName, const QString &reason)
{
    return {ctx.patientName,        ctx.admissionId,         ctx.room,      ctx.hospitalNumber,
            QStringLiteral("INITIAL"), userName.trimmed(),   userId.trimmed(), creditMemo.trimmed(),
            gHospitalName,          gHospitalAddress,        reason.trimmed()};
}

} // namespace returns

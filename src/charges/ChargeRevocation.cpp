/*
 * Takes a posted charge back by writing its opposite, never by deleting it. revokeCharge runs the
 * checks and boxes first and opens the transaction only afterwards, in writeRevocationShare, so no
 * hold on the admission waits for a user. revocationShare decides how much can be taken back and
 * is asked twice: once to word the question, once under the hold, where its answer is what gets
 * written. A line with a location goes through the stock card, one without through the log book.
 * The signed user, supervisor and remarks reach the writes through globals, so the sign-in boxes
 * must come before them.
 */
#include "charges/ChargeRevocation.h"

#include "charges/IssueLeft.h"
#include "charges/clsDrug.h"
#include "platform/components/Drug.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "rules/AccountChecks.h"
#include "rules/RateLookups.h"
#include "shell/CommonBoxes.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/clsParameters.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"

namespace charges {

namespace {

const QString kNotification = QStringLiteral("Notification");
// Shared by the server guard's refusal and by revocationShare, for a line that isn't a positive
// charge or has nothing left and no better reason to give.
const QString kTotalZero = QStringLiteral("Can't revoke this charge. The Total Amount is already zero.");

// The list holds text; the guard's arguments, the matching of reversals and the share all read it
// through these two, so they compare the same numbers.
db::Decimal lineQuantity(const PostedCharge &line) { return text::leadingNumber(line.quantity.trimmed()); }
db::Decimal lineAmount(const PostedCharge &line) { return text::leadingNumber(line.amount.trimmed()); }

// A service line's slip, item and revenue in the log book: its lines, its
// reversals, and how many of each have the selected line's quantity and
// amount.
struct ServiceRows {
    // A twin has exactly the selected line's quantity and amount, and a twin reversal has both
    // negated. Lines sharing slip, item and revenue can only be told apart this way.
    int lines = 0, reversals = 0, twins = 0, twinReversals = 0;
    db::Decimal net, netAmount;
};

ServiceRows serviceRows(db::Connection &conn, const QString &admissionId, const PostedCharge &line)
{
    const db::Decimal quantity = lineQuantity(line);
    const db::Decimal amount = lineAmount(line);
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT Quantity, Amount FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ItemID = ? "
                       "AND ReferenceNum = ? AND RevenueID = ? AND RecordStatus = 'X'"),
        {admissionId.trimmed(), line.code.trimmed(), line.slip.trimmed(), line.dept.trimmed()});
    ServiceRows out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const db::Decimal q = db::Recordset::valueToDecimal(rs.at(r, 0));
        const db::Decimal a = db::Recordset::valueToDecimal(rs.at(r, 1));
        // The sums take in each row whatever its sign, so reversals already reduce them. A row of
        // quantity zero still adds its amount but counts neither as a line nor as a reversal.
        out.net += q;
        out.netAmount += a;
        if (q > db::Decimal()) {
            ++out.lines;
            if (q == quantity && a == amount)
                ++out.twins;
        } else if (q < db::Decimal()) {
            ++out.reversals;
            if (-q == quantity && -a == amount)
                ++out.twinReversals;
        }
    }
    return out;
}

QString quantityText(const db::Decimal &d) { return d.toPlainString(); }

} // namespace

IssueBalance issueBalance(db::Connection &conn, const QString &admissionId, const QString &slip,
                          const QString &itemCode)
{
    // Balances are worked out for the whole admission and one is picked by slip and item; a pair
    // that isn't there gives an empty balance, with nothing left.
    return issueBalances(conn, admissionId).value(issueKey(slip, itemCode));
}

// Works in three steps: read what is left from the stock card or the log book, refuse when that is
// nothing or the line is already reversed, then cap quantity and amount. It only reads, so it can
// be asked outside a transaction for the question and again inside one for the write.
RevocationShare revocationShare(db::Connection &conn, const QString &admissionId, const PostedCharge &line)
{
    RevocationShare out;
    const db::Decimal quantity = lineQuantity(line);
    const db::Decimal amount = lineAmount(line);
    out.ofQuantity = quantity;
    // A reversal or a return in the list is no posted charge.
    if (quantity <= db::Decimal()) {
        out.refusal = kTotalZero;
        return out;
    }
    db::Decimal left, leftAmount;
    bool revoked = false;
    db::Decimal returned, requested, usedUp;
    QStringList why;
    if (!line.location.trimmed().isEmpty()) {
        // An item without issues on this slip falls back to an empty record, which leaves nothing
        // and ends in a refusal below.
        const IssueLeft l = issueLeft(conn, admissionId, line.slip, line.code).value_or(IssueLeft{});
        const IssueBalance &b = l.balance;
        // The floor of 1 keeps an item with no issues and no revocations from counting as revoked,
        // since 0 >= 0 would hold. With two issues on the slip, one revocation still leaves the
        // other open.
        revoked = b.revocations >= std::max(b.issues, 1);
        left = l.left();
        leftAmount = b.leftAmount();
        returned = b.returned;
        requested = b.requested;
        // The doses given and what is kept unused or going home stay with
        // the patient, and on the bill.
        usedUp = l.given + l.kept;
        why = l.why();
    } else {
        // The tank's consumption line shares the opening line's slip and
        // item: a reversal answers the line of its own quantity and amount.
        const ServiceRows rows = serviceRows(conn, admissionId, line);
        // Say the slip has lines of 1 for 500 and 3 for 300, and a reversal of -1 for -500. One
        // reversal against two lines doesn't block by count, but the first line has one twin and
        // one twin reversal, so it is revoked. The second has no twin reversal and stays open,
        // with 3 for 300 left.
        revoked = rows.reversals >= std::max(rows.lines, 1) || rows.twinReversals >= std::max(rows.twins, 1);
        left = rows.net;
        leftAmount = rows.netAmount;
    }
    const QString whyText = why.isEmpty() ? QString() : QStringLiteral(" (") + why.join(QStringLiteral(", ")) + QStringLiteral(")");
    // Being revoked is tested besides the quantity because other lines of the same slip and item
    // can leave a positive rest that isn't this line's to take.
    if (left <= db::Decimal() || revoked) {
        // A line partly revoked whose rest was given has nothing left
        // either: say so, with the revocation among the reasons, rather than
        // that its total is zero, which it is not.
        if (revoked && left > db::Decimal())
            out.refusal = QStringLiteral("Can't revoke this charge. It is already revoked.");
        else if (usedUp > db::Decimal())
            out.refusal = QStringLiteral("Can't revoke this charge. Nothing is left of it to take back") + whyText
                          + QStringLiteral(".");
        else if (!revoked && requested > db::Decimal())
            out.refusal = QStringLiteral("Can't revoke this charge. What is left of it is waiting at the pharmacy to "
                                         "be returned.");
        else if (!revoked && returned > db::Decimal())
            out.refusal = QStringLiteral("Can't revoke this charge. Its whole quantity was returned.");
        else
            out.refusal = kTotalZero;
        return out;
    }
    // The rest belongs to the item on the slip and may exceed this line, so the line's own
    // quantity is the upper limit. The amount is limited likewise and never drops below zero,
    // which would turn the credit into a charge.
    out.quantity = std::min(quantity, left);
    out.amount = std::max(db::Decimal(), std::min(amount, leftAmount));
    // The amount left is the stock card's less the requests and doesn't know of doses given or
    // kept, so it is cut in proportion. For 10 at 500 in all with 4 given and 6 left, the amount
    // is still 500 until 500 x 6 / 10 brings it to 300. The quantity was checked above zero at the
    // top, so the division holds.
    if (usedUp > db::Decimal())
        out.amount = std::min(out.amount, amount * out.quantity / quantity);
    if (out.partial())
        out.partialNote = QStringLiteral("Only ") + quantityText(out.quantity) + QStringLiteral(" of ")
                          + quantityText(quantity) + QStringLiteral(" can be revoked") + whyText + QStringLiteral(".");
    return out;
}

// Negates whatever quantity and amount the line carries and checks neither, so the caller puts the
// share into the line first. The user comes from gValidatedUserId, which must be set by then. The
// package is left for the caller to fill in.
components::StockCardEntry reversalStockCard(const PostedCharge &line, const ChargeContext &context,
                                             const QDateTime &when, const QString &arCode, const QString &patientType)
{
    const db::Decimal quantity = text::leadingNumber(line.quantity);
    const db::Decimal amount = text::leadingNumber(line.amount);
    components::StockCardEntry e;
    e.HospitalNumber = context.hospitalNumber();
    e.AdmissionId = context.admissionId();
    e.ItemId = line.code;
    e.TransDate = when;
    e.RefNum = line.slip;
    e.Quantity = -quantity;
    e.Amount = -amount;
    e.UserId = gValidatedUserId;
    e.DosageId = line.hasDosage ? line.dosage : QString();
    e.LocationId = line.location;
    e.RoomId = context.roomId();
    e.Revenue = GetInventoryType(line.location) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
    e.TransType = QStringLiteral("D");
    e.PatientType = patientType;
    e.Description = line.description;
    e.StationId = gStationCode;
    e.ARCode = arCode;
    return e;
}

namespace {

// The reversal of what a revocation takes back: a stock-card movement with
// its billing-adjustment note, or the cancellation of the service (and the
// tank item's tank closed).
void writeRevocation(db::Connection &conn, const ChargeContext &context, const PostedCharge &posted,
                     const RevocationShare &taken, const QDateTime &now, const QString &arCode,
                     const RevocationTerms &terms)
{
    // The copy carries the share in place of the listed figures, because reversalStockCard reads
    // its numbers from the line's text. Passing the posted line would credit it in full even when
    // only a part is left.
    PostedCharge line = posted;
    line.quantity = taken.quantity.toPlainString();
    line.amount = taken.amount.toPlainString();
    const db::Decimal quantity = taken.quantity;
    const db::Decimal amount = taken.amount;
    if (!line.location.trimmed().isEmpty()) {
        components::StockCardEntry e = reversalStockCard(line, context, now, arCode, terms.patientType);
        e.PackageId = line.package.trimmed();
        drug().AppendStockCard(conn, e);
        // The note repeats the movement's negative amount and quantity and its revenue, and runs
        // on the same connection, so both stand or fall with the caller's transaction.
        conn.callProcedure(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                           {context.admissionId().trimmed(), e.Revenue, line.code.trimmed(), -amount,
                            gSupervisorId.trimmed(), -quantity, line.slip, gValidationRemarks.trimmed()});
        return;
    }
    // Unlike the stock card, this call takes the share as positive numbers. revokeCharge leaves
    // the charge time unset, so there the time of the revocation is used.
    conn.callProcedure(QStringLiteral("STATION..Nurse_UpdateCharging"),
                       {context.hospitalNumber(), context.admissionId(), line.code, amount, quantity,
                        terms.chargedAt.isValid() ? terms.chargedAt : now, line.dept, gValidatedUserId,
                        terms.patientType, QStringLiteral("C"), terms.room, line.slip, arCode,
                        gSupervisorId.trimmed(), gValidationRemarks.trimmed()});
    if (terms.closesTank && line.dept.trimmed() == QLatin1String("OX") && gParameters.AllowOpenCloseTank()
        && gParameters.OXTankItemCode() == line.code.trimmed()) {
        // Only a tank still open is closed: one another desktop closed
        // meanwhile keeps its closing time and nurse. Either way the slip's
        // tank ends closed, which is all the revocation needs: nothing to tell.
        (void)db::changeWhere(conn,
                              QStringLiteral("Update Station..tbOpenClosetank Set Status = 0, ClosingTime = getdate(), "
                                             "closeby = ? Where IDNum = ? And Refnum = ? And Status = 1"),
                              {gValidatedUserId, context.admissionId(), line.slip});
    }
}

} // namespace

QString revocationQuestion(const QString &question, const RevocationShare &share)
{
    return share.partial() ? question + QStringLiteral("\r\n") + share.partialNote : question;
}

QString writeRevocationShare(db::Connection &conn, const ChargeContext &context, const PostedCharge &line,
                             const QDateTime &now, const QString &arCode, const RevocationTerms &terms)
{
    // The hold comes before the conditions and the share are read. Were the share read first, two
    // desktops could both find the line unrevoked and both write its reversal.
    db::Transaction tx(conn, db::Hold::admission(context.admissionId()));
    rules::checkAgain(conn, terms.gates, {context.admissionId(), context.header.txtPatient, QString()});
    const RevocationShare taken = revocationShare(conn, context.admissionId(), line);
    // Nothing has been written at this point, so returning without a commit leaves the charge as
    // it was; the caller only has to show the text.
    if (!taken.refusal.isEmpty())
        return taken.refusal;
    writeRevocation(conn, context, line, taken, now, arCode, terms);
    tx.commit();
    return {};
}

bool revokeCharge(const ChargeContext &context, const PostedCharge &line, QWidget *parent)
{
    if (line.slip.trimmed().isEmpty())
        return false;
    try {
        db::Connection &conn = shell::connection();
        // A hint before the question and sign-in boxes: the revocation asks
        // the same list again under the admission's hold.
        const rules::SaveGates gates = rules::chargeRevocationGates();
        if (!rules::passes(conn, gates, {context.admissionId(), context.header.txtPatient, QString()}))
            return false;
        // Applies only while the parameter is on and the line names a package; otherwise a package
        // line is revoked like the rest.
        if (gParameters.NoPackageItemExclude() && !line.package.trimmed().isEmpty()) {
            ui::msgBox(QStringLiteral("Sorry, you are not allowed to revoke package items."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
            return false;
        }
        // A server whose guard tells the lines of one item and slip apart
        // takes the line's quantity and amount too.
        const QString guard = QStringLiteral("STATION..sp_VerifyNWX_Charges");
        db::Params guardArgs{context.admissionId(), line.code, line.slip, line.dept};
        if (conn.knownParameterCount(guard) > 4)
            guardArgs << lineQuantity(line) << lineAmount(line);
        const db::Recordset verify = conn.callProcedure(guard, guardArgs);
        // The guard refuses only with a row whose amount is zero or less. No row at all lets the
        // revocation go on, and the share below decides by itself.
        if (!verify.eof() && verify.number(QStringLiteral("Amount")) <= db::Decimal()) {
            ui::msgBox(kTotalZero, ui::Buttons::Ok, ui::Icon::Critical, kNotification);
            return false;
        }
        // This share serves the refusal and the question only and isn't handed on to the write, as
        // it may be out of date once the boxes are answered.
        const RevocationShare share = revocationShare(conn, context.admissionId(), line);
        if (!share.refusal.isEmpty()) {
            ui::msgBox(share.refusal, ui::Buttons::Ok, ui::Icon::Critical, kNotification);
            return false;
        }
        if (ui::msgBox(revocationQuestion(QStringLiteral("Are you sure you want to revoke ") + line.description
                                              + QStringLiteral("?"),
                                          share),
                       ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirmation"))
            != ui::Answer::Yes)
            return false;
        // Leaving the sign-in doesn't end the revocation at once: Yes opens the sign-in again, and
        // any other answer gives up with nothing written.
        while (!frmTransaction_UserValidation::ask(parent, 1)) {
            if (ui::msgBox(QStringLiteral("Selected charges will not be revoked! ") + QStringLiteral("\r\n")
                               + QStringLiteral("Are you sure you want to revoke this charge?"),
                           ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
                != ui::Answer::Yes)
                return false;
        }
        // The right is asked of the user who has just signed, not of whoever is logged in at the
        // station, so it can't be checked before the sign-in.
        if (!CheckUserRight(QStringLiteral("22"), gValidatedUserId)) {
            ui::msgBox(QStringLiteral("Sorry, you don't have access right to revoke charges."), ui::Buttons::Ok,
                       ui::Icon::Information, kNotification);
            return false;
        }
        if (!gIsAllowSupervisorCodeForCancellationOfCharges) {
            // Both ways of writing pass gSupervisorId on, so an id kept from earlier would be
            // recorded with a revocation that no supervisor approved.
            gSupervisorId.clear();
        } else {
            // An accepted box with a blank id counts as no approval and leads to the same question
            // as a cancelled one.
            while (!frmSupervisorAccessCode::ask(parent) || gSupervisorId.trimmed().isEmpty()) {
                if (ui::msgBox(QStringLiteral("Selected charge(s) will not be cancelled! ") + QStringLiteral("\r\n")
                                   + QStringLiteral("Are you sure you want to revoke ") + line.description
                                   + QStringLiteral("?"),
                               ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Confirmation"))
                    != ui::Answer::Yes)
                    return false;
            }
        }
        // Read after the last box, so the reversal bears the time it is written and not the time
        // the user began.
        const QDateTime now = GetServerDateTime();
        const QString arCode = GetARCode(line.dept, gStationCode, QStringLiteral("2"));
        // The patient type, the charge time and the closing of the tank keep their defaults here.
        // The gates are the list already passed above, so both checks go by the same conditions.
        RevocationTerms terms;
        terms.room = context.admissionRoom();
        terms.gates = gates;
        const QString refusal = writeRevocationShare(conn, context, line, now, arCode, terms);
        if (refusal.isEmpty())
            return true;
        ui::msgBox(refusal, ui::Buttons::Ok, ui::Icon::Critical, kNotification);
        // The refusal is shown after writeRevocationShare has returned, when its transaction is
        // over and the box holds up no other desktop.
        return false;
    } catch (const rules::SaveRefused &refused) {
        // A condition that no longer holds under the hold arrives as an exception, not as refusal
        // text, and is told in the gate's own words. Database and other failures get the common
        // error box, and each of these paths answers false.
        rules::tell(refused.refusal());
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return false;
}

} // namespace charges

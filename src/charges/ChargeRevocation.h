#pragma once

#include "charges/ChargeLines.h"
#include "platform/pharmacy/ReturnRequests.h"
#include "rules/SaveGates.h"

#include <QDateTime>

class QWidget;
namespace components {
struct StockCardEntry;
}
namespace db {
class Connection;
}

namespace charges {

// One line of the posted-charges list (List_All_NWXCharges), as text.
struct PostedCharge {
    QString dept, code, description, quantity, amount, slip, chargedAt, mark, location, package, dosage;
    // Whether the list has the dosage column.
    bool hasDosage = false;
};

// An item issued to an admission on one charge slip, as the stock card and
// the pharmacy's open return requests hold it.
struct IssueBalance {
    int issues = 0;                          // issue movements
    int revocations = 0;                     // revocations ("D")
    db::Decimal net, netAmount;              // the stock card: issued less returned and revoked
    db::Decimal returned;                    // returned, by the ward or through the pharmacy
    db::Decimal revoked;                     // taken back by revocations
    db::Decimal requested, requestedAmount;  // asked of the pharmacy to be returned, not yet processed
    // What may still be returned or revoked.
    db::Decimal left() const { return net - requested; }
    db::Decimal leftAmount() const { return netAmount - requestedAmount; }
};
IssueBalance issueBalance(db::Connection &conn, const QString &admissionId, const QString &slip,
                          const QString &itemCode);

// The condition of a return request (alias CR) that was sent to the
// pharmacy and not yet processed; the demo database's procedures read the
// same rule.
using pharmacy::openReturnRequestCondition;

// What a revocation of a posted line takes back: the line, or what is left
// of it (IssueLeft: after its returns, the returns asked for, the
// revocations before, the doses given and what is kept unused or going
// home); or why nothing is taken back.
struct RevocationShare {
    db::Decimal quantity, amount;
    // The line's own quantity, when less than it is taken back.
    db::Decimal ofQuantity;
    bool partial() const { return quantity < ofQuantity; }
    QString refusal;  // empty when the line can be revoked
    QString partialNote;  // why only part of it is taken back
};
// A line is revoked at most once (each reversal of its quantity and amount,
// or of its item's slip, answers one line) and never for more than is left.
RevocationShare revocationShare(db::Connection &conn, const QString &admissionId, const PostedCharge &line);

// How a window writes its revocations: the patient type of the reversal,
// the room and charge time of a service's cancellation, and whether the
// tank item's tank is closed with it.
struct RevocationTerms {
    QString patientType = QStringLiteral("I");
    QString room;         // the cancellation's room
    QDateTime chargedAt;  // the cancellation's charge time; invalid: the revocation's own time
    bool closesTank = true;
    // The conditions the revocation is allowed on, asked again under the
    // hold (rules::SaveRefused): the ward's list for Post Charges
    // (rules::chargeRevocationGates); for Receivable Update, which revokes on
    // discharged accounts on purpose, the account not invoiced by billing
    // (rules::receivableRevocationGates).
    rules::SaveGates gates;
};

// The confirmation of a revocation: the question and, when only part of the
// line is taken back, why.
QString revocationQuestion(const QString &question, const RevocationShare &share);

// Writes the revocation of a posted line in one transaction: its share
// decided again there (a return, a request or another desktop's revocation
// may have come in since it was asked), after the terms' conditions
// (rules::SaveRefused), and the reversal of that share.
// Answers why nothing was written, empty when the share was written.
QString writeRevocationShare(db::Connection &conn, const ChargeContext &context, const PostedCharge &line,
                             const QDateTime &now, const QString &arCode, const RevocationTerms &terms);

// Revokes a posted line: checks it (package rule, net amount), asks to
// confirm, for the sign-in with the reason, the right 22 and, where the
// hospital asks for one, a supervisor; then writes the reversal in one
// transaction: an inventory line as a negative stock-card movement with its
// billing-adjustment note, a service line through the cancellation of the
// charge (and the tank item's tank closed). What is written is the line's
// share (revocationShare), checked again in the transaction, so that a line
// is never credited twice whatever the server's own guard answers. Answers
// whether it was revoked.
// A line without a slip is ignored.
bool revokeCharge(const ChargeContext &context, const PostedCharge &line, QWidget *parent);

// The negative stock-card movement ("D") that takes a posted inventory line
// back.
components::StockCardEntry reversalStockCard(const PostedCharge &line, const ChargeContext &context,
                                             const QDateTime &when, const QString &arCode, const QString &patientType);

} // namespace charges

#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

namespace returns {

// One complete line of the return window.
struct ReturnLine {
    QString chargeSlip;   // the slip of the issue returned
    QString code;
    QString description;
    db::Decimal qtyIssued;
    db::Decimal qtyReturned;
    db::Decimal amount;
};

// The patient and the kind of a return.
struct ReturnContext {
    QString admissionId;
    QString hospitalNumber;
    QString patientName;
    QString doctor;
    QString room;
    bool csrMode = false;   // supplies (central supply) rather than medicines

    QString revenue() const { return csrMode ? QStringLiteral("CC") : QStringLiteral("PC"); }
    QString location() const { return csrMode ? QStringLiteral("21") : QStringLiteral("20"); }
};

// Who posts and why.
struct ReturnSigning {
    QString userId;
    QString userName;
    QString supervisorId;   // empty when no supervisor was asked
    QString reason;
    bool sendOnly = false;  // only the pharmacy's request (NoDirectReturnSupplies)
};

// The stock location that the item locations "20" (pharmacy) and "21"
// (central supply) stand for: the pharmacy's or the supply room's own.
QString stockLocation(db::Connection &conn, const QString &itemLocation);

// The refusal of a return that fitted what the window showed of its issue
// when it read it, while less is left now: `left` of `item` can still be
// returned.
QString returnChangedElsewhereText(const QString &item, const db::Decimal &left);

// A return of more than is left of its issue, refused before anything is
// written; what() is the window's refusal.
class ReturnRefused : public db::DbError {
public:
    using db::DbError::DbError;
};

// A return sent to the pharmacy while a request of the same item on the
// same charge slip is still open there (pendingReturnRequestText).
class ReturnRequestPending : public ReturnRefused {
public:
    using ReturnRefused::ReturnRefused;
};

// Refuses (ReturnRefused) lines that together return more of an issue than
// is left of it: issued less returned, revoked, asked of the pharmacy to be
// returned, given and kept unused or going home (charges::IssueLeft).
void checkReturnable(db::Connection &conn, const ReturnContext &ctx, const QList<ReturnLine> &lines);

// Posts the lines under one credit memo in one transaction and answers the
// number used. Direct: the stock-card movement, the log-book row
// marked with the station, the pharmacy's file, the billing adjustment, the
// reason on the credit memo's movements and the slip's staged line. Send
// only: the pharmacy's file alone. The return's conditions
// (rules::returnGates) are asked again first, under the admission's hold,
// and, for a Send, the pick's test of an open request of each line's item on
// its slip. Throws on a failure (rules::SaveRefused when a condition no
// longer holds, ReturnRequestPending for a line whose request is open,
// ReturnRefused for more than is left to return, checkReturnable); nothing
// stays.
QString postReturns(db::Connection &conn, const ReturnContext &ctx, const QList<ReturnLine> &lines,
                    const ReturnSigning &who, const QDateTime &now);

// The eleven values of the credit-memo slip.
QVariantList creditMemoSlipParameters(const ReturnContext &ctx, const QString &creditMemo, const QString &userId,
                                      const QString &userName, const QString &reason);

} // namespace returns

#pragma once

#include "charges/ChargeRevocation.h"
#include "platform/db/Decimal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

namespace charges {

// The key of an issue (an item on a slip) wherever issues are summed or
// looked up: blanks around and the letters' case do not tell two issues
// apart, as the server's own comparisons do not.
QString issueKey(const QString &slip, const QString &itemCode);

// The stock card and the pharmacy's open return requests of every issue of
// an admission, by issueKey, whatever location issued or took it back.
QHash<QString, IssueBalance> issueBalances(db::Connection &conn, const QString &admissionId);

// What the ward has used of each issue of an admission, by slip and item:
// the doses given on the slip's medicine lines and the quantity set aside
// on its issues as unused or going home, none of which can go back to the
// pharmacy or be given again. The medicine lines are first brought up to
// date with the stock card, as the administered-medicines window does.
class UsedOfIssues {
public:
    UsedOfIssues(db::Connection &conn, const QString &admissionId);
    db::Decimal of(const QString &slip, const QString &itemCode) const { return givenOf(slip, itemCode) + keptOf(slip, itemCode); }
    db::Decimal givenOf(const QString &slip, const QString &itemCode) const;
    db::Decimal keptOf(const QString &slip, const QString &itemCode) const;

private:
    QHash<QString, db::Decimal> m_given, m_kept;
};

// What is left of an issue (an item on a slip) for the ward to give, keep,
// send back or revoke: issued less returned, revoked, asked of the pharmacy
// to be returned, given and kept unused or going home. Every list that
// offers an issue and every save that uses one up (a dose, an unused or
// going-home quantity, a return, a return request, a revocation) asks this,
// so that what a window offers is what its save accepts.
struct IssueLeft {
    IssueBalance balance;  // the stock card and the open return requests
    db::Decimal given;     // doses given on the slip's medicine lines
    db::Decimal kept;      // set aside unused or going home
    db::Decimal left() const { return balance.left() - given - kept; }
    // Why less than was issued is left, each use with its quantity:
    // "2 returned", "4 given", ...
    QStringList why() const;
};

// Every issue of an admission, by issueKey.
class IssuesLeft {
public:
    IssuesLeft(db::Connection &conn, const QString &admissionId);
    // None when the stock card holds no issue of the item on that slip.
    std::optional<IssueLeft> of(const QString &slip, const QString &itemCode) const;

private:
    QHash<QString, IssueLeft> m_issues;
};

// The one issue; none when the stock card holds no issue of the item on
// that slip.
std::optional<IssueLeft> issueLeft(db::Connection &conn, const QString &admissionId, const QString &slip,
                                   const QString &itemCode);

// What is left of the issue (IssueLeft::left); none when the stock card
// holds no issue of the item on that slip.
std::optional<db::Decimal> leftOfIssue(db::Connection &conn, const QString &admissionId, const QString &slip, const QString &itemCode);

} // namespace charges

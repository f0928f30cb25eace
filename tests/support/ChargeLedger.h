#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/Param.h"

#include <QString>
#include <QStringList>

// What the hospital's books hold of one item posted under one charge slip:
// read straight from the tables, for tests that follow a line through its
// postings, returns and revocations.
namespace testsupport::ledger {

// The patient's bill of the item on the slip: the sum of one column
// ("Quantity" or "Amount") of its daily-bill rows.
inline db::Decimal billed(db::Connection &conn, const QString &slip, const QString &item, const QString &column)
{
    const QString sql = QStringLiteral("SELECT ISNULL(SUM(%1), 0) FROM BILLING..tbBillDailyBill "
                                       "WHERE Refnum = ? AND ItemID = ?")
                            .arg(column == QLatin1String("Amount") ? QStringLiteral("Amount") : QStringLiteral("Quantity"));
    return conn.open(sql, {slip, item}).number(0);
}

// The stock the hospital holds of the item, every location together.
inline db::Decimal onHand(db::Connection &conn, const QString &item)
{
    return conn.open(QStringLiteral("SELECT ISNULL(SUM(OnHand), 0) FROM INVENTORY..tbInvStock WHERE ItemID = ?"), {item})
        .number(0);
}

// The quantity the ward's revocations of the item on the slip took back, as
// the nurses' log book holds them under the given revenue codes.
inline db::Decimal revoked(db::Connection &conn, const QString &slip, const QString &item, const QStringList &revenues)
{
    QStringList marks;
    db::Params params{slip, item};
    for (const QString &r : revenues) {
        marks << QStringLiteral("?");
        params << r;
    }
    return -conn.open(QStringLiteral("SELECT ISNULL(SUM(Quantity), 0) FROM STATION..tbNurseLogBook "
                                     "WHERE ReferenceNum = ? AND ItemID = ? AND Quantity < 0 AND RevenueID IN (")
                          + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                      params)
                .number(0);
}

} // namespace testsupport::ledger

#pragma once

#include "charges/ChargeRevocation.h"
#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/Param.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

#include <optional>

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

// The posted-charges list's line of the item on the slip, as Post Charges
// and Receivable Update list it and a nurse picks it to revoke: the first
// with a quantity that the nurse posted (the oxygen consumption the
// database adds on its own, marked AUTO, aside); none if the list has none.
inline std::optional<charges::PostedCharge> postedLine(db::Connection &conn, const QString &hospitalNumber,
                                                       const QString &admissionId, const QString &station,
                                                       const QString &item, const QString &slip)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("STATION..List_All_NWXCharges"), {hospitalNumber, admissionId, station});
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (rs.at(r, 1).toString().trimmed() != item || rs.at(r, 5).toString().trimmed() != slip
            || rs.at(r, 3).toDouble() <= 0 || rs.at(r, 7).toString() == QLatin1String("AUTO"))
            continue;
        charges::PostedCharge p;
        p.dept = rs.at(r, 0).toString();
        p.code = item;
        p.description = rs.at(r, 2).toString();
        p.quantity = db::Recordset::valueToText(rs.at(r, 3));
        p.amount = db::Recordset::valueToText(rs.at(r, 4));
        p.slip = slip;
        p.mark = rs.at(r, 7).toString();
        p.location = rs.at(r, 8).toString();
        p.package = rs.at(r, 9).toString();
        p.dosage = rs.at(r, 10).toString();
        p.hasDosage = true;
        return p;
    }
    return std::nullopt;
}

} // namespace testsupport::ledger

#include "charges/IssueLeft.h"

#include "platform/db/Connection.h"

namespace charges {

QString issueKey(const QString &slip, const QString &itemCode)
{
    return slip.trimmed().toUpper() + QLatin1Char('|') + itemCode.trimmed().toUpper();
}

QHash<QString, IssueBalance> issueBalances(db::Connection &conn, const QString &admissionId)
{
    const QString id = admissionId.trimmed();
    QHash<QString, IssueBalance> out;
    const db::Recordset card = conn.open(
        QStringLiteral("SELECT Refnum, ItemID, Quantity, Amount, ISNULL(TransType, '') AS TransType "
                       "FROM INVENTORY..tbInvStockcard WHERE IDNum = ?"),
        {id});
    for (int r = 0; r < card.recordCount(); ++r) {
        IssueBalance &b = out[issueKey(card.at(r, 0).toString(), card.at(r, 1).toString())];
        const db::Decimal q = db::Recordset::valueToDecimal(card.at(r, 2));
        const QString kind = card.at(r, 4).toString().trimmed().toUpper();
        b.net += q;
        b.netAmount += db::Recordset::valueToDecimal(card.at(r, 3));
        if (kind == QLatin1String("D")) {
            ++b.revocations;
            b.revoked -= q;
        } else if (q > db::Decimal() && kind != QLatin1String("C")) {
            ++b.issues;
        } else if (q < db::Decimal()) {
            b.returned -= q;
        }
    }
    const db::Recordset asked = conn.open(
        QStringLiteral("SELECT CR.ChargeSlip, CR.ItemID, ISNULL(SUM(CR.QtyReturned), 0), ISNULL(SUM(CR.Amount), 0) "
                       "FROM INVENTORY..TBPHARMACOMMUNICATION CR WHERE CR.IDNum = ? AND ")
            + openReturnRequestCondition() + QStringLiteral(" GROUP BY CR.ChargeSlip, CR.ItemID"),
        {id});
    for (int r = 0; r < asked.recordCount(); ++r) {
        IssueBalance &b = out[issueKey(asked.at(r, 0).toString(), asked.at(r, 1).toString())];
        b.requested += db::Recordset::valueToDecimal(asked.at(r, 2));
        b.requestedAmount += db::Recordset::valueToDecimal(asked.at(r, 3));
    }
    return out;
}

UsedOfIssues::UsedOfIssues(db::Connection &conn, const QString &admissionId)
{
    const QString id = admissionId.trimmed();
    conn.callProcedure(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"), {id});
    const db::Recordset given = conn.open(
        QStringLiteral("SELECT M.RefNum, M.ItemID, SUM(A.Quantity) FROM STATION..tbNursePatientMedicines M "
                       "INNER JOIN STATION..tbNurse_AdministeredMedicines A ON A.IDNum = M.IDNum AND A.ItemID = M.ItemID "
                       "AND A.RequestNum = M.RequestNum "
                       "WHERE M.IDNum = ? GROUP BY M.RefNum, M.ItemID"),
        {id});
    const db::Recordset kept = conn.open(
        QStringLiteral("SELECT Refnum, ItemID, SUM(QuantityRec) FROM INVENTORY..tbInvStockcard "
                       "WHERE IDNum = ? AND Quantity > 0 AND ISNULL(QuantityRec, 0) <> 0 GROUP BY Refnum, ItemID"),
        {id});
    for (int r = 0; r < given.recordCount(); ++r)
        m_given[issueKey(given.at(r, 0).toString(), given.at(r, 1).toString())] +=
            db::Recordset::valueToDecimal(given.at(r, 2));
    for (int r = 0; r < kept.recordCount(); ++r)
        m_kept[issueKey(kept.at(r, 0).toString(), kept.at(r, 1).toString())] +=
            db::Recordset::valueToDecimal(kept.at(r, 2));
}

db::Decimal UsedOfIssues::givenOf(const QString &slip, const QString &itemCode) const
{
    return m_given.value(issueKey(slip, itemCode));
}

db::Decimal UsedOfIssues::keptOf(const QString &slip, const QString &itemCode) const
{
    return m_kept.value(issueKey(slip, itemCode));
}

QStringList IssueLeft::why() const
{
    QStringList out;
    const auto add = [&out](const db::Decimal &q, const char *what) {
        if (q > db::Decimal())
            out << q.toPlainString() + QLatin1Char(' ') + QLatin1String(what);
    };
    add(balance.returned, "returned");
    add(balance.requested, "waiting at the pharmacy to be returned");
    add(balance.revoked, "revoked");
    add(given, "given");
    add(kept, "kept unused or going home");
    return out;
}

IssuesLeft::IssuesLeft(db::Connection &conn, const QString &admissionId)
{
    const UsedOfIssues used(conn, admissionId);
    const QHash<QString, IssueBalance> balances = issueBalances(conn, admissionId);
    for (auto it = balances.cbegin(); it != balances.cend(); ++it) {
        if (it.value().issues == 0)
            continue;
        IssueLeft &l = m_issues[it.key()];
        l.balance = it.value();
        const QStringList parts = it.key().split(QLatin1Char('|'));
        l.given = used.givenOf(parts.value(0), parts.value(1));
        l.kept = used.keptOf(parts.value(0), parts.value(1));
    }
}

std::optional<IssueLeft> IssuesLeft::of(const QString &slip, const QString &itemCode) const
{
    const auto it = m_issues.constFind(issueKey(slip, itemCode));
    if (it == m_issues.cend())
        return std::nullopt;
    return it.value();
}

std::optional<IssueLeft> issueLeft(db::Connection &conn, const QString &admissionId, const QString &slip,
                                   const QString &itemCode)
{
    return IssuesLeft(conn, admissionId).of(slip, itemCode);
}

std::optional<db::Decimal> leftOfIssue(db::Connection &conn, const QString &admissionId, const QString &slip,
                                       const QString &itemCode)
{
    const std::optional<IssueLeft> l = issueLeft(conn, admissionId, slip, itemCode);
    if (!l)
        return std::nullopt;
    return l->left();
}

} // namespace charges

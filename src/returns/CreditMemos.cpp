/*
 * Numbers credit memos and passes their lines to the inventory procedures that stage them. A
 * number comes from the one counter in tbInvCreditMemo and is tested against the stock card before
 * it is handed out. Erasing and appending cut their keys alike, so both address the same staged
 * lines.
 */
#include "returns/CreditMemos.h"

#include "platform/db/Connection.h"

namespace returns {

bool IsCreditMemoNumberUsed(db::Connection &conn, const QString &number)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT TOP 1 IdNum FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum = ?"), {number.trimmed()});
    return !rs.eof();
}

void EraseCreditMemo(db::Connection &conn, const QString &userId, const QString &admissionId, const QString &number)
{
    // Each key is trimmed and cut to ten characters, exactly as AppendCreditMemoLine does; a
    // different cut here would miss the lines staged there.
    conn.callProcedure(QStringLiteral("INVENTORY..Pharma_EraseCM"),
                       {userId.trimmed().left(10), admissionId.trimmed().left(10), number.trimmed().left(10)});
}

void AppendCreditMemoLine(db::Connection &conn, const QString &userId, const QString &number,
                          const QString &description, const db::Decimal &quantity, const db::Decimal &amount,
                          const QString &chargeSlip, int quantityIssued, const QString &admissionId)
{
    conn.callProcedure(QStringLiteral("INVENTORY..Pharma_AppendCM"),
                       {userId.trimmed().left(10), number.trimmed().left(10), description.left(90), quantity, amount,
                        chargeSlip.trimmed().left(10), quantityIssued, admissionId.trimmed().left(10)});
}

QString CurrentCreditMemo(db::Connection &conn)
{
    const db::Recordset rs = conn.open(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemo"));
    return rs.eof() ? QString() : QString::number(rs.integer(0));
}

void UpdateCreditMemo(db::Connection &conn)
{
    conn.execute(QStringLiteral("UPDATE INVENTORY..tbInvCreditMemo SET CreditMemo = CreditMemo + 1"));
}

QString drawCreditMemo(db::Connection &conn)
{
    // Moving the counter first takes the row's lock, so that two desktops
    // posting together never draw the same number.
    UpdateCreditMemo(conn);
    // Read after the move, so the counter is already one past the candidate: a counter of 100 now
    // reads 101, and 100 is tried first.
    const db::Recordset rs = conn.open(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemo"));
    if (rs.eof())
        throw db::DbError(QStringLiteral("No credit memo number set for the returns."));
    qint64 next = rs.integer(0);
    QString number = QString::number(next - 1);
    // If 100 is used, number becomes 101 and next 102, so next stays one ahead of the candidate
    // and can be stored as the new counter.
    while (IsCreditMemoNumberUsed(conn, number)) {
        number = QString::number(next);
        ++next;
    }
    conn.execute(QStringLiteral("UPDATE INVENTORY..tbInvCreditMemo SET CreditMemo = ?"), {next});
    return number;
}

} // namespace returns

/*
 * Checks charge-slip numbers against billing and inventory, draws new ones, shows the current one
 * and counts the parameters of stored procedures. Drawing repeats the used-number check on its own
 * connection, inside one transaction, until a free number turns up. Database errors pass through
 * to the caller, except in the parameter count, which shows them in the error box and answers 0.
 */
#include "rules/SlipChecks.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "shell/ChargeSlipLabel.h"
#include "shell/Session.h"
#include "shell/clsParameters.h"

#include <QLabel>

bool IsReferenceNumberUsed(db::Connection &conn, const QString &referenceNumber)
{
    const QString n = referenceNumber.trimmed();
    QString sql = QStringLiteral("Select Refnum From BILLING..tbBillDailyBill Where Refnum = ?"
                                 " Union All "
                                 " Select Refnum From BILLING..tbBillOPDailyOut Where Refnum = ?");
    // Each ? takes the next parameter by position, so a value is appended together with its own
    // piece of the text: four in all, five with the fifteen-character format on.
    db::Params params{n, n};
    if (gParameters.FifteenCSlipFormat()) {
        sql += QStringLiteral(" Union All "
                              " Select Refnum From BILLING..tbCashAssessment Where Refnum = ?");
        params << n;
    }
    sql += QStringLiteral(" Union All "
                          " Select Refnum From BILLING..tbBillOPDailyOut Where ChargeSlip = ?"
                          " Union All "
                          " Select Refnum From INVENTORY..tbInvStockcard Where Refnum = ?");
    params << n << n;
    return !conn.open(sql, params).isEmpty();
}

bool IsReferenceNumberUsed(const QString &referenceNumber)
{
    return IsReferenceNumberUsed(shell::connection(), referenceNumber);
}

namespace rules {

QString DrawUnusedNumber(db::Connection &conn, const QString &table, const QString &column,
                         const std::function<QString(std::int64_t)> &format)
{
    // The number series keeps itself: the draw is atomic.
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    QString number;
    do {
        // The loop ends only at an unused text, so format must give different texts for different
        // numbers; one that kept answering the same used text would loop without end.
        number = format(conn.drawNextNumber(table, column));
    } while (IsReferenceNumberUsed(conn, number));
    tx.commit();
    return number;
}

} // namespace rules

void ShowChargeSlipNumber(QLabel &label)
{
    const db::Recordset rs = shell::connection().open(QStringLiteral("Select * from STATION..tbNWXChargeSlip"));
    if (!rs.eof())
        label.setText(rs.text(QStringLiteral("Chargeslip")).trimmed());
}

void ShowChargeSlipNumber()
{
    if (QLabel *label = shell::chargeSlipLabel())
        ShowChargeSlipNumber(*label);
}

bool IsAllDigits(const QString &text)
{
    for (const QChar c : text) {
        // A sign, a space or a decimal point fails too: "12" passes, "-12" and "1.5" do not.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

qint16 CountProcedureParameters(const QString &databaseName, const QString &procedureName)
{
    db::Connection *conn = nullptr;
    try {
        // Fetching the shared connection can itself throw, which leaves conn null and the answer
        // 0. The count is taken outside this try because the other overload reports its own
        // errors.
        conn = &shell::connection();
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return conn ? CountProcedureParameters(*conn, databaseName, procedureName) : qint16(0);
}

qint16 CountProcedureParameters(db::Connection &conn, const QString &databaseName, const QString &procedureName)
{
    try {
        // The count is taken in the named database by naming it in front of
        // the procedure; the shared connection is never switched with USE.
        const db::QualifiedName name =
            db::QualifiedName::parse(databaseName + QStringLiteral("..") + procedureName);
        const int count = conn.knownParameterCount(name.canonical());
        // A negative count becomes 0, the same answer as after an error; only the error box tells
        // them apart.
        return qint16(count < 0 ? 0 : count);
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    return 0;
}

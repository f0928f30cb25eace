#include "returns/ChargeSlipSetting.h"

#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "rules/SlipChecks.h"

namespace returns {

QString LoadChargeSlipSequence(db::Connection &conn)
{
    const db::Recordset rs = conn.open(QStringLiteral("SELECT TOP 1 ChargeSlip FROM STATION..tbNWXChargeSlip"));
    return rs.eof() ? QString() : rs.text(0).remove(QLatin1Char(' '));
}

ChargeSlipSave SaveChargeSlipSequence(db::Connection &conn, const QString &typed, const QString &shown)
{
    ChargeSlipSave result;
    QString number = typed.trimmed();
    if (number.contains(QLatin1Char('.')) || number.contains(QLatin1Char('/'))) {
        result.status = ChargeSlipSave::NotWholeNumber;
        return result;
    }
    // The check and the store are one step, so that no other desktop hands
    // out the number in between.
    db::Transaction tx(conn, db::Hold::ownRecordOnly());
    if (conn.open(QStringLiteral("SELECT TOP 1 ChargeSlip FROM STATION..tbNWXChargeSlip")).eof()) {
        result.status = ChargeSlipSave::NoCounterRow;
        return result;
    }
    std::int64_t value = text::leadingNumber(number).toInteger();
    while (IsReferenceNumberUsed(conn, QStringLiteral("C") + number + QStringLiteral("A"))) {
        value = text::leadingNumber(number).toInteger() + 1;
        number = QString::number(value);
    }
    // The counter moves with every slip drawn and every setting saved: the
    // number is stored only over the counter the dialog showed.
    if (db::changeWhere(conn,
                        QStringLiteral("UPDATE STATION..tbNWXChargeSlip SET ChargeSlip = ? "
                                       "WHERE ISNULL(REPLACE(ChargeSlip, ' ', ''), '') = ?"),
                        {QString::number(value), shown})
        == 0) {
        tx.rollback();
        result.status = ChargeSlipSave::ChangedElsewhere;
        result.number = result.counter = LoadChargeSlipSequence(conn);
        return result;
    }
    tx.commit();
    result.number = number;
    result.counter = QString::number(value);
    return result;
}

ChargeSlipSave SaveChargeSlipSequence(db::Connection &conn, const QString &typed)
{
    return SaveChargeSlipSequence(conn, typed, LoadChargeSlipSequence(conn));
}

} // namespace returns

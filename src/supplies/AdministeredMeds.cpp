#include "supplies/AdministeredMeds.h"

#include "charges/IssueLeft.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"

#include <algorithm>
#include <functional>

void FilterDecimalKey(int &keyAscii)
{
    if ((keyAscii >= 1 && keyAscii <= 7) || (keyAscii >= 9 && keyAscii <= 45) || keyAscii > 57)
        keyAscii = 0;
}

namespace supplies {

std::optional<db::Decimal> strictNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return db::Decimal::parse(t);
}

QDateTime storedDateTime(const QVariant &value)
{
    QDateTime dt = db::Recordset::valueToDateTime(value);
    if (dt.isValid() || value.typeId() != QMetaType::QString)
        return dt;
    // Finer fractions of a second than a date value keeps.
    const QString head = value.toString().trimmed().left(19);
    dt = QDateTime::fromString(head, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(head, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return dt;
}

std::optional<LastAdvance> lastAdvance(db::Connection &conn, const QString &idNum, const QString &drugId)
{
    const db::Recordset rs = conn.open(QStringLiteral("SELECT TOP 1 * FROM STATION..tbAdvMedicineQty WHERE IDNUM = ? and "
                                                      "DRUGID = ? ORDER BY TRANSDATE DESC, AdvID DESC"),
                                       {idNum, drugId});
    if (rs.eof())
        return std::nullopt;
    LastAdvance last;
    last.unit = rs.text(QStringLiteral("Unit"));
    last.postedAmount = rs.text(QStringLiteral("PostedAmount"));
    last.currentAmount = rs.number(QStringLiteral("CurrentAmount"));
    last.amountAdministered = rs.number(QStringLiteral("AmountAdministered"));
    return last;
}

namespace {

// A medicine line as the administered-medicines list gives it now, read
// by the positions the window reads.
struct MedicineLine {
    QString code, slip;
    db::Decimal posted, given, requestNum, fromPatient, kept, sequence;
};

std::optional<MedicineLine> findLine(db::Connection &conn, const QString &admissionId,
                                     const std::function<bool(const MedicineLine &)> &wanted)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"), {admissionId.trimmed()});
    if (rs.fieldCount() < 11)
        return std::nullopt;
    const auto number = [&rs](int r, int c) { return text::leadingNumber(rs.at(r, c).toString()); };
    for (int r = 0; r < rs.recordCount(); ++r) {
        MedicineLine line{rs.at(r, 0).toString().trimmed(), rs.at(r, 10).toString().trimmed(), number(r, 3),
                          number(r, 4), number(r, 5), number(r, 6), number(r, 8), number(r, 9)};
        if (wanted(line))
            return line;
    }
    return std::nullopt;
}

// What is left of the slip's issue of the line's item, when the stock card
// holds that issue.
std::optional<db::Decimal> leftOfSlip(db::Connection &conn, const QString &admissionId, const MedicineLine &line)
{
    if (line.slip.isEmpty())
        return std::nullopt;
    return charges::leftOfIssue(conn, admissionId, line.slip, line.code);
}

db::Param amountParam(const QString &text)
{
    const auto n = strictNumber(text);
    return n ? db::Param(*n) : db::Param(db::Null);
}

} // namespace

QString saveAdministration(db::Connection &conn, const Administration &a, const std::optional<AdvanceEntry> &advance)
{
    db::Transaction tx(conn, db::Hold::admission(a.admissionId));
    const db::Decimal request = text::leadingNumber(a.lineRequestNum);
    const QString item = a.itemCode.trimmed();
    const std::optional<MedicineLine> line = findLine(conn, a.admissionId, [&](const MedicineLine &l) {
        return l.requestNum == request && l.code.compare(item, Qt::CaseInsensitive) == 0;
    });
    if (line) {
        db::Decimal left = line->posted - line->fromPatient - line->given - line->kept;
        if (const auto slipLeft = leftOfSlip(conn, a.admissionId, *line))
            left = std::min(left, *slipLeft);
        if (a.quantity > left)
            throw MoreThanLeft(std::max(left, db::Decimal()));
    }
    conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Save_Patient_AdministeredMedicines"),
                       {a.admissionId, a.itemCode, a.quantity, a.lineRequestNum, a.administeredAt, a.userId, a.userId,
                        a.transRequestNum, a.remarks});
    // The row just written: this user's newest of the admission and item,
    // seen inside the transaction that wrote it.
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT TOP 1 TransNum FROM STATION..tbNurse_AdministeredMedicines WHERE IDNum = ? AND ItemID = ? "
                       "AND EnteredBy = ? ORDER BY TransNum DESC"),
        {a.admissionId, a.itemCode, a.userId});
    const QString transNum = rs.eof() ? QString() : rs.text(0);
    if (advance) {
        conn.execute(QStringLiteral("INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, "
                                    "CurrentAmount, AmountAdministered, NurseID, Transdate, Hostname, TransNo) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, GETDATE(), ?, ?)"),
                     {advance->idNum, advance->drugId, advance->drugName, advance->unit,
                      amountParam(advance->postedAmount), amountParam(advance->currentAmount),
                      amountParam(advance->amountAdministered), a.userId, conn.hostName(), transNum});
    }
    tx.commit();
    return transNum;
}

void updatePatientMedicine(db::Connection &conn, const db::Decimal &lineRequestNum, const db::Decimal &receivedFromPatient,
                           const std::optional<QDateTime> &orderDate, const QString &userId)
{
    conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_PatientMedicines"),
                       {lineRequestNum, receivedFromPatient > db::Decimal() ? receivedFromPatient : db::Decimal(),
                        orderDate ? db::Param(*orderDate) : db::Param(db::Null), userId});
}

void saveUnusedQuantity(db::Connection &conn, const QString &admissionId, const QString &itemCode,
                        const db::Decimal &sequenceNumber, const QString &refNum, const db::Decimal &quantity)
{
    db::Transaction tx(conn, db::Hold::admission(admissionId));
    const QString item = itemCode.trimmed();
    const std::optional<MedicineLine> line = findLine(conn, admissionId, [&](const MedicineLine &l) {
        return l.sequence == sequenceNumber && l.code.compare(item, Qt::CaseInsensitive) == 0;
    });
    if (line) {
        // What the row keeps now is part of what it may keep.
        db::Decimal left = line->posted - line->given;
        if (const auto slipLeft = leftOfSlip(conn, admissionId, *line))
            left = std::min(left, *slipLeft + line->kept);
        if (quantity > left && quantity > line->kept)
            throw MoreThanLeft(std::max(left, db::Decimal()));
    }
    conn.execute(QStringLiteral("Update INVENTORY..tbInvStockCard Set QuantityRec = ?, HomeMeds = ? "
                                "Where SequenceNumber = ? and RefNum = ?"),
                 {quantity, quantity > db::Decimal() ? 1 : 0, sequenceNumber, refNum});
    tx.commit();
}

std::optional<db::Decimal> advanceQuantity(const QString &amountAdministered, const QString &currentAmount,
                                           const db::Decimal &quantityLeft)
{
    const auto given = strictNumber(amountAdministered);
    const auto current = strictNumber(currentAmount);
    if (!given || !current || *current <= db::Decimal())
        return std::nullopt;
    // Multiplied first, so that a third of three is one.
    return *given * quantityLeft / *current;
}

} // namespace supplies

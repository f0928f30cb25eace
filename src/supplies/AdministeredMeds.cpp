#include "supplies/AdministeredMeds.h"

#include "charges/IssueLeft.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/SqlServerEmulation.h"
#include "platform/text/OldForms.h"

#include <algorithm>
#include <cmath>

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
    return head.size() == 19 ? db::parseDemoDateTime(head) : QDateTime();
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

// A medicine line's issue as what is left of it is worked out everywhere,
// and what is left of the whole issue: a return asked of the pharmacy or a
// second line of the slip may leave less than the line itself shows.
struct LineOfIssue {
    charges::IssuedLine line;
    db::Decimal issueLeft;
};

std::optional<LineOfIssue> lineOfIssue(db::Connection &conn, const QString &admissionId, const QString &slip,
                                       const QString &itemCode, qint64 sequence)
{
    const charges::IssuesLeft issues(conn, admissionId, slip, itemCode);
    const std::optional<charges::IssueLeft> issue = issues.of(slip, itemCode);
    for (const charges::IssuedLine &l : issues.lines())
        if (l.sequence == sequence)
            return LineOfIssue{l, issue ? issue->left() : l.left()};
    return std::nullopt;
}

// Columns of STATION..sp_Nurse_GetPatientMedicines (the window's list, one
// column before the grid's own numbering).
constexpr int kListedRequestNum = 5;
constexpr int kListedReceived = 6;
constexpr int kListedOrderDate = 7;

db::Param amountParam(const QString &text)
{
    const auto n = strictNumber(text);
    return n ? db::Param(*n) : db::Param(db::Null);
}

} // namespace

QString saveAdministration(db::Connection &conn, const Administration &a, const std::optional<AdvanceEntry> &advance)
{
    db::Transaction tx(conn, db::Hold::admission(a.admissionId));
    const QString item = a.itemCode.trimmed();
    const db::Recordset medicineLine = conn.open(
        QStringLiteral("SELECT TOP 1 SequenceNumber, RefNum FROM STATION..tbNursePatientMedicines "
                       "WHERE IDNum = ? AND ItemID = ? AND RequestNum = ?"),
        {a.admissionId.trimmed(), item, text::plainNumber(text::leadingNumber(a.lineRequestNum))});
    // A dose on no line of the admission has nothing to be given from.
    if (medicineLine.eof())
        throw MoreThanLeft(db::Decimal());
    const qint64 sequence = medicineLine.at(0, 0).toLongLong();
    // The one rule of what is left, for an issue that names no slip too; a
    // line whose issue the stock card does not hold has nothing to give.
    db::Decimal left;
    if (const std::optional<LineOfIssue> line = lineOfIssue(conn, a.admissionId, medicineLine.text(1), item, sequence)) {
        // What the patient brought is not there to give either.
        left = std::min(line->line.left() - line->line.fromPatient, line->issueLeft);
    }
    if (a.quantity > left)
        throw MoreThanLeft(std::max(left, db::Decimal()));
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

db::LoadedRecord listedLineRecord(const db::Recordset &list, int row)
{
    db::LoadedRecord r;
    if (row < 0 || row >= list.recordCount() || list.fieldCount() <= kListedOrderDate)
        return r;
    r.set(QStringLiteral("ReceivedFromPatient"), list.at(row, kListedReceived));
    r.set(QStringLiteral("OrderDate"), list.at(row, kListedOrderDate));
    return r;
}

db::LoadedRecord listedLine(db::Connection &conn, const QString &admissionId, const db::Decimal &lineRequestNum)
{
    const db::Recordset list =
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"), {admissionId.trimmed()});
    for (int r = 0; r < list.recordCount(); ++r)
        if (text::leadingNumber(db::Recordset::valueToText(list.at(r, kListedRequestNum)).trimmed()) == lineRequestNum)
            return listedLineRecord(list, r);
    return {};
}

std::optional<db::LoadedRecord> updatePatientMedicine(db::Connection &conn, const QString &admissionId,
                                                      const db::Decimal &lineRequestNum, const db::LoadedRecord &shown,
                                                      const db::Decimal &receivedFromPatient,
                                                      const std::optional<QDateTime> &orderDate, const QString &userId)
{
    // What was received from the patient is what a dose decides from: the
    // admission's hold, as the dose's save takes it.
    return db::writeBackIfUnchanged(
        conn, db::Hold::admission(admissionId), shown,
        [&](db::Connection &c) { return listedLine(c, admissionId, lineRequestNum); },
        [&] {
            conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_PatientMedicines"),
                               {lineRequestNum, receivedFromPatient > db::Decimal() ? receivedFromPatient : db::Decimal(),
                                orderDate ? db::Param(*orderDate) : db::Param(db::Null), userId});
        });
}

void updatePatientMedicine(db::Connection &conn, const QString &admissionId, const db::Decimal &lineRequestNum,
                           const db::Decimal &receivedFromPatient, const std::optional<QDateTime> &orderDate,
                           const QString &userId)
{
    if (updatePatientMedicine(conn, admissionId, lineRequestNum, listedLine(conn, admissionId, lineRequestNum),
                              receivedFromPatient, orderDate, userId))
        throw db::DbError(db::changedElsewhereText());
}

bool saveUnusedQuantity(db::Connection &conn, const QString &admissionId, const QString &itemCode,
                        const db::Decimal &sequenceNumber, const QString &refNum, const db::Decimal &quantity,
                        const std::optional<db::Decimal> &shown)
{
    db::Transaction tx(conn, db::Hold::admission(admissionId));
    const qint64 sequence = qint64(std::llround(sequenceNumber.toDouble()));
    // The one rule of what is left, for an issue that names no slip too. A
    // quantity on no medicine line of the admission has nothing to be kept
    // from.
    const std::optional<LineOfIssue> line = lineOfIssue(conn, admissionId, refNum, itemCode.trimmed(), sequence);
    if (!line)
        throw MoreThanLeft(db::Decimal());
    const db::Decimal kept = line->line.kept;
    // Another desktop stored another quantity since the window showed it:
    // nothing is written over it.
    if (shown && *shown != kept)
        return false;
    // What the row keeps now is part of what it may keep.
    const db::Decimal left = std::min(line->line.had() - line->line.given, line->issueLeft + kept);
    if (quantity > left && quantity > kept)
        throw MoreThanLeft(std::max(left, db::Decimal()));
    // The row is the line's issue; an issue made outside the program has no
    // slip, which the window shows as an empty one. It is written only while
    // it keeps the quantity read above.
    const int stored = db::changeWhere(conn, QStringLiteral("Update INVENTORY..tbInvStockCard Set QuantityRec = ?, HomeMeds = ? "
                                                   "Where SequenceNumber = ? and ISNULL(RefNum, '') = ? "
                                                   "and ISNULL(QuantityRec, 0) = ?"),
                                      {quantity, quantity > db::Decimal() ? 1 : 0, sequenceNumber, refNum.trimmed(), kept});
    if (stored == 0) {
        const db::Recordset row = conn.open(QStringLiteral("SELECT 1 FROM INVENTORY..tbInvStockCard "
                                                           "Where SequenceNumber = ? and ISNULL(RefNum, '') = ?"),
                                            {sequenceNumber, refNum.trimmed()});
        if (!row.eof())
            return false;
        throw db::DbError(QStringLiteral("The unused quantity was not stored: the medicine's stock-card row was not "
                                         "found."));
    }
    tx.commit();
    return true;
}

QString linesNotBroughtUpToDateText()
{
    return QStringLiteral("Another desktop is saving for this patient, so this list of medicines may be incomplete. "
                          "Please open it again in a moment.");
}

QString doseGivenElsewhereText()
{
    return QStringLiteral("Another desktop gave a dose of this medicine after you opened it, and less is left than "
                          "this quantity. Nothing was saved: the window now shows the medicine as it is.");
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

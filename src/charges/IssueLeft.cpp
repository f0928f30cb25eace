#include "charges/IssueLeft.h"

#include "native/MedicineProcedures.h"

#include "platform/db/Connection.h"
#include "platform/pharmacy/MedicineLines.h"
#include "shell/report/ReportEngine.h"

#include <algorithm>
#include <cmath>

namespace charges {

namespace {

// The columns of IssuesLeft's reading of the stock card.
enum CardColumn { kSequence, kSlip, kItem, kQuantity, kAmount, kTransType, kPharmacy, kTransDate, kDosage, kKept, kItemName };
// The stock card's column of each IssuesLeft::CardField, in its order.
constexpr int kColumnOf[] = {kTransDate, kSlip, kItem, kItemName, kDosage};

} // namespace

QString issueKey(const QString &slip, const QString &itemCode)
{
    return slip.trimmed().toUpper() + QLatin1Char('|') + itemCode.trimmed().toUpper();
}

namespace {

// A quantity or amount read from the database: mostly whole numbers, which
// need no trip through text.
db::Decimal numberOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15)
            return db::Decimal(qint64(d));
    }
    return db::Recordset::valueToDecimal(v);
}

// Adds a stock-card movement to its issue's balance; answers whether it is
// an issue (a movement to the patient) rather than something coming back.
bool addMovement(IssueBalance &b, const QVariant &quantity, const QVariant &amount, const QVariant &transType)
{
    const db::Decimal q = numberOf(quantity);
    const QString kind = transType.toString().trimmed().toUpper();
    b.net += q;
    b.netAmount += numberOf(amount);
    if (kind == QLatin1String("D")) {
        ++b.revocations;
        b.revoked -= q;
    } else if (q > db::Decimal() && kind != QLatin1String("C")) {
        ++b.issues;
        return true;
    } else if (q < db::Decimal()) {
        b.returned -= q;
    }
    return false;
}

// The condition that a slip column names the slip: an empty slip is an
// issue that names none, stored as NULL or blank.
QString slipMatch(const QString &column, const QString &slip)
{
    return slip.trimmed().isEmpty() ? QStringLiteral("ISNULL(%1, '') = ?").arg(column) : column + QStringLiteral(" = ?");
}

// Adds the open return requests of the admission (of one issue, when slip
// and item are given) to their issues' balances.
void addOpenReturnRequests(db::Connection &conn, const QString &id, const QString *slip, const QString *itemCode,
                           QHash<QString, IssueBalance> &balances)
{
    const bool one = slip && itemCode;
    db::Params params{id};
    if (one)
        params << slip->trimmed();
    if (itemCode)
        params << itemCode->trimmed();
    const db::Recordset asked = conn.open(
        QStringLiteral("SELECT CR.ChargeSlip, CR.ItemID, ISNULL(SUM(CR.QtyReturned), 0), ISNULL(SUM(CR.Amount), 0) "
                       "FROM INVENTORY..TBPHARMACOMMUNICATION CR WHERE CR.IDNum = ? AND ")
            + (one ? slipMatch(QStringLiteral("CR.ChargeSlip"), *slip) + QStringLiteral(" AND ") : QString())
            + (itemCode ? QStringLiteral("CR.ItemID = ? AND ") : QString())
            + openReturnRequestCondition() + QStringLiteral(" GROUP BY CR.ChargeSlip, CR.ItemID"),
        params);
    for (int r = 0; r < asked.recordCount(); ++r) {
        IssueBalance &b = balances[issueKey(asked.at(r, 0).toString(), asked.at(r, 1).toString())];
        b.requested += numberOf(asked.at(r, 2));
        b.requestedAmount += numberOf(asked.at(r, 3));
    }
}

} // namespace

QHash<QString, IssueBalance> issueBalances(db::Connection &conn, const QString &admissionId)
{
    const QString id = admissionId.trimmed();
    QHash<QString, IssueBalance> out;
    const db::Recordset card = conn.open(
        QStringLiteral("SELECT Refnum, ItemID, Quantity, Amount, ISNULL(TransType, '') AS TransType "
                       "FROM INVENTORY..tbInvStockcard WHERE IDNum = ?"),
        {id});
    for (int r = 0; r < card.recordCount(); ++r)
        addMovement(out[issueKey(card.at(r, 0).toString(), card.at(r, 1).toString())], card.at(r, 2), card.at(r, 3),
                    card.at(r, 4));
    addOpenReturnRequests(conn, id, nullptr, nullptr, out);
    return out;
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
    read(conn, admissionId, nullptr, nullptr);
}

IssuesLeft::IssuesLeft(db::Connection &conn, const QString &admissionId, const QString &slip, const QString &itemCode)
{
    read(conn, admissionId, &slip, &itemCode);
}

IssuesLeft IssuesLeft::ofItem(db::Connection &conn, const QString &admissionId, const QString &itemCode)
{
    IssuesLeft issues;
    issues.read(conn, admissionId, nullptr, &itemCode);
    return issues;
}

void IssuesLeft::read(db::Connection &conn, const QString &admissionId, const QString *slip, const QString *itemCode)
{
    const QString id = admissionId.trimmed();
    // One issue (an item on a slip), every issue of an item or every issue
    // of the admission: each table read once, so that the work grows with
    // the issues, not their square.
    const bool one = slip && itemCode;
    db::Params params{id};
    if (one)
        params << slip->trimmed();
    if (itemCode)
        params << itemCode->trimmed();
    m_card = conn.open(
        QStringLiteral("SELECT S.SequenceNumber, S.Refnum, S.ItemID, S.Quantity, S.Amount, ISNULL(S.TransType, '') AS TransType, "
                       "CASE WHEN S.RevenueID = 'PH' THEN 1 ELSE 0 END AS Pharmacy, S.TransDate, ISNULL(S.DosageID, '') AS DosageID, "
                       "ISNULL(S.QuantityRec, 0) AS QuantityRec, I.ItemName "
                       "FROM INVENTORY..tbInvStockcard S LEFT OUTER JOIN INVENTORY..tbInvMaster I ON I.ItemID = S.ItemID "
                       "WHERE S.IDNum = ?")
            + (one ? QStringLiteral(" AND ") + slipMatch(QStringLiteral("S.Refnum"), *slip) : QString())
            + (itemCode ? QStringLiteral(" AND S.ItemID = ?") : QString())
            + QStringLiteral(" ORDER BY S.TransDate, S.SequenceNumber"),
        params);
    const db::Recordset &card = m_card;
    // Each medicine line with the doses given on it (by the line's item and
    // request number, compared as the server compares them): one index
    // look-up a line, so that one issue reads only its own lines' doses.
    const db::Recordset medicineLines = conn.open(
        QStringLiteral("SELECT M.SequenceNumber, M.RequestNum, ISNULL(M.QuantityRec, 0), M.OrderDate, ISNULL(M.RefNum, ''), "
                       "(SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A "
                       "WHERE A.IDNum = M.IDNum AND A.ItemID = M.ItemID AND A.RequestNum = M.RequestNum) "
                       "FROM STATION..tbNursePatientMedicines M WHERE M.IDNum = ?")
            + (one ? QStringLiteral(" AND ") + slipMatch(QStringLiteral("M.RefNum"), *slip) : QString())
            + (itemCode ? QStringLiteral(" AND M.ItemID = ?") : QString()),
        params);

    struct Line {
        QString requestNum;
        QVariant orderDate;
        QString slip;
        db::Decimal given, fromPatient;
    };
    QHash<qint64, Line> lineOf;
    lineOf.reserve(medicineLines.recordCount());
    for (int r = 0; r < medicineLines.recordCount(); ++r) {
        Line &l = lineOf[medicineLines.at(r, 0).toLongLong()];
        l.requestNum = medicineLines.at(r, 1).toString().trimmed();
        l.fromPatient += numberOf(medicineLines.at(r, 2));
        if (!medicineLines.isNullAt(r, 3))
            l.orderDate = medicineLines.at(r, 3);
        l.slip = medicineLines.at(r, 4).toString();
        l.given += numberOf(medicineLines.at(r, 5));
    }

    // The stock card: each issue's line, and per issue its balance. Each
    // issue's key is worked out once, for its balance and for its lines.
    QHash<QString, IssueBalance> balances;
    balances.reserve(card.recordCount());
    QList<QString> keyOfLine;
    keyOfLine.reserve(card.recordCount());
    m_lines.reserve(card.recordCount());
    for (int r = 0; r < card.recordCount(); ++r) {
        const QVariant quantity = card.at(r, kQuantity);
        const QString key = issueKey(card.at(r, kSlip).toString(), card.at(r, kItem).toString());
        IssueBalance &b = balances[key];
        if (addMovement(b, quantity, card.at(r, kAmount), card.at(r, kTransType))) {
            IssuedLine l;
            l.sequence = card.at(r, kSequence).toLongLong();
            l.cardRow = r;
            l.pharmacy = card.at(r, kPharmacy).toInt() == 1;
            l.issued = numberOf(quantity);
            l.kept = numberOf(card.at(r, kKept));
            const auto line = lineOf.constFind(l.sequence);
            if (line != lineOf.cend()) {
                l.hasLine = true;
                l.requestNum = line->requestNum;
                l.orderDate = line->orderDate;
                l.lineSlip = line->slip;
                l.given = line->given;
                l.fromPatient = line->fromPatient;
            }
            m_lines << std::move(l);
            keyOfLine << key;
        }
    }
    addOpenReturnRequests(conn, id, slip, itemCode, balances);

    // What came back of each issue (returned or revoked) and what waits at
    // the pharmacy to come back, taken from its lines in their
    // order, each giving at most what was not given or kept of it.
    QList<qsizetype> inOrder;
    inOrder.reserve(m_lines.size());
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        inOrder << i;
    std::sort(inOrder.begin(), inOrder.end(),
              [this](qsizetype a, qsizetype b) { return m_lines.at(a).sequence < m_lines.at(b).sequence; });
    QHash<QString, db::Decimal> back;
    back.reserve(balances.size());
    for (auto it = balances.cbegin(); it != balances.cend(); ++it)
        back.insert(it.key(), it.value().returned + it.value().revoked + it.value().requested);
    for (const qsizetype i : std::as_const(inOrder)) {
        IssuedLine &l = m_lines[i];
        db::Decimal &rest = back[keyOfLine[i]];
        if (rest <= db::Decimal())
            continue;
        const db::Decimal free = std::max(db::Decimal(), l.issued - l.given - l.kept);
        l.cameBack = std::min(rest, free);
        rest -= l.cameBack;
    }
    m_issues.reserve(balances.size());
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const IssuedLine &l = m_lines[i];
        IssueLeft &issue = m_issues[keyOfLine[i]];
        issue.given += l.given;
        issue.kept += l.kept;
    }
    for (auto it = m_issues.begin(); it != m_issues.end(); ++it)
        it.value().balance = balances.value(it.key());
}

void IssuesLeft::appendCardField(db::Recordset &to, const IssuedLine &line, CardField field) const
{
    const int column = kColumnOf[int(field)];
    // A missing date reads as an invalid date-time.
    if (field == CardField::IssuedAt && m_card.isNullAt(line.cardRow, column))
        to.appendValue(QDateTime());
    else
        to.appendFieldOf(m_card, line.cardRow, column);
}

QString IssuesLeft::cardText(const IssuedLine &line, CardField field) const
{
    return m_card.at(line.cardRow, kColumnOf[int(field)]).toString();
}

bool IssuesLeft::hasItemName(const IssuedLine &line) const
{
    return !m_card.isNullAt(line.cardRow, kItemName) && !m_card.at(line.cardRow, kItemName).toString().isEmpty();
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
    return IssuesLeft(conn, admissionId, slip, itemCode).of(slip, itemCode);
}

std::optional<db::Decimal> leftOfIssue(db::Connection &conn, const QString &admissionId, const QString &slip,
                                       const QString &itemCode)
{
    const std::optional<IssueLeft> l = issueLeft(conn, admissionId, slip, itemCode);
    if (!l)
        return std::nullopt;
    return l->left();
}

db::Recordset medicinesHad(db::Connection &conn, const QString &admissionId)
{
    const IssuesLeft issues(conn, admissionId);
    QList<const IssuedLine *> rows;
    rows.reserve(issues.lines().size());
    for (const IssuedLine &l : issues.lines())
        if (l.pharmacy && l.had() > db::Decimal())
            rows << &l;
    db::Recordset out({QStringLiteral("TransDate"), QStringLiteral("Refnum"), QStringLiteral("ItemID"),
                       QStringLiteral("DrugName"), QStringLiteral("Description"), QStringLiteral("Dosage"),
                       QStringLiteral("Quantity"), QStringLiteral("Given"), QStringLiteral("FromPatient"),
                       QStringLiteral("Unused")});
    out.reserve(int(rows.size()));
    using Field = IssuesLeft::CardField;
    const auto number = [&out](const db::Decimal &d) { out.appendReal(d.toDouble()); };
    for (const IssuedLine *l : std::as_const(rows)) {
        issues.appendCardField(out, *l, Field::IssuedAt);
        issues.appendCardField(out, *l, Field::Slip);
        issues.appendCardField(out, *l, Field::ItemCode);
        // The item's name or, without one, its code.
        issues.appendCardField(out, *l, issues.hasItemName(*l) ? Field::ItemName : Field::ItemCode);
        issues.appendCardField(out, *l, Field::ItemName);
        issues.appendCardField(out, *l, Field::Dosage);
        number(l->had());
        number(l->given);
        number(l->fromPatient);
        number(l->kept);
    }
    return out;
}

db::Recordset patientMedicines(db::Connection &conn, const QString &admissionId)
{
    const IssuesLeft issues(conn, admissionId);
    QList<const IssuedLine *> rows;
    rows.reserve(issues.lines().size());
    // The lines table's lines: an issue the stock card holds without its
    // line is not listed until the line is written.
    for (const IssuedLine &l : issues.lines())
        if (l.pharmacy && l.hasLine)
            rows << &l;
    std::sort(rows.begin(), rows.end(), [](const IssuedLine *a, const IssuedLine *b) { return a->sequence < b->sequence; });
    db::Recordset out({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Dosage"), QStringLiteral("Qty"),
                       QStringLiteral("Administered"), QStringLiteral("Requestnum"), QStringLiteral("QtyFromPx"),
                       QStringLiteral("OrderDate"), QStringLiteral("Unused/GHM"), QStringLiteral("SequenceNumber"),
                       QStringLiteral("RefNum")});
    out.reserve(int(rows.size()));
    using Field = IssuesLeft::CardField;
    const auto number = [&out](const db::Decimal &d) { out.appendReal(d.toDouble()); };
    for (const IssuedLine *l : std::as_const(rows)) {
        issues.appendCardField(out, *l, Field::ItemCode);
        if (issues.hasItemName(*l))
            issues.appendCardField(out, *l, Field::ItemName);
        else
            out.appendValue(QString());
        issues.appendCardField(out, *l, Field::Dosage);
        number(l->had());
        number(l->given);
        out.appendInteger(l->requestNum.toLongLong());
        number(l->fromPatient);
        if (l->orderDate.isNull())
            out.appendNull();
        else
            out.appendValue(l->orderDate);
        number(l->kept);
        out.appendInteger(l->sequence);
        // The slip its line names, as the window's transactions are found
        // by it.
        out.appendValue(l->lineSlip);
    }
    return out;
}

db::Decimal medicineLeftToGive(db::Connection &conn, const QString &admissionId, const QString &itemCode)
{
    // Each issue's figures are its own (by slip and item): the item's
    // issues alone give what is left of it.
    const IssuesLeft issues = IssuesLeft::ofItem(conn, admissionId, itemCode);
    const QString item = itemCode.trimmed().toUpper();
    // What the lines of each issue of the item could still give.
    struct Issue {
        QString slip;
        db::Decimal lines;
    };
    QHash<QString, Issue> ofIssue;
    for (const IssuedLine &l : issues.lines()) {
        // Only what the lines table holds is counted, as the list shows it.
        if (!l.pharmacy || !l.hasLine || issues.cardText(l, IssuesLeft::CardField::ItemCode).trimmed().toUpper() != item)
            continue;
        const QString slip = issues.cardText(l, IssuesLeft::CardField::Slip);
        Issue &issue = ofIssue[issueKey(slip, itemCode)];
        issue.slip = slip;
        issue.lines += std::max(db::Decimal(), l.left() - l.fromPatient);
    }
    db::Decimal out;
    for (auto it = ofIssue.cbegin(); it != ofIssue.cend(); ++it) {
        const std::optional<IssueLeft> issue = issues.of(it->slip, itemCode);
        out += std::max(db::Decimal(), issue ? std::min(it->lines, issue->left()) : it->lines);
    }
    return out;
}

void fillMedicineLines(db::Connection &conn, const QString &admissionId)
{
    pharmacy::fillMedicineLines(conn, admissionId);
}

void registerReportData()
{
    report::registerProgramDataset(QStringLiteral("medicinesHad"), [](db::Connection &conn, const QVariantList &values) {
        return medicinesHad(conn, values.value(0).toString());
    });
}

void registerMedicineRules()
{
    hospitaldb::setMedicineRules({&patientMedicines, &medicineLeftToGive});
}

namespace {

// The templates find their data wherever this library is linked, whichever
// windows the program registered; so do the demo database's procedures that
// list what is left of a stay's medicines.
[[maybe_unused]] const bool kReportDataRegistered = (registerReportData(), true);
[[maybe_unused]] const bool kMedicineRulesRegistered = (registerMedicineRules(), true);

} // namespace

} // namespace charges

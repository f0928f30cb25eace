/*
 * Turns an admission's stock-card rows into the list of posted items, sums that list, and stages a
 * credit memo again so that its slip can be reprinted. ListPosted drops the signs of quantity and
 * amount and lets the kind column tell the direction; ComputePostedTotals reads the displayed kind
 * and amount texts back, so the two must agree on the kind words and the number picture.
 * GetChargeRecords works apart from the list: it fetches the memo's lines from the database,
 * replaces the user's staged lines in one transaction and answers the values of the slip.
 */
#include "returns/PostedItems.h"

#include "charges/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "returns/CreditMemos.h"
#include "returns/PatientInfo.h"
#include "returns/ReturnPosting.h"
#include "shell/Settings.h"

namespace returns {

namespace {

// The size without its sign: postReturns stores a return as a negative quantity and amount, while
// the list and the slip show plain quantities.
db::Decimal absolute(const db::Decimal &d) { return d < db::Decimal() ? -d : d; }
db::Decimal decimalOf(const QVariant &v) { return db::Recordset::valueToDecimal(v); }

} // namespace

// The item location is first resolved to the stock location that the rows carry. The outer joins
// keep a movement whose item or user is not on file, with blank names, and SequenceNumber settles
// the order of movements made at the same moment.
db::Recordset ListPosted(db::Connection &conn, const QString &admissionNumber, bool csr)
{
    const QString location = stockLocation(conn, csr ? QStringLiteral("21") : QStringLiteral("20"));
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT S.TransDate, ISNULL(S.Refnum, '') AS Refnum, ISNULL(S.CreditMemoNum, '') AS CreditMemoNum, "
                       "ISNULL(S.TransType, '') AS TransType, ISNULL(S.UserID, '') AS UserID, "
                       "ISNULL(U.LastName, '') + ', ' + ISNULL(U.FirstName, '') AS UserName, "
                       "ISNULL(M.ItemName, '') AS ItemName, ISNULL(M.Description, '') AS Description, "
                       "ISNULL(S.ItemID, '') AS ItemID, ISNULL(S.Quantity, 0) AS Quantity, ISNULL(S.Amount, 0) AS Amount, "
                       "ISNULL(S.LocationID, '') AS LocationID, ISNULL(S.RevenueID, '') AS RevenueID, "
                       "ISNULL(S.Remarks, '') AS Remarks "
                       "FROM INVENTORY..tbInvStockcard S "
                       "LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemID "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoUsers U ON U.EmployeeID = S.UserID "
                       "WHERE S.IDNum = ? AND S.LocationID = ? "
                       "ORDER BY S.TransDate, S.SequenceNumber"),
        {admissionNumber.trimmed(), location});
    db::Recordset list(QStringList{
        QStringLiteral("Trans. Date"), QStringLiteral("Ref. #"), QStringLiteral("Issued by"),
        csr ? QStringLiteral("Supply Name") : QStringLiteral("Drug Name"),
        csr ? QStringLiteral("Item Code") : QStringLiteral("Drug Code"), QStringLiteral("Transaction"),
        QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("Encoder"), QStringLiteral("Charge Slip"),
        QStringLiteral("Location"), QStringLiteral("Unit Amount"), QStringLiteral("Revenue"), QStringLiteral("Note")});
    for (int r = 0; r < rs.recordCount(); ++r) {
        // rs.dateTime(0) below reads the current row, unlike at(r, ...), so the position has to
        // follow the loop.
        rs.setPosition(r);
        const QString type = rs.at(r, 3).toString().trimmed().toUpper();
        const db::Decimal quantity = decimalOf(rs.at(r, 9));
        const db::Decimal amount = decimalOf(rs.at(r, 10));
        // The return type is tested first because a return has a negative quantity too: type C
        // with -3 is Returned, while type D, or another type with -3, is ADJUSTED. What remains is
        // ISSUED.
        const bool returned = type == QLatin1String("C");
        const bool adjusted = !returned && (type == QLatin1String("D") || quantity < db::Decimal());
        const QString kind = returned ? QStringLiteral("Returned") : adjusted ? QStringLiteral("ADJUSTED")
                                                                              : QStringLiteral("ISSUED");
        const QString slip = rs.at(r, 1).toString().trimmed();
        // A return is known by its credit memo, any other movement by its charge slip. The slip
        // keeps a column of its own, so the issue behind a return can still be found.
        const QString reference = returned ? rs.at(r, 2).toString().trimmed() : slip;
        const db::Decimal size = absolute(amount);
        const db::Decimal pieces = absolute(quantity);
        const QString remarks = rs.at(r, 13).toString().trimmed();
        QString note;
        if (returned)
            note = QStringLiteral("Credit memo ") + reference + QStringLiteral(" of charge slip ") + slip
                   + (remarks.isEmpty() ? QString() : QStringLiteral(": ") + remarks);
        else
            note = QStringLiteral("Charge slip ") + slip + (remarks.isEmpty() ? QString() : QStringLiteral(": ") + remarks);
        QString name = rs.at(r, 5).toString().trimmed();
        // With both names blank the query's ', ' trims down to a lone comma, which would otherwise
        // be shown as the issuer.
        if (name == QLatin1String(","))
            name.clear();
        // The cells follow the headings above and the PostedColumn numbers; moving one means
        // changing all three. An amount of -150.00 over a quantity of -3 shows as 3, 150.00 and a
        // unit amount of 50.00. A quantity of zero leaves the unit amount blank, since it cannot
        // be a divisor.
        list.appendRow({text::usDateTime(rs.dateTime(0)), reference, name,
                        (rs.at(r, 6).toString().trimmed() + QStringLiteral(" ") + rs.at(r, 7).toString().trimmed()).trimmed(),
                        rs.at(r, 8).toString().trimmed(), kind, pieces.toPlainString(),
                        text::numberPicture(size, QStringLiteral("#,##0.00")), rs.at(r, 4).toString().trimmed(), slip,
                        rs.at(r, 11).toString().trimmed(),
                        pieces.isZero() ? QString() : text::numberPicture(size / pieces, QStringLiteral("#,##0.00")),
                        rs.at(r, 12).toString().trimmed(), note});
    }
    return list;
}

// ListPosted shows amounts without a sign, so returns and adjustments add up here as positive sums
// and PostedTotals::total() takes them off: 500.00 issued, 50.00 adjusted and 100.00 returned give
// 350.00. A blank kind counts as returned and so lowers the total.
PostedTotals ComputePostedTotals(const QList<std::pair<QString, QString>> &rows)
{
    PostedTotals t;
    for (const auto &[kindText, amountText] : rows) {
        const QString kind = kindText.trimmed().toUpper();
        const db::Decimal amount = text::groupedNumber(amountText);
        if (kind == QLatin1String("ISSUED"))
            t.issued += amount;
        else if (kind == QLatin1String("ADJUSTED"))
            t.adjusted += amount;
        else
            t.returned += amount;
    }
    return t;
}

QString totalText(const db::Decimal &value)
{
    return text::numberPicture(value, QStringLiteral("###,###,##0.00"));
}

// Reads no database: the caller looks up the class code, and an empty code simply leaves the class
// name off the line.
QString creditMemoLineDescription(const components::DrugItem &item, const QString &classificationCode)
{
    QString d;
    // A generic name of blanks still counts as one.
    if (!item.GenericName.isEmpty())
        d = item.GenericName.trimmed() + QStringLiteral(" ") + item.Description.trimmed() + QStringLiteral(" (")
            + item.DrugName.trimmed() + QStringLiteral(")");
    else
        d = item.DrugName.trimmed() + QStringLiteral(" ") + item.Description.trimmed();
    if (classificationCode == QLatin1String("I"))
        d += QStringLiteral(" (") + item.Classification.Classification + QStringLiteral(")");
    return d;
}

namespace {

// The item component names an item's class; the class's one-letter code is
// kept beside the names.
QString classificationCode(db::Connection &conn, const QString &classification)
{
    // A blank class is answered without a query. Blank and unknown classes both give an empty
    // code, so neither prints a class name.
    if (classification.trimmed().isEmpty())
        return QString();
    const db::Recordset rs = conn.open(QStringLiteral("SELECT ClassificationCode FROM INVENTORY..tbInvClassification "
                                                      "WHERE ClassificationName = ?"),
                                       {classification.trimmed()});
    return rs.eof() ? QString() : rs.text(0).trimmed();
}

} // namespace

// When the procedure answers no lines, nothing is erased or staged, and the dispenser and encoder
// stay blank. The patient is looked up after the commit, so the staged lines remain even when the
// admission is unknown and no value is answered.
std::optional<QVariantList> GetChargeRecords(db::Connection &conn, const QString &admissionNumber,
                                             const QString &creditMemo, bool csr, const QString &userId)
{
    const QString adm = admissionNumber.trimmed();
    const QString number = creditMemo.trimmed();
    QString remarks;
    {
        const db::Recordset rs = conn.open(
            QStringLiteral("SELECT ISNULL(Remarks, '') AS Remarks FROM BILLING..tbBillAdjustInfo WHERE Refnum = ?"),
            {number});
        if (!rs.eof())
            remarks = rs.text(0);
    }
    const db::Recordset lines = conn.callProcedure(QStringLiteral("Inventory.dbo.Pharma_GetCMPrint"), {adm, number});
    QString dispenser, encoder;
    if (!lines.isEmpty()) {
        // The first line speaks for the whole memo: its dispenser and encoder are the ones put on
        // the slip.
        dispenser = lines.at(0, lines.columnIndex(QStringLiteral("DispenserName"))).toString();
        encoder = lines.at(0, lines.columnIndex(QStringLiteral("Encoder"))).toString();
        const QString location = stockLocation(conn, csr ? QStringLiteral("21") : QStringLiteral("20"));
        const int cItem = lines.columnIndex(QStringLiteral("ItemID"));
        const int cQty = lines.columnIndex(QStringLiteral("Quantity"));
        const int cAmount = lines.columnIndex(QStringLiteral("Amount"));
        const int cSlip = lines.columnIndex(QStringLiteral("REFNUM"));
        // The user's earlier staging of this credit memo goes with the new
        // one or not at all.
        db::Transaction tx(conn, db::Hold::ownRecordOnly());
        // Without this erase a second reprint by the same user would add the same lines again.
        EraseCreditMemo(conn, userId, adm, number);
        for (int r = 0; r < lines.recordCount(); ++r) {
            const auto item = charges::drug().SearchDrug(lines.at(r, cItem).toString(), location);
            if (!item)
                continue;
            // The quantity loses its sign here, but the amount is staged as the procedure gives
            // it. The 0 stands where postReturns passes the quantity issued.
            AppendCreditMemoLine(conn, userId, number,
                                 creditMemoLineDescription(*item, classificationCode(conn, item->Classification.Classification)),
                                 absolute(decimalOf(lines.at(r, cQty))),
                                 decimalOf(lines.at(r, cAmount)), lines.at(r, cSlip).toString(), 0,
                                 adm);
        }
        tx.commit();
    }
    const std::optional<PatientInfo> info = LoadInfo(conn, adm);
    if (!info)
        return std::nullopt;
    // The order is that of creditMemoSlipParameters and has to stay in step with it. Here the
    // fifth and sixth values come from the memo's first line and the last is the remark stored
    // with the billing adjustment.
    return QVariantList{info->PatientName,
                        info->AdmissionNumber,
                        info->RoomNumber,
                        info->HospitalNumber,
                        dispenser.trimmed(),
                        encoder.trimmed(),
                        userId.trimmed(),
                        number,
                        gHospitalName,
                        gHospitalAddress,
                        remarks};
}

} // namespace returns

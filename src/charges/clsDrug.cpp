/*
 * Looks up stock items and generics, writes charges with their stock movements, and shows the
 * pick-lists from which items are chosen. clsDrug reads and writes through the connection it was
 * given and keeps the last item found in m_item. moveStock takes a whole save's quantities from
 * stock at once, within whatever transaction its caller holds. The two list classes run a query
 * and pass the rows to pick(), which returns the chosen code. registerItemComponents ties the
 * classes to the names they are created by, and drug() and drugList() fetch the shared instances.
 */
#include "charges/clsDrug.h"

#include "platform/components/Registry.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/ui/ModalDialog.h"
#include "rules/SaveGates.h"
#include "rules/clsCodeSearch.h"
#include "rules/frmCodeSearchList.h"
#include "shell/Components.h"

#include <QApplication>
#include <algorithm>

namespace charges {

// Turns a missing connection into a DbError, so callers handle it like any other database failure
// and the methods below need no null test.
db::Connection &clsDrug::conn() const
{
    db::Connection *c = connection();
    if (!c)
        throw db::DbError(QStringLiteral("The item component has no connection."));
    return *c;
}

// Gives the item with its stock at one location. The outer joins keep an item that has no stock
// row there, with 0 on hand, or no generic, with empty texts. An empty code is answered without a
// query. When nothing is found, m_item still holds the item of the previous search.
std::optional<components::DrugItem> clsDrug::SearchDrug(const QString &itemCode, const QString &locationId)
{
    const QString code = itemCode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    const db::Recordset rs = conn().open(
        QStringLiteral("SELECT M.ItemID, M.ItemName, M.Description, ISNULL(M.Status, 0) AS Status, M.SellingPriceIn, "
                       "M.SellingPriceOut, M.AverageCost, ISNULL(S.OnHand, 0) AS OnHand, ISNULL(M.GenericID, '') AS GenericID, "
                       "ISNULL(G.GenericName, '') AS GenericName, ISNULL(G.ClassificationName, '') AS ClassificationName "
                       "FROM INVENTORY..tbInvMaster M "
                       "LEFT OUTER JOIN INVENTORY..tbInvStock S ON S.ItemID = M.ItemID AND S.LocationID = ? "
                       "LEFT OUTER JOIN INVENTORY..tbInvGeneric G ON G.GenericID = M.GenericID "
                       "WHERE M.ItemID = ?"),
        {locationId.trimmed(), code});
    if (rs.eof())
        return std::nullopt;
    components::DrugItem item;
    item.DrugCode = rs.text(QStringLiteral("ItemID")).trimmed();
    item.DrugName = rs.text(QStringLiteral("ItemName")).trimmed();
    item.Description = rs.text(QStringLiteral("Description")).trimmed();
    // Any nonzero Status reads as true; the pick-list below offers only items whose Status is 0 or
    // null.
    item.Status = rs.integer(QStringLiteral("Status")) != 0;
    item.LocationID = locationId.trimmed();
    item.Invent.StockOnHand = rs.number(QStringLiteral("OnHand"));
    item.Invent.SellingPriceIn = rs.number(QStringLiteral("SellingPriceIn"));
    item.Invent.SellingPriceOut = rs.number(QStringLiteral("SellingPriceOut"));
    item.Invent.averagecost = rs.number(QStringLiteral("AverageCost"));
    item.Generic.GenericCode = rs.text(QStringLiteral("GenericID")).trimmed();
    item.Generic.GenericName = rs.text(QStringLiteral("GenericName")).trimmed();
    item.Generic.ClassificationName = rs.text(QStringLiteral("ClassificationName")).trimmed();
    item.GenericName = item.Generic.GenericName;
    // The query brings only the classification's name, so it serves as both code and text.
    item.Classification.ClassificationCode = item.Generic.ClassificationName;
    item.Classification.Classification = item.Generic.ClassificationName;
    m_item = item;
    return item;
}

// Replaces only the Generic part of m_item, and only when the code is found; the item's other
// fields stay as the last SearchDrug left them.
bool clsDrug::SearchGeneric(const QString &genericCode)
{
    const db::Recordset rs = conn().open(
        QStringLiteral("SELECT GenericID, GenericName, ClassificationName FROM INVENTORY..tbInvGeneric WHERE GenericID = ?"),
        {genericCode.trimmed()});
    if (rs.eof())
        return false;
    m_item.Generic.GenericCode = rs.text(0).trimmed();
    m_item.Generic.GenericName = rs.text(1).trimmed();
    m_item.Generic.ClassificationName = rs.text(2).trimmed();
    return true;
}

// Asks the stored procedure rather than reading tbInvStock, and depends on its result having a
// column named OnHand. No row counts as zero.
db::Decimal clsDrug::OnHand(const QString &locationId, const QString &itemCode)
{
    const db::Recordset rs = conn().callProcedure(QStringLiteral("INVENTORY..Drug_Invent"),
                                                  {locationId.trimmed(), itemCode.trimmed()});
    return rs.eof() ? db::Decimal() : rs.number(QStringLiteral("OnHand"));
}

// Adds up the item's stock card rows for the admission over all locations and dates. Rows with a
// negative quantity lower the sum: 5 issued and a row of -2 give 3.
db::Decimal clsDrug::QuantityIssued(const QString &admissionId, const QString &itemCode)
{
    if (itemCode.trimmed().isEmpty())
        return db::Decimal();
    const db::Recordset rs = conn().open(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockcard "
                                                        "WHERE IDNum = ? AND ItemID = ?"),
                                         {admissionId.trimmed(), itemCode.trimmed()});
    return rs.eof() ? db::Decimal() : rs.number(0);
}

// Writes on the component's own connection; the overload below serves a caller that brings one.
qint64 clsDrug::AppendStockCard(const components::StockCardEntry &e)
{
    return AppendStockCard(conn(), e);
}

// Records one charge in the stock card, the nurse log book and the daily bill, and lowers the
// stock if asked. All of it shares one transaction, so a failure in a later statement leaves no
// commit for the earlier ones. Returns the stock card row's sequence number.
qint64 clsDrug::AppendStockCard(db::Connection &c, const components::StockCardEntry &e)
{
    db::Transaction tx(c, db::Hold::admission(e.AdmissionId));
    QString description = e.Description;
    // A blank description is filled from the item master, and with the item code itself if the
    // master has no such item, so the log book row is not left without a text.
    if (description.trimmed().isEmpty()) {
        const db::Recordset name = c.open(QStringLiteral("SELECT ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                                          {e.ItemId.trimmed()});
        description = name.eof() ? e.ItemId : name.text(0);
    }
    // The values are bound by position, so the column list, the question marks and the values must
    // change together. SequenceNumber is not among the columns; the query after this reads it
    // back.
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, "
                             "HospNum, Amount, UserID, DosageID, RoomID, RevenueID, TransType, PatientType, PackageID, "
                             "CreditMemoNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {e.RefNum.trimmed(), e.LocationId, e.ItemId.trimmed(), e.Quantity, e.TransDate, e.AdmissionId.trimmed(),
               e.HospitalNumber.trimmed(), e.Amount, e.UserId.trimmed(), e.DosageId, e.RoomId, e.Revenue, e.TransType,
               e.PatientType, e.PackageId, e.CreditMemoNum});
    // Several rows can share admission, item and slip, so the highest number is taken as the one
    // just added. This has to run before the commit, while the admission is still held, or another
    // save's row could be picked up.
    const db::Recordset seq = c.open(QStringLiteral("SELECT MAX(SequenceNumber) FROM INVENTORY..tbInvStockcard "
                                                    "WHERE IDNum = ? AND ItemID = ? AND Refnum = ?"),
                                     {e.AdmissionId.trimmed(), e.ItemId.trimmed(), e.RefNum.trimmed()});
    // The charge as the ward's lists and billing see it.
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, "
                             "RevenueID, RecordStatus, UserID, Description, PatientType, ChargeType, RoomID, StationID, "
                             "DoctorID, ReferenceNum, ARCode, DoctorName, PackageID, LocationID, DosageID, EntryMode) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 'X', ?, ?, ?, ?, ?, ?, '', ?, ?, '', ?, ?, ?, '')"),
              {e.HospitalNumber.trimmed(), e.AdmissionId.trimmed(), e.ItemId.trimmed(), e.Amount, e.Quantity, e.TransDate,
               e.Revenue, e.UserId.trimmed(), description, e.PatientType,
               (e.TransType == QLatin1String("D") || e.TransType == QLatin1String("C")) ? QStringLiteral("C") : QStringLiteral("D"), e.RoomId, e.StationId,
               e.RefNum.trimmed(), e.ARCode, e.PackageId, e.LocationId, e.DosageId});
    c.execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, "
                             "TransDate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {e.RefNum.trimmed(), e.AdmissionId.trimmed(), e.Revenue, e.ItemId.trimmed(), e.Quantity, e.Amount,
               e.TransDate, e.UserId.trimmed()});
    // Subtracts without testing what is on hand, so the stock may go below zero. A negative
    // quantity puts stock back: 10 on hand less -2 gives 12. If the item has no stock row at that
    // location, nothing changes and no error is raised.
    if (e.MovesStock)
        c.execute(QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = ISNULL(OnHand, 0) - ? "
                                 "WHERE LocationID = ? AND ItemID = ?"),
                  {e.Quantity, e.LocationId, e.ItemId.trimmed()});
    tx.commit();
    return seq.eof() ? 0 : qint64(seq.integer(0));
}

// Opens no transaction of its own. When a later row is refused, the earlier ones have already been
// updated, so the caller must run this inside a transaction and let the exception leave it
// uncommitted.
void moveStock(db::Connection &conn, std::vector<StockMove> moves, bool checkStock)
{
    // One row per item and location, in the order of (location, item) as
    // the database compares them, whatever the order of the lines.
    const auto key = [](const StockMove &m) {
        return std::pair(m.location.trimmed().toUpper(), m.item.trimmed().toUpper());
    };
    // A fixed order makes two saves that share items lock their rows in the same sequence, so they
    // do not deadlock on each other. The sort must be stable: the first line of each group stays
    // in front, and its row number is the one a refusal reports.
    std::stable_sort(moves.begin(), moves.end(), [&](const StockMove &a, const StockMove &b) { return key(a) < key(b); });
    std::vector<StockMove> rows;
    // Equal keys are neighbours after the sort, so comparing with the last row is enough. Lines of
    // 2 and 3 of one item become a single move of 5, which is refused with 4 on hand although each
    // line alone would fit.
    for (const StockMove &m : moves) {
        if (!rows.empty() && key(rows.back()) == key(m))
            rows.back().quantity += m.quantity;
        else
            rows.push_back(m);
    }
    for (const StockMove &m : rows) {
        // Moves that return stock or cancel out to zero skip the test, since they cannot run
        // short. With checkStock off, every row goes this way and may drive the stock below zero.
        if (!checkStock || m.quantity <= db::Decimal()) {
            conn.execute(QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = ISNULL(OnHand, 0) - ? "
                                        "WHERE LocationID = ? AND ItemID = ?"),
                         {m.quantity, m.location, m.item.trimmed()});
            continue;
        }
        // The quantity is taken only where enough is on hand: another
        // patient's save (which holds another admission) may have taken it
        // since this save read the stock.
        const int taken = db::changeWhere(conn, QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = ISNULL(OnHand, 0) - ? "
                                                               "WHERE LocationID = ? AND ItemID = ? AND ISNULL(OnHand, 0) >= ?"),
                                          {m.quantity, m.location, m.item.trimmed(), m.quantity});
        // No row changed means too little on hand, or no stock row at all when the quantity is
        // above zero. The stock is read again for the message, and a negative row number is
        // reported as 0.
        if (taken == 0)
            throw rules::SaveRefused(rules::notEnoughStockRefusal(rules::stockOnHand(conn, m.location, m.item)),
                                     std::max(m.row, 0));
    }
}

namespace {

// Returns the first column of the chosen row, so each list query must select its code first. The
// answer is empty when there are no rows, in which case no window opens, and when the user cancels
// or picks nothing.
QString pick(const QString &caption, const db::Recordset &rows)
{
    if (rows.isEmpty())
        return QString();
    frmCodeSearchList list(caption, rows, QApplication::activeWindow());
    if (ui::execModal(list) != QDialog::Accepted || list.pickedRecord() < 0)
        return QString();
    return rows.at(list.pickedRecord(), 0).toString().trimmed();
}

// Same guard as clsDrug::conn, shared by both list classes.
db::Connection &listConnection(const components::OutsideComponent &c)
{
    if (!c.connection())
        throw db::DbError(QStringLiteral("The pick-list has no connection."));
    return *c.connection();
}

} // namespace

// Lists items whose code or name starts with the search text, or all of them with showAll, and
// returns the picked code.
QString clsListDrugs::ShowList(const QString &searchText, bool showAll, const QString &locationId,
                               const pricing::ItemRule &stay)
{
    db::Connection &conn = listConnection(*this);
    const QString pattern = showAll ? QStringLiteral("%") : clsCodeSearch::likePrefix(searchText.trimmed());
    // A list asked for no location (the pharmacy's request entry) lists every
    // item with the stock the hospital holds of it, rather than none. Each
    // item's prices come with it in the list's one query, those the stay's
    // rule reads besides the item's own (its room class's, its company's)
    // among them.
    db::Params params = stay.listParams();
    // The order follows the question marks in the SQL text: the price columns' parameters come
    // first because listColumns() stands in the SELECT, then the location twice for the stock
    // subquery, the pattern for code and name, and the location once more. Moving a part of the
    // query means moving its values too.
    params << locationId.trimmed() << locationId.trimmed() << pattern << pattern << locationId.trimmed();
    // Stock is summed per item in the subquery, so an item held in several places appears once.
    // With a location given, the last condition drops items that have no stock row there, but
    // keeps those whose row says 0.
    const db::Recordset rows = conn.open(
        QStringLiteral("SELECT M.ItemID AS Code, M.ItemName AS Name, ISNULL(S.OnHand, 0) AS OnHand, "
                       "M.SellingPriceIn, M.SellingPriceOut, M.AverageCost, ")
            + pricing::ItemRule::listColumns()
            + QStringLiteral(" FROM INVENTORY..tbInvMaster M "
                             "LEFT OUTER JOIN (SELECT ItemID, SUM(OnHand) AS OnHand FROM INVENTORY..tbInvStock "
                             "WHERE ? = '' OR LocationID = ? GROUP BY ItemID) S ON S.ItemID = M.ItemID "
                             "WHERE ISNULL(M.Status, 0) = 0 AND (M.ItemID LIKE ? ESCAPE '\\' OR M.ItemName LIKE ? ESCAPE '\\') "
                             "AND (? = '' OR S.ItemID IS NOT NULL) "
                             "ORDER BY M.ItemName, M.ItemID"),
        params);
    // The Price column is the stay's price of the item on the window, by the
    // rule its line is priced by (empty where the line takes none).
    db::Recordset shown(QStringList{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("OnHand"),
                                    QStringLiteral("Price")});
    shown.reserve(rows.recordCount());
    // The first three columns are copied by index, so Code, Name and OnHand must stay at the front
    // of the query. Cost and selling prices are left out of the window's rows and only feed the
    // price.
    for (int r = 0; r < rows.recordCount(); ++r) {
        for (int c = 0; c < 3; ++c)
            shown.appendFieldOf(rows, r, c);
        const std::optional<db::Decimal> price = stay.price(pricing::ItemRule::listedPrices(rows, r));
        // A row without a price still gets a null in the fourth column; leaving it out would shift
        // the values that follow.
        if (price)
            shown.appendValue(price->toDouble());
        else
            shown.appendNull();
    }
    return pick(QStringLiteral("List of Medicines and Supplies"), shown);
}

// The location and the stay's rule are accepted only to fit the common signature, as generics have
// neither stock nor price here. The search covers both code and name.
QString clsListGeneric::ShowList(const QString &searchText, bool showAll, const QString &, const pricing::ItemRule &)
{
    const QString pattern = showAll ? QStringLiteral("%") : clsCodeSearch::likePrefix(searchText.trimmed());
    const db::Recordset rows = listConnection(*this).open(
        QStringLiteral("SELECT GenericID AS Code, GenericName AS Generic, ClassificationName AS Classification "
                       "FROM INVENTORY..tbInvGeneric WHERE GenericID LIKE ? ESCAPE '\\' OR GenericName LIKE ? ESCAPE '\\' "
                       "ORDER BY GenericName"),
        {pattern, pattern});
    return pick(QStringLiteral("List of Generics"), rows);
}

// The cast gives null both when gDrug is empty and when it holds some other class, so one test
// covers both. Callers get a reference to the shared object and must not delete it.
components::Drug &drug()
{
    auto *d = dynamic_cast<components::Drug *>(gDrug.get());
    if (!d)
        throw db::DbError(QStringLiteral("The item component (prjHolvex.clsDrug) is not available."));
    return *d;
}

// Works like drug(), for the shared item list.
components::DrugList &drugList()
{
    auto *d = dynamic_cast<components::DrugList *>(gDrugList.get());
    if (!d)
        throw db::DbError(QStringLiteral("The item list (prjZarnel.clsListDrugs) is not available."));
    return *d;
}

// Whatever is registered under the first two names has to implement components::Drug and
// components::DrugList if it is to end up in gDrug and gDrugList, or the casts above will throw.
void registerItemComponents()
{
    auto &reg = components::Registry::instance();
    reg.registerClass<clsDrug>(QString::fromLatin1(components::Drug::progId));
    reg.registerClass<clsListDrugs>(QStringLiteral("prjZarnel.clsListDrugs"));
    reg.registerClass<clsListGeneric>(QStringLiteral("prjMoskin.clsListGeneric"));
}

} // namespace charges

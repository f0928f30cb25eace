/*
 * Works out prices for an admission along two paths. For services, patientRule() settles a rate
 * class and an international flag, and the resulting Rule turns them into a price. For items,
 * itemRule() settles the visit flag, room class and company list; pricesOf() for one item, or
 * listedPrices() for a row of a list, gathers the candidate prices, and ItemRule::price() alone
 * picks among them. A missing price travels as an empty optional, kept apart from 0 until a method
 * merges the two.
 */
#include "platform/pricing/PatientPricing.h"

#include "platform/db/Connection.h"
#include "platform/stays/StayNumber.h"

namespace pricing {

namespace {

std::optional<db::Decimal> aboveZero(const std::optional<db::Decimal> &d)
{
    if (!d || *d <= db::Decimal())
        return std::nullopt;
    return d;
}

// The letter becomes part of a column name in classRate(), so an empty, lower-case or longer class
// stops here. H must stay in the range because Rule::of() assigns it.
bool isClassLetter(const QString &c)
{
    return c.size() == 1 && c[0] >= u'A' && c[0] <= u'H';
}

} // namespace

QString roomClass(db::Connection &conn, const QString &roomId)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), {roomId.trimmed()});
    return rs.eof() ? QString() : rs.text(QStringLiteral("RoomClassID"));
}

// The procedure's isSpecial decides: 1 or 9 gives F, 0 gives A for type O and the room's class for
// other types, and null or another value gives the room's class. No row gives A without looking at
// the room.
QString rateClass(db::Connection &conn, const QString &admissionId, const QString &patientType, const QString &roomId)
{
    const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_PatientType"),
                                                {admissionId.trimmed(), patientType.trimmed()});
    if (rs.eof())
        return QStringLiteral("A");
    const QVariant isSpecial = rs.value(QStringLiteral("isSpecial"));
    if (!isSpecial.isValid() || isSpecial.isNull())
        return roomClass(conn, roomId);
    const QString asText = db::Recordset::valueToText(isSpecial);
    const std::optional<db::Decimal> asNumber = db::Decimal::parse(asText);
    if (asNumber && *asNumber == db::Decimal(0))
        // Only the procedure's argument was trimmed: "O " is not "O".
        return patientType == QLatin1String("O") ? QStringLiteral("A") : roomClass(conn, roomId);
    if ((asNumber && *asNumber == db::Decimal(1)) || asText == QLatin1String("9"))
        return QStringLiteral("F");
    return roomClass(conn, roomId);
}

bool isHmoMember(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {admissionId.trimmed()});
    return !rs.eof() && rs.text(QStringLiteral("Class")) == QLatin1String("P");
}

bool isInternational(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..CheckIfInternational"), {admissionId});
    return !rs.eof() && rs.text(QStringLiteral("isInternational")) == QLatin1String("Y");
}

// Membership wins over the class passed in: F becomes H. The international flag is kept beside it,
// so price() still applies it to the HMO rate.
Rule Rule::of(const QString &rateClass, bool hmoMember, bool international)
{
    Rule r;
    // An HMO member is priced at the HMO's rates, a special patient too.
    r.rateClass = hmoMember ? QStringLiteral("H") : rateClass;
    r.international = international;
    return r;
}

db::Decimal Rule::price(const db::Decimal &classPrice) const
{
    // A class price of 200 becomes 220. The factor is parsed from text because a double cannot
    // hold 1.1 exactly.
    return international ? classPrice * *db::Decimal::parse(QStringLiteral("1.1")) : classPrice;
}

// Asks rateText for one column, such as RateF for class F. Blank text and a rate of 0 or less both
// end as no price.
std::optional<db::Decimal> Rule::classRate(const std::function<QString(const QString &column)> &rateText) const
{
    if (!isClassLetter(rateClass))
        return std::nullopt;
    const QString text = rateText(QStringLiteral("Rate") + rateClass);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return aboveZero(db::Recordset::valueToDecimal(text));
}

std::optional<db::Decimal> Rule::servicePrice(const std::function<QString(const QString &column)> &rateText,
                                              const std::optional<db::Decimal> &icuRate) const
{
    // A given icuRate replaces the class rate entirely: an icuRate of 0 yields no price, not the
    // class rate.
    const std::optional<db::Decimal> base = icuRate ? aboveZero(icuRate) : classRate(rateText);
    if (!base)
        return std::nullopt;
    return price(*base);
}

// A flag that is off also saves its procedure call, through the &&. rateClass() runs regardless,
// even where H then replaces its result.
Rule patientRule(db::Connection &conn, const QString &admissionId, const QString &patientType, const QString &roomId,
                 bool hmoRate, bool internationalRate)
{
    return Rule::of(rateClass(conn, admissionId, patientType, roomId),
                    hmoRate && isHmoMember(conn, admissionId), internationalRate && isInternational(conn, admissionId));
}

namespace {

// An item's price for a room class, as a column of a query over the item
// master aliased M; its parameter is the class. The line's look-up and the
// pick-list read it by this one text. Null where the class has no row for
// the item; a row without a price is a price of 0.
QString roomClassPriceColumn()
{
    return QStringLiteral("(SELECT TOP 1 ISNULL(P.SellingPrice, 0) FROM INVENTORY..tbInvRoomClassPrice P "
                          "WHERE P.ItemID = M.ItemID AND P.RoomClassID = ?)");
}

// Keeps null apart from 0: null lets price() go on to its next choice, while 0 is taken as the
// price.
std::optional<db::Decimal> numberOrNone(const db::Recordset &rows, int row, int column)
{
    if (column < 0 || rows.isNullAt(row, column))
        return std::nullopt;
    return db::Recordset::valueToDecimal(rows.at(row, column));
}

} // namespace

// With in 50, room class 60 and company 45, a stay on a company list gets 45; without a company
// price 60, without either 50. A visit skips the class and falls back to out.
std::optional<db::Decimal> ItemRule::price(const ItemPrices &prices) const
{
    switch (window) {
    case WindowPrice::AverageCost:
        return prices.averageCost;
    case WindowPrice::OutPatient:
        return prices.out;
    case WindowPrice::Unpriced:
        return std::nullopt;
    case WindowPrice::Stay:
        break;
    }
    // Tests presence, not amount: a company price of 0 is returned and the later choices are not
    // tried.
    if (!companyList.isEmpty() && prices.company)
        return *prices.company;
    // The room's class prices an admission's items only.
    if (!visit && !roomClass.isEmpty() && prices.roomClass)
        return *prices.roomClass;
    return visit ? prices.out : prices.in;
}

// Merges no price into 0, so an Unpriced window gives 0 here.
db::Decimal ItemRule::sellingPrice(const ItemPrices &prices) const
{
    return price(prices).value_or(db::Decimal());
}

std::optional<db::Decimal> ItemRule::itemPrice(const ItemPrices &prices) const
{
    const std::optional<db::Decimal> p = price(prices);
    // Under Stay, 0 or less becomes no price; an average cost of 0 under AverageCost passes
    // through as 0.
    return window == WindowPrice::Stay ? aboveZero(p) : p;
}

std::optional<db::Decimal> ItemRule::companyPrice(db::Connection &conn, const QString &itemCode) const
{
    if (companyList.isEmpty())
        return std::nullopt;
    const db::Recordset rs = conn.callProcedure(QStringLiteral("Inventory..sp_Get_CompanyPrice"),
                                                {itemCode.trimmed(), companyList});
    if (rs.eof())
        return std::nullopt;
    return rs.number(QStringLiteral("CompanyPrice"));
}

ItemPrices ItemRule::pricesOf(db::Connection &conn, const QString &itemCode, const db::Decimal &inPatientPrice,
                              const db::Decimal &outPatientPrice, const db::Decimal &averageCost) const
{
    // Every price the rule's steps may take is read here, whichever of them
    // price() takes first: the order is price()'s alone.
    ItemPrices p;
    p.in = inPatientPrice;
    p.out = outPatientPrice;
    p.averageCost = averageCost;
    p.company = companyPrice(conn, itemCode);
    if (!visit && !roomClass.isEmpty()) {
        // The class is bound first because its ? stands in the select list, ahead of the item's in
        // the WHERE.
        const db::Recordset rs = conn.open(QStringLiteral("SELECT ") + roomClassPriceColumn()
                                               + QStringLiteral(" FROM INVENTORY..tbInvMaster M WHERE M.ItemID = ?"),
                                           {roomClass, itemCode.trimmed()});
        // A known item returns a row even when its class has no price; the column is then null and
        // roomClass stays unset.
        if (!rs.eof() && !rs.isNull(0))
            p.roomClass = rs.number(0);
    }
    return p;
}

QString ItemRule::listColumns()
{
    return roomClassPriceColumn()
           // As the line reads it (sp_Get_CompanyPrice): a row without a
           // price is a price of 0.
           + QStringLiteral(" AS RoomClassPrice, (SELECT ISNULL(C.CompanyPrice, 0) FROM INVENTORY..tbInvCompanyPrice C "
                            "WHERE C.ItemID = M.ItemID AND C.LocationID = ?) AS CompanyPrice");
}

// Must follow the order of the placeholders in listColumns(): swapped, a list such as 20 would be
// compared with RoomClassID.
db::Params ItemRule::listParams() const
{
    // A class or list the rule does not read matches no row.
    return {visit ? QString() : roomClass, companyList};
}

// The query must supply SellingPriceIn, SellingPriceOut and AverageCost, whose positions are used
// unchecked. RoomClassPrice and CompanyPrice may be absent or null and then count as no price.
ItemPrices ItemRule::listedPrices(const db::Recordset &rows, int row)
{
    ItemPrices p;
    p.in = db::Recordset::valueToDecimal(rows.at(row, rows.columnIndex(QStringLiteral("SellingPriceIn"))));
    p.out = db::Recordset::valueToDecimal(rows.at(row, rows.columnIndex(QStringLiteral("SellingPriceOut"))));
    p.averageCost = db::Recordset::valueToDecimal(rows.at(row, rows.columnIndex(QStringLiteral("AverageCost"))));
    p.roomClass = numberOrNone(rows, row, rows.columnIndex(QStringLiteral("RoomClassPrice")));
    p.company = numberOrNone(rows, row, rows.columnIndex(QStringLiteral("CompanyPrice")));
    return p;
}

// True when the account number differs from the hospital number. Nulls read as empty, so two nulls
// give false, as does an admission without a row.
bool hasCompanyAccount(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT ISNULL(HospNum, '') AS HospNum, ISNULL(AccountNum, '') AS AccountNum "
                       "FROM Patient_data..tbpatient WHERE Idnum = ?"),
        {admissionId});
    if (rs.eof())
        return false;
    return rs.text(QStringLiteral("HospNum")) != rs.text(QStringLiteral("AccountNum"));
}

// An unknown revenue, or a section other than these two, gets an empty list, which makes
// companyPrice() and price() skip company prices.
QString companyPriceList(db::Connection &conn, const QString &revenue)
{
    const db::Recordset rs = conn.open(QStringLiteral("SELECT ISNULL(StockCardRevenueID, '') FROM BUILD_FILE..tbCoRevenueCode "
                                                      "WHERE RevenueID = ?"),
                                       {revenue.trimmed()});
    const QString section = rs.eof() ? QString() : rs.text(0).trimmed();
    if (section == QLatin1String("PH"))
        return QStringLiteral("20");
    if (section == QLatin1String("CS"))
        return QStringLiteral("21");
    return QString();
}

ItemRule itemRule(db::Connection &conn, const QString &admissionId, const QString &revenue, bool roomClassRate,
                  bool companyPrice)
{
    ItemRule r;
    r.visit = stays::isVisitNumber(admissionId);
    // The visit flag is already set. Class and list stay empty, so under the Stay window price()
    // has only in or out to choose from.
    if (admissionId.trimmed().isEmpty())
        return r;
    if (roomClassRate && !r.visit) {
        // The class of the room the admission is in now.
        const db::Recordset rs = conn.open(QStringLiteral("SELECT R.RoomClassID FROM PATIENT_DATA..tbPatient A "
                                                          "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = A.RoomID "
                                                          "WHERE A.IDNum = ?"),
                                           {admissionId.trimmed()});
        r.roomClass = rs.eof() ? QString() : rs.text(0).trimmed();
    }
    if (companyPrice && hasCompanyAccount(conn, admissionId))
        r.companyList = companyPriceList(conn, revenue);
    return r;
}

} // namespace pricing

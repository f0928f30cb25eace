#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/Param.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
class Recordset;
}

// How the hospital prices an item for one patient: the one rule behind
// every route that prices a line (rules::PatientPricing reads it on the
// program's connection) and behind the demo database's seeded bill (the
// builder reads it on the file it builds), so that a priced line cannot
// disagree with the windows whoever wrote it.
namespace pricing {

// The patient's price class, "A" to "H": "A" for an admission the ward does
// not classify; "F" for a special patient (isSpecial 1 or 9); for isSpecial
// 0, "A" when the patient type is exactly "O" and the room's class
// otherwise; the room's class for any other value. May be "" when the room
// has no class. Database errors reach the caller.
QString rateClass(db::Connection &conn, const QString &admissionId, const QString &patientType, const QString &roomId);
// The room's price class; "" when the room is not classified.
QString roomClass(db::Connection &conn, const QString &roomId);
// Whether the admission is a member of a health maintenance organisation.
bool isHmoMember(db::Connection &conn, const QString &admissionId);
// Whether the admission is an international patient (its flag exactly "Y").
bool isInternational(db::Connection &conn, const QString &admissionId);

struct Rule {
    // rateClass(), or "H" in its place for an HMO member while the HMO
    // rates are on.
    QString rateClass;
    // The international rate is on and the patient is international.
    bool international = false;

    // The rule of an admission from its class and the two answers, each
    // already subject to its switch.
    static Rule of(const QString &rateClass, bool hmoMember, bool international);
    // A service's or exam's price as the patient pays it: a tenth more for
    // an international patient, applied last.
    db::Decimal price(const db::Decimal &classPrice) const;
    // The catalogue's rate of the class, read by rateText from its column
    // ("RateA" to "RateH"); no value when the class is not one of them or
    // the rate is empty or not above 0.
    std::optional<db::Decimal> classRate(const std::function<QString(const QString &column)> &rateText) const;
    // A service or exam: the rate of the class, or the intensive-care rate
    // where the route charges by it, then the international tenth. No value
    // when there is no rate.
    std::optional<db::Decimal> servicePrice(const std::function<QString(const QString &column)> &rateText,
                                            const std::optional<db::Decimal> &icuRate = std::nullopt) const;
};

// The rule of an admission read on conn, under the HMO and international
// switches given. Database errors reach the caller.
Rule patientRule(db::Connection &conn, const QString &admissionId, const QString &patientType, const QString &roomId,
                 bool hmoRate, bool internationalRate);

// The prices one medicine, supply or package may sell at to a stay, as the
// inventory keeps them.
struct ItemPrices {
    db::Decimal in;   // the in-patient price (SellingPriceIn)
    db::Decimal out;  // the out-patient price (SellingPriceOut)
    db::Decimal averageCost;  // its average cost (AverageCost)
    // Its price for the class of the stay's room; none where it has none
    // or the stay's rule does not price by the room.
    std::optional<db::Decimal> roomClass;
    // The company's price; none where it has none or the stay does not buy
    // at its company's prices.
    std::optional<db::Decimal> company;
};

// A window's own rule for the items of a department, which comes before
// the stay's: where it applies, the line takes its price whatever the
// stay's rule would give.
enum class WindowPrice {
    // None: the stay's rule prices the item.
    Stay,
    // The item's average cost: Post Charges under the list-cost rule
    // (isListCost), for an admission of type 9.
    AverageCost,
    // The out-patient price, whatever the stay: the pharmacy's lines ("PH")
    // of the cash and clinical assessments at the HIPTO site.
    OutPatient,
    // No price: Post Charges under the list-cost rule, for an admission
    // whose type cannot be read; the line is left unpriced.
    Unpriced,
};

// How one stay pays for a medicine, supply or package sold from one stock
// (the pharmacy's or the supply room's) on one window: the one rule behind
// every route that prices one (the request entries, the transcription, Post
// Charges, the assessments, the receivable update) and behind the item
// pick-list's price column, with the hospital's switches as they stand and
// the window's own rule, so that the price the list shows is the price the
// line takes on every window.
struct ItemRule {
    // A visit (stays::isVisitNumber): the out-patient price.
    bool visit = false;
    // The class of an admission's room, while the hospital prices items by
    // room class (InventoryRoomClassRate): the item's price for that class
    // takes the place of its in-patient price. Empty otherwise.
    QString roomClass;
    // The company price list the stay buys from ("20" the pharmacy's, "21"
    // the supply room's), while the hospital sells at company prices
    // (isCompanyPrice) and the stay is charged to a company's account: the
    // company's price, where the list has the item, comes before the room
    // class's. Empty otherwise.
    QString companyList;
    // The window's own rule, which comes before all of them.
    WindowPrice window = WindowPrice::Stay;

    // The price, by the rule's steps in their one order: the window's own
    // rule, else the company's price, else the room class's, else the in-
    // or out-patient price, whatever it is. No value only where the
    // window leaves the line unpriced.
    std::optional<db::Decimal> price(const ItemPrices &prices) const;
    // The same as a number, where a line takes whatever the rule gives (the
    // request entries and the transcription, which have no window rule).
    db::Decimal sellingPrice(const ItemPrices &prices) const;
    // The price a line takes where it is refused without one: no value when
    // the stay's price is not above 0 (a window's own price is taken as it
    // is) or the window leaves the line unpriced.
    std::optional<db::Decimal> itemPrice(const ItemPrices &prices) const;
    // The item's prices with what of them the rule reads besides the item's
    // own, read on conn (nothing is read where the rule reads nothing).
    ItemPrices pricesOf(db::Connection &conn, const QString &itemCode, const db::Decimal &inPatientPrice,
                        const db::Decimal &outPatientPrice, const db::Decimal &averageCost = db::Decimal()) const;
    // The company's price of the item, read where the rule buys at one.
    std::optional<db::Decimal> companyPrice(db::Connection &conn, const QString &itemCode) const;

    // A pick-list reads every item's prices in its one query over the item
    // master (aliased M): these columns, "RoomClassPrice" and
    // "CompanyPrice" (Null where the item has none or the rule reads none),
    // whose parameters are listParams(), in their order.
    static QString listColumns();
    db::Params listParams() const;
    // The prices of a row of such a query, which also has the master's
    // SellingPriceIn, SellingPriceOut and AverageCost.
    static ItemPrices listedPrices(const db::Recordset &rows, int row);
};

// The rule of the stay whose number is given for the items of a revenue
// department (its stock card's section: "PH" the pharmacy, "CS" the supply
// room), under the two switches given. Database errors reach the caller.
ItemRule itemRule(db::Connection &conn, const QString &admissionId, const QString &revenue, bool roomClassRate,
                  bool companyPrice);
// Whether the admission is charged to a company's account: its account is
// not the patient's own hospital number.
bool hasCompanyAccount(db::Connection &conn, const QString &admissionId);
// The company price list of a revenue department's items: "20" for one
// whose stock card is the pharmacy's, "21" for the supply room's, "" for
// any other.
QString companyPriceList(db::Connection &conn, const QString &revenue);

} // namespace pricing

#pragma once

#include "platform/db/Decimal.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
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
    // Its price for the class of the stay's room; none where it has none
    // or the stay's rule does not price by the room.
    std::optional<db::Decimal> roomClass;
    // The company's price; none where it has none or the stay does not buy
    // at its company's prices.
    std::optional<db::Decimal> company;
};

// How one stay pays for a medicine, supply or package sold from one stock
// (the pharmacy's or the supply room's): the one rule behind every route
// that prices one (the request entries, the transcription, Post Charges,
// the assessments, the receivable update) and behind the item pick-list's
// price column, with the hospital's switches as they stand, so that the
// price the list shows is the price the line takes on every window.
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
    // company's price, where the list has the item, comes before any other.
    // Empty otherwise.
    QString companyList;

    // The price: the company's, else the room class's, else the in- or
    // out-patient price, whatever it is.
    db::Decimal sellingPrice(const ItemPrices &prices) const;
    // The same where a line is refused without a price: no value when the
    // price is not above 0.
    std::optional<db::Decimal> itemPrice(const ItemPrices &prices) const;
    // The item's prices with what of them the rule needs besides its own
    // two, read on conn (nothing is read where the rule needs nothing).
    ItemPrices pricesOf(db::Connection &conn, const QString &itemCode, const db::Decimal &inPatientPrice,
                        const db::Decimal &outPatientPrice) const;
    // The company's price of the item, read where the rule buys at one.
    std::optional<db::Decimal> companyPrice(db::Connection &conn, const QString &itemCode) const;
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

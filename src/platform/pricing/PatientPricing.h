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
    // A visit (stays::isVisitNumber): medicines and supplies at their
    // out-patient price.
    bool visit = false;

    // The rule of an admission from its class and the two answers, each
    // already subject to its switch.
    static Rule of(const QString &admissionId, const QString &rateClass, bool hmoMember, bool international);
    // The rule of a stay for its medicines, supplies and packages alone,
    // which only its number decides (a visit or not); it has no class, so
    // that no service or exam is priced by it.
    static Rule forItems(const QString &admissionId);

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
    // A medicine, supply or package: the out-patient price for a visit, else
    // the in-patient price, whatever it is.
    db::Decimal sellingPrice(const db::Decimal &inPatientPrice, const db::Decimal &outPatientPrice) const;
    // The same where a line is refused without a price: no value when the
    // price is not above 0.
    std::optional<db::Decimal> itemPrice(const db::Decimal &inPatientPrice, const db::Decimal &outPatientPrice) const;
};

// The rule of an admission read on conn, under the HMO and international
// switches given. Database errors reach the caller.
Rule patientRule(db::Connection &conn, const QString &admissionId, const QString &patientType, const QString &roomId,
                 bool hmoRate, bool internationalRate);

} // namespace pricing

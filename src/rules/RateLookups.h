#pragma once

#include "platform/db/Decimal.h"
#include "platform/pricing/PatientPricing.h"
#include "rules/clsCodeSearch.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The look-ups with which the pick-lists, the request grid and the entry
// grids price a line and classify it. None shows a message of its own and,
// but for IsPharmacyRevenue, none catches a database error.

// The patient's price class, "A" to "H": "A" for an admission the ward does
// not classify; "F" for a special patient (isSpecial 1 or 9); for isSpecial
// 0, "A" when the patient type is exactly "O" and the room's class
// otherwise; the room's class for any other value. May be "" when the room
// has no class.
QString GetPatientRateClass(const QString &admissionId, const QString &patientType, const QString &roomId);

namespace components {
struct DrugItem;
}

namespace rules {

// How one patient pays for a service or exam, the same on every route that
// prices one (charge entry, the cash, walk-in and clinical assessments, the
// receivable update, the chart's exam lists, the sections' pick-lists, the
// request entry), so that one item costs one patient one price whichever
// window the nurse used. Medicines, supplies and packages go by the stay's
// item rule (itemRule below).
struct PatientPricing {
    // The class GetPatientRateClass gives ("F" for a special patient, the
    // room's class, "A" unclassified); "H" in its place for a member of a
    // health maintenance organisation while EnableHMORate is on.
    QString rateClass;
    // AllowInternationalRate is on and the patient is international.
    bool international = false;

    // A service's or exam's price as the patient pays it: a tenth more for
    // an international patient, applied last.
    db::Decimal price(const db::Decimal &classPrice) const;
    // The catalogue's rate of the class (its RateA to RateH); no value when
    // the class is not one of them or the rate is empty or not above 0.
    std::optional<db::Decimal> classRate(const clsCodeSearch::clsListingRecord &record) const;
    // A service or exam: the rate of the class, or the intensive-care rate
    // where the route charges by it, then the international tenth. No value
    // when there is no rate.
    std::optional<db::Decimal> servicePrice(const clsCodeSearch::clsListingRecord &record,
                                            const std::optional<db::Decimal> &icuRate = std::nullopt) const;
    // An exam of a section's catalogue by its section ("LB", "XR", "US",
    // "CT", "HS", "NU", "PT", "PA", "NE") and code, where no catalogue row
    // is at hand (the chart's exam lists, the sections' pick-lists): the
    // section's rate of the class as STATION..Nurse_GetExamAmount reads it,
    // then the international tenth, as servicePrice prices the row. No value
    // when the section does not list the exam or its rate of the class is
    // empty or not above 0.
    std::optional<db::Decimal> examPrice(const QString &section, const QString &examCode) const;
};

// The patient's pricing under the HMO and international switches given
// (a window's, read where it loaded its settings), or the current ones.
PatientPricing patientPricing(const QString &admissionId, const QString &patientType, const QString &roomId,
                              bool hmoRate, bool internationalRate);
PatientPricing patientPricing(const QString &admissionId, const QString &patientType, const QString &roomId);
// A patient the ward knows only by name (the walk-in): the ordinary class,
// no HMO or international rule.
PatientPricing walkInPricing();

// How the stay pays for the medicines, supplies and packages (a code ending
// in "P") of a revenue department ("PH", "CS", ...), read on the shared
// connection under the room-class and company-price switches given (a
// window's, read where it loaded its settings), or the current ones
// (InventoryRoomClassRate, isCompanyPrice): pricing::ItemRule, the one rule
// of every route and of the item pick-list. A package sells at its one
// price whatever the patient's class, so that a special or HMO patient, or
// one in a class its rate table leaves empty, is charged it as any other.
pricing::ItemRule itemRule(const QString &admissionId, const QString &revenue, bool roomClassRate, bool companyPrice);
pricing::ItemRule itemRule(const QString &admissionId, const QString &revenue);
// The walk-in's: out-patient prices, nothing read.
pricing::ItemRule walkInItemRule();
// The admission's type (AdmissiontypeID of its second record, trimmed), on
// which Post Charges' list-cost rule turns; no value when it has no such
// record.
std::optional<QString> admissionType(const QString &admissionId);
// The item's price by the rule, what of it the rule needs read on the
// shared connection; no value when there is none (pricing::ItemRule::itemPrice).
std::optional<db::Decimal> itemPrice(const pricing::ItemRule &rule, const components::DrugItem &item);
// The same price whatever it is, where a line is not refused for want of
// one (the request entries and the transcription write it as it is).
db::Decimal sellingPrice(const pricing::ItemRule &rule, const components::DrugItem &item);

// The refusal of a line whose item has no price for the patient, the same
// on every route.
QString missingRateMessage();

} // namespace rules

// The room's price class; "" when the room is not classified.
QString GetRoomClassId(const QString &roomId);

// A doctor's professional fee for a price class; 0 when there is none.
db::Decimal GetDoctorRate(const QString &doctorCode, const QString &rateClass);

// Whether the doctor has a fee list of his own (active fees above zero).
bool HasDoctorFees(const QString &doctorCode);

// The rate type of an out-patient or emergency-room visit; "" when none.
QString GetOpdRateType(const QString &admissionId);

// The intensive-care price of a department's item; 0 when there is none.
// Both codes are passed as they are.
db::Decimal GetIcuItemRate(const QString &revenueCode, const QString &itemCode);

// The receivable code of a line: its department (revenue) code, the second
// code (the station, "ICU" or "ERM") and the mode; "" when there is none.
QString GetARCode(const QString &departmentCode, const QString &secondCode, const QString &mode);

// Whether the department keeps stock: True with its location left in
// gRevenueLocationId; False with gRevenueLocationId emptied when it has no
// location, and False with gRevenueLocationId unchanged when the code is
// unknown.
bool LoadRevenueLocation(const QString &revenueCode);

// The inventory type of a stock location ("C" central supply); "" when the
// location is unknown.
QString GetInventoryType(db::Connection &conn, const QString &locationId);
// The same on the shared connection.
QString GetInventoryType(const QString &locationId);

// Whether the department posts to the pharmacy's stock card. Shows the
// common error box on a database error and answers False.
bool IsPharmacyRevenue(const QString &revenueCode);

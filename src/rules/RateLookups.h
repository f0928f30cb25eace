#pragma once

#include "platform/db/Decimal.h"

#include <QString>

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

namespace rules {

// How an exam is priced for a patient, the same in every window that prices
// one (the chart's exam lists, the sections' pick-lists, the request entry,
// the clinical assessment's look-up), so that one exam costs one patient one
// price whichever button the nurse used.
struct ExamPricing {
    // "F" for a special patient; otherwise "H" for a member of a health
    // maintenance organisation while EnableHMORate is on; otherwise the
    // class GetPatientRateClass gives (the room's).
    QString rateClass;
    // AllowInternationalRate is on and the patient is international.
    bool international = false;

    // The catalogue price of the class as the patient pays it: a tenth more
    // for an international patient.
    db::Decimal price(const db::Decimal &classPrice) const;
};

ExamPricing examPricing(const QString &admissionId, const QString &patientType, const QString &roomId);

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

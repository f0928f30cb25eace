#pragma once

#include "platform/stays/StayNumber.h"

#include <QString>

namespace db {
class Connection;
}
namespace ui {
class CellTable;
class FlexGrid;
}

// The yes/no checks the chart, the request windows, charge posting, returns,
// discharge and the assessments run before they accept work for a patient.
// Only IsAccountClosed speaks to the nurse; every other refusal is worded by
// its caller.

namespace rules {

// An admission number whose last character (after trimming) is an upper-case
// "B" is an emergency-room or out-patient stay (stays::isVisitNumber).
bool isOutPatientNumber(const QString &admissionId);

// The tables that keep a stay, by its number (the one rule of where a stay
// is kept, stays::tablesOf): an emergency-room or out-patient visit in
// tbOutPatient with its history in tbOutpatientHistory, an admission in
// tbPatient with its history in tbPatientHistory. Full names, for the
// program's own SQL texts.
using StayTables = stays::Tables;
StayTables stayTablesOf(const QString &admissionId);

// Whether the patient is an HMO member (class exactly "P"), on the
// connection given; errors reach the caller.
bool isHmoPatient(db::Connection &conn, const QString &admissionId);

// The checks a save was let through on, read again on the connection given
// (inside the save's held transaction); they tell the nurse nothing, the
// save's caller words the refusal. Errors reach the caller.
// Whether billing has closed the account of the stay (its billing date set).
bool isAccountClosed(db::Connection &conn, const QString &admissionId);
// Whether the department has cleared the patient.
bool isDepartmentCleared(db::Connection &conn, const QString &admissionId, const QString &departmentCode);
// Whether the final discharge order is on record (sent or processed).
bool isFinalDischargeOrderSent(db::Connection &conn, const QString &admissionId);

} // namespace rules

// Whether billing has closed the account of the stay: the patient component
// re-reads the admission (or, for a number ending in "B", the out-patient
// visit) and the account is closed when its billing date is set. A closed
// account is told to the nurse ("Notification") and answers True. The stay
// is judged by the number given, never by a patient type another window left
// behind. Errors (a missing patient component included) reach the caller.
bool IsAccountClosed(const QString &admissionId);
// The box IsAccountClosed shows, for a save that finds the account closed
// when it checks again under its hold.
void TellAccountClosed();

// Whether the department has cleared the patient: the first clearance row
// has a clearing date. Errors reach the caller.
bool IsDepartmentCleared(const QString &admissionId, const QString &departmentCode);

// Whether the admission has lasted 24 hours by the server's clock; when it
// has not, the nurse is told that PhilHealth requires it ("Notification").
// Errors reach the caller.
bool HasStayedOneDay(const QString &admissionId);

// Whether the final discharge order is on record (sent or processed).
// Errors reach the caller.
bool IsFinalDischargeOrderSent(const QString &admissionId);

// The following show the common error box on a database error and answer
// False.

// Whether the patient is a valid national health insurance member for the
// stay.
bool IsValidPhicPatient(const QString &admissionId);

// Whether the claim form (CF4) applies: the stay began on or after the
// set-up date RequireCF4Start (any stay when it is blank) and the patient is
// a valid member.
bool IsCF4Required(const QString &admissionId);

// Whether the item is on the national drug formulary.
bool IsPnfItem(const QString &itemCode);

// Whether the patient is international (exactly "Y").
bool IsInternationalPatient(const QString &admissionId);

// Whether the patient is an HMO member (class exactly "P"), on the shared
// connection.
bool IsHmoPatient(const QString &admissionId);

// Whether an entry grid holds a line of department "IC" (column 1, trimmed,
// upper case exactly).
bool HasICDepartmentLine(const ui::FlexGrid &grid);
// The same on plain rows.
bool HasICDepartmentLine(const ui::CellTable &rows);

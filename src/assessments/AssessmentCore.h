#pragma once

#include "charges/ChargeLines.h"
#include "charges/ChargeSlips.h"
#include "platform/ui/CellTable.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

class QWidget;

namespace db {
class Connection;
struct Hold;
class Recordset;
}

// The life cycle the three assessment windows share: the number, the
// written lines, the slip, the status list, reprint and revocation.
namespace assessments {

// The window an assessment comes from.
enum class Kind { Cash, WalkIn, Clinical };

// The columns of an assessment entry grid. Columns 11 to 14 carry the
// oxygen reading of an "OX" line; the clinical grid adds the specimen and
// the exam remarks.
enum AssessCol {
    acNumber = 0,
    acDept = 1,
    acCode = 2,
    acDescription = 3,
    acQuantity = 4,
    acUnitPrice = 5,
    acAmount = 6,
    acPsiFlag = 11,
    acInitialPsi = 12,
    acLastPsi = 13,
    acTank = 14,
    acSpecimen = 15,
    acRemarks = 16,
    kCashColumns = 15,
    kClinicalColumns = 17,
};

// The counter column and the text form of the window's number: "WX" + the
// assessment counter (formatted with CSlipFormat when it is set), the
// fifteen-character "WX1"/"WX2" series of the cash window, "C" n "A" for a
// walk-in. A picture without a digit place ("False") leaves the number plain.
charges::SlipSeries assessmentSeries(Kind kind, const QString &admissionId, const QString &newFormat, bool fifteen,
                                     const QString &birFormat);
charges::SlipSeries assessmentSeries(Kind kind, const QString &admissionId);

// Draws the next assessment number (the counter's value before its
// increase) inside the caller's transaction. Numbers already in use are not
// looked up. Throws db::DbError when the counter row is missing.
QString DrawAssessmentNumber(db::Connection &conn, Kind kind, const QString &admissionId);

// Who the lines are for and who writes them.
struct AssessmentHeader {
    QString hospitalNumber; // "CASH" for a walk-in
    QString admissionId;    // "CASH" for a walk-in
    QString patientName;
    QString userId;
    QString doctorCode; // requesting doctor, empty when not asked
    QString doctorName;
};

struct SavedAssessment {
    QString number; // empty when no line was complete
    int lines = 0;
};

// Writes every complete line of the grid under one new number, in one
// transaction holding the admission, with the oxygen readings of "OX" lines
// (station `stationCode`).
// Nothing is drawn when no line is complete. Throws on a failure, leaving
// nothing written and the counter where it was.
SavedAssessment writeAssessment(db::Connection &conn, const ui::CellTable &grid, Kind kind,
                                const AssessmentHeader &header, const QDateTime &now, const QString &stationCode);

// Stages the slip lines of one number (the rows of other numbers stay).
void stageSlip(db::Connection &conn, const QString &number);

// The seventeen values of "Assessment_Slip_BlankForm.rpt".
QVariantList slipValues(const charges::ChargeContext &context, const QString &number, const QDateTime &when,
                        const QString &userId, const QString &userName, bool reprint, const QString &remarks = {});

// The exam remarks of the clinical slip: "FOR " + department + ": " +
// remarks for each complete line, joined by ", ".
QString clinicalSlipRemarks(const ui::CellTable &grid);

// What an assessment save or revocation holds: its admission, or for the
// walk-ins (all kept under the admission number "CASH") the walk-ins.
db::Hold assessmentHold(const QString &admissionId);

// The status an assessment list row shows; Missing: no assessment of the
// number is found (never a status of a listed row).
enum class AssessState { Open, Given, Revoked, Missing };
AssessState stateOf(const QString &statusText);
// What a revocation tells when the assessment can no longer be found.
QString missingAssessmentText();

// Revokes an assessment under its admission's hold, its state read again
// there first (another desktop may have revoked it, or the cashier
// processed it, since the list was read). Answers the state it found: Open
// when it was revoked now; otherwise (Missing when no line of the number is
// found) nothing was written.
AssessState writeAssessmentRevocation(db::Connection &conn, const QString &admissionId, const QString &reference,
                                      const QString &userId, const QString &reason);

} // namespace assessments

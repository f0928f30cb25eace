#pragma once

#include "charges/ChargeLines.h"
#include "platform/ui/CellTable.h"

#include <QString>

class QWidget;

// The reprint and the revocation of a clinical assessment from the window's
// status list (one list row per line: 1 the reference, 3 the department,
// 5 the line's label, 6 the number, 9 the date, 11 the status, 12 the
// remarks).
namespace assessments {

// The slip remarks of a listed assessment: "FOR " + department + ": " +
// remarks of every list row of the same number, joined by ", ".
QString clinicalReprintRemarks(const ui::CellTable &list, int currentRow);

// Reprint: refused for a revoked assessment, then the sign-in (asked again
// while the nurse wants to), then, while slips are printed, the slip staged
// and shown as "REPRINTED COPY" with the remarks. Errors show the common
// error box. True when the slip was shown.
bool reprintClinicalAssessment(const charges::ChargeContext &context, const QString &number, const QString &dateText,
                               const QString &status, const QString &remarks, QWidget *parent = nullptr);

// Revocation: refused for a processed or revoked assessment, asked for by
// the line's label, then the cancellation sign-in with its reason and right
// 22. True when the revoke procedure ran.
bool revokeClinicalAssessment(const QString &admissionId, const QString &reference, const QString &label,
                              const QString &status, QWidget *parent = nullptr);

} // namespace assessments

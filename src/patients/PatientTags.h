#pragma once

#include <QString>

// The facts about an admission that travel with every request line and show
// in the chart's caption: transplant and dialysis status (gTransplantId,
// gDialysisId and their texts, rules/Mailboxes.h), executive package, VIP,
// senior citizen and admission package.

namespace patients {

// The chart window's title.
inline constexpr const char *kChartTitle = "Clinical Procedures";

// Reads the admission's tags into gTransplantId, gDialysisId,
// gTransplantText and gDialysisText and answers the chart's caption. The
// four values start from "0"/"0"/"Non_Transplant"/"None" at every load, so
// that a patient without a ward extension row never shows the previous
// patient's tags. Database errors reach the caller.
QString LoadPatientOtherInfo(const QString &admissionId);

// Writes gTransplantId and gDialysisId back for the admission (number as
// given), under the admission's hold, as the remarks dialog writes them: a
// code changed from the one LoadPatientOtherInfo last read for the admission
// ("0" when it read none) is written only while it is stored as read; a
// code not changed is written as stored. False: another desktop changed a
// code this write changes since, nothing was written (load the tags again
// to show them). Errors reach the caller.
bool UpdatePatientOtherInfo(const QString &admissionId);

// Whether the patient of the admission is a senior citizen.
bool IsSeniorCitizen(const QString &admissionId);

// The admission package's name ("I" in-patient: the admission's; any other
// type: the visit's), empty when none.
QString GetAdmissionPackage(const QString &admissionId, const QString &patientType);

} // namespace patients

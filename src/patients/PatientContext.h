#pragma once

#include "platform/components/PatientSearch.h"
#include "platform/db/Decimal.h"
#include "rules/AccountChecks.h"

#include <QDateTime>
#include <QString>
#include <memory>

// The patient of the chart and the module values the patient list and the
// chart leave for the other windows.

// The chart's own patient (CurrentPatientContext): built when the chart
// loads its header from its admission number, and what every gate, dialog
// and report opened from the chart acts on, whatever the patient list or
// another window has validated in the patient component since.
struct ChartPatientContext {
    QString admissionId;       // txtId as loaded
    QString hospitalNumber;    // txtPno
    QString patientName;       // txtPatient
    // "H" instead of the room's class when the HMO rate applies.
    QString roomClassId;
    QString roomId;
    db::Decimal roomRate;
    QDateTime admissionDate;
    QDateTime dischargeDate;   // invalid while admitted
    QString attendingDoctorCode;
    QString address;           // gChartPatientAddress
    QString membership;        // gMembership
    QString admissionType;     // gAdmissionType
    // The chart's own record of the admission (or visit); null until the
    // header has loaded a patient.
    std::shared_ptr<components::AdmissionRecord> admission;

    bool isLoaded() const { return admission != nullptr; }
    // An admission number ending in an upper-case "B" is an emergency-room
    // or out-patient stay.
    bool isOutPatientStay() const { return rules::isOutPatientNumber(admissionId); }
    // "I" for an admission, "O" for a visit.
    QString patientType() const { return isOutPatientStay() ? QStringLiteral("O") : QStringLiteral("I"); }
};

inline ChartPatientContext gChartPatient;

// The header values under the names the windows know them by.
inline QString &gChartPatientAddress = gChartPatient.address;
inline QString &gMembership = gChartPatient.membership;
inline QString &gAdmissionType = gChartPatient.admissionType;

// Whether a chart page still has to load its data for the newly opened
// patient: the patient list sets them when it opens the chart, each page
// clears its own when it has loaded.
inline bool gReloadVitalSigns = false;
inline bool gReloadXrayResults = false;
inline bool gReloadUltraResults = false;
inline bool gReloadCTResults = false;
inline bool gReloadClinicalSummary = false;
inline bool gReloadLabResults = false;
inline bool gReloadHeartResults = false;
inline bool gReloadPTResults = false;
inline bool gReloadNuclearResults = false;
inline bool gReloadPulmoResults = false;
inline bool gReloadORSchedule = false;
inline bool gReloadNeuroResults = false;

// The patient list's rows: the one the chart opens for, and the one the
// pointer or the keyboard last entered.
inline qint16 gPatientListRow = 0;
inline qint16 gPatientListHoverRow = 0;

// True only while an entry window opened past the cash-basis condition for
// a STAT request (a supervisor allowed it) is open.
inline bool gIsStatCashBypass = false;

namespace patients {

// The patient component created at start-up; null when it is not ours (a
// test's stand-in).
components::PatientSearch *patientSearch();

// Sets the twelve reload flags (all) or the eleven every opening of the
// chart sets (the links leave neurology alone).
void setReloadFlags(bool all);

// Puts every value of this header back as the program starts: no chart
// patient, no reload pending, no list row, no STAT bypass.
void resetPatientContext();

} // namespace patients

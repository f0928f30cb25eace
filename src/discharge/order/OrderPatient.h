#pragma once

#include "platform/components/PatientSearch.h"

#include <QDate>
#include <QString>
#include <memory>

struct ChartPatientContext;

namespace discharge {

// The patient a discharge order window acts on: the chart's own, whatever
// the patient list or another window chose since.
struct OrderPatient {
    QString admissionId;   // the chart header's number, as it stands
    QString patientName;
    QDate admissionDate;
    QString patientType;   // "I" admission, "O" emergency-room or out-patient visit
    QString attendingDoctorCode;  // the first attending doctor
    // The chart's record of the admission (Refresh, BillingDate, History);
    // may be null.
    std::shared_ptr<components::AdmissionRecord> admission;

    static OrderPatient fromChart(const ChartPatientContext &chart);
};

} // namespace discharge

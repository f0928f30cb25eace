#pragma once

#include "platform/components/OutsideComponent.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>

namespace chartrecords {

// "Brimsel.clsConfinement": the confinements of a patient.
class clsConfinement : public components::OutsideComponent {
public:
    static constexpr const char *progId = "Brimsel.clsConfinement";
    // The patient's admissions and emergency-room or out-patient visits
    // admitted up to the given date, newest first: "Admision No.",
    // "Admision Date/Time", "Discharged Date/Time", "Room".
    db::Recordset GetConfinementPeriod(const QString &hospitalNumber, const QDateTime &admissionDate);
};

// "Brimsel.clsConfinementResults": what a confinement's record holds by
// kind: "1" the medications given ("TransDate", "Drug Name", "Dosage",
// "Quantity"), "2" x-ray, "3" ultrasound and "4" CT-scan results
// ("Examination", "Exam. Date", "Interpretation" as plain text).
class clsConfinementResults : public components::OutsideComponent {
public:
    static constexpr const char *progId = "Brimsel.clsConfinementResults";
    db::Recordset GetConfinementResults(const QString &admissionId, const QString &kind);
};

// The components' own on the shared connection when start-up left
// stand-ins in their globals (tests).
clsConfinement &confinement();
clsConfinementResults &confinementResults();

} // namespace chartrecords

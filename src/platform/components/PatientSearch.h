#pragma once

#include "platform/components/OutsideComponent.h"

#include <QDateTime>
#include <QString>

namespace components {

// One stay as the patient component gives it: an admission, or an
// emergency-room / out-patient visit (numbers ending in "B").
class StayRecord {
public:
    virtual ~StayRecord() = default;
    // Re-reads the stay from the database, so that a change billing made
    // since the window opened is seen.
    virtual void Refresh() = 0;
    // Invalid (the old zero date) while the account is open.
    virtual QDateTime BillingDate() const = 0;
};

// The patient component ("Tolvane.clsPatientSearch"): validates admissions,
// patients and rooms and gives the current admission's details. The
// patients subsystem implements it and registers it under its ProgID; other
// subsystems reach it through the global gPatientSearch.
class PatientSearch : public OutsideComponent {
public:
    static constexpr const char *progId = "Tolvane.clsPatientSearch";

    // The current admission (in-patient stay).
    virtual StayRecord &Admission() = 0;
    // The current out-patient or emergency-room visit (PatientClass.clsOutPatient).
    virtual StayRecord &OutPatient() = 0;
};

} // namespace components

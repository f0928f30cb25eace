#pragma once

#include "patients/PatientContext.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "shell/SelectedPatient.h"

#include <QString>
#include <memory>

// A maintained room is an earlier room an admission keeps after moving.

// Whether the admission keeps a maintained room. Errors reach the caller.
bool HasMaintainedRoom(const QString &admissionId);

namespace patients {

// The maintained room as the hospital's check answers it
// (STATION..sp_Nurse_Check_Maintained_Room): its first row, the room
// (OldRoomID), its station's name and its rate; empty when none is kept.
// What both maintained-room windows show, and what their saves read again
// under the admission's hold to compare. Errors reach the caller.
db::LoadedRecord maintainedRoomOf(db::Connection &conn, const QString &admissionId);

// The patient box of the two maintained-room windows: the patient chosen in
// the patient list (name and admission from the one selected-patient record).
template <class Form>
void fillMaintainedRoomPatient(Form &u)
{
    u.lblInfo_4->setText(gPatientName);
    components::PatientSearch *ps = patientSearch();
    if (!ps)
        return;
    std::unique_ptr<components::AdmissionRecord> chosen = ps->FindAdmission(gAdmissionId);
    const components::AdmissionRecord &a = chosen ? *chosen : ps->Admission();
    u.lblInfo_5->setText(a.AdmissionDate().isValid() ? text::usDateTime(a.AdmissionDate()) : QString());
    u.lblInfo_6->setText(a.HospitalNumber());
    u.lblInfo_7->setText(a.IDNumber());
}

} // namespace patients

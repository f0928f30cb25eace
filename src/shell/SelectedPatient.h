#pragma once

#include "platform/db/Decimal.h"

#include <QDateTime>
#include <QString>

// The patient last chosen, in the patient list or in the receivable
// search: always set whole by the window that chose the patient, so that the
// menus' reports never mix two patients.
struct SelectedPatient {
    QString hospitalNumber;
    QString admissionId;
    QString patientName;
    QString patientAddress;
    QString roomClassId;
    QString roomId;
    db::Decimal roomRate;
    QDateTime admissionDate;
    QDateTime dischargeDate;
    // The hospital number when the account has no number of its own.
    QString accountNumber;
    // "PERSONAL" for a personal account.
    QString accountCompany;
    // Exactly "I" for an in-patient; anything else is an out-patient visit.
    QString patientType;

    bool isEmpty() const { return admissionId.isEmpty(); }
};

inline SelectedPatient gSelectedPatient;

// The fields under the names the windows know them by.
inline QString &gHospitalNumber = gSelectedPatient.hospitalNumber;
inline QString &gAdmissionId = gSelectedPatient.admissionId;
inline QString &gPatientName = gSelectedPatient.patientName;
inline QString &gPatientAddress = gSelectedPatient.patientAddress;
inline QString &gRoomClassId = gSelectedPatient.roomClassId;
inline QString &gRoomId = gSelectedPatient.roomId;
inline db::Decimal &gRoomRate = gSelectedPatient.roomRate;
inline QDateTime &gAdmissionDate = gSelectedPatient.admissionDate;
inline QDateTime &gDischargeDate = gSelectedPatient.dischargeDate;
inline QString &gAccountNumber = gSelectedPatient.accountNumber;
inline QString &gAccountCompany = gSelectedPatient.accountCompany;
inline QString &gPatientType = gSelectedPatient.patientType;

// The description of the station of the loaded stay's room ("ER/OP
// Department" for a visit), written by the windows that load a patient.
inline QString gPatientStationName;

namespace shell {

// Nobody chosen, as the program starts.
inline void resetSelectedPatient()
{
    gSelectedPatient = SelectedPatient();
    gPatientStationName.clear();
}

} // namespace shell

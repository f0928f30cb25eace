#pragma once

#include "platform/components/PatientSearch.h"

#include <functional>

namespace db {
class Connection;
}

namespace patients {

// The patient component "Tolvane.clsPatientSearch" on the hospital database:
// admissions (PATIENT_DATA..tbPatient), emergency-room and out-patient
// visits (tbOutPatient), the patient master (tbMaster), the ward extension
// (tbPatient2: the cash-basis flags), the histories, and the catalogues of
// rooms, stations, doctors and companies.
//
// Records read the connection handed over at start-up (InitConnection); a
// component without one reads the signed-in session's connection.
class clsPatientSearch : public components::PatientSearch {
public:
    clsPatientSearch();
    ~clsPatientSearch() override;

    components::AdmissionRecord &Admission() override;
    components::OutPatientRecord &OutPatient() override;
    components::PatientMasterRecord &PatientMaster() override;
    const components::RoomRecord &Room() const override { return m_room; }

    bool ValidateAdmission(const QString &admissionId) override;
    bool ValidatePatient(const QString &hospitalNumber) override;
    bool ValidateRoom(const QString &roomId) override;

    std::unique_ptr<components::AdmissionRecord> FindAdmission(const QString &admissionId) override;
    std::unique_ptr<components::OutPatientRecord> FindOutPatient(const QString &admissionId,
                                                                 const QString &hospitalNumber) override;
    std::unique_ptr<components::PatientMasterRecord> FindPatient(const QString &hospitalNumber) override;

    // The room list ValidateRoom shows for an empty room id; answers the
    // room picked, or an empty text. Tests replace it.
    static inline std::function<QString()> pickRoom;

    // The connection the records read.
    db::Connection &conn() const;

    // Readers of the database, shared by the records (errors pass to the
    // caller). Each answers false when the number is not found.
    static bool readAdmission(db::Connection &conn, const QString &admissionId, components::AdmissionData &out);
    static bool readOutPatient(db::Connection &conn, const QString &admissionId, const QString &hospitalNumber,
                               components::OutPatientData &out);
    static bool readPatient(db::Connection &conn, const QString &hospitalNumber, components::PatientRecord &out);
    static bool readRoom(db::Connection &conn, const QString &roomId, components::RoomRecord &out);

private:
    class Admission_;
    class OutPatient_;
    class Master_;

    std::unique_ptr<Admission_> m_admission;
    std::unique_ptr<OutPatient_> m_outPatient;
    std::unique_ptr<Master_> m_master;
    components::RoomRecord m_room;
};

// The old zero date (30 Dec 1899) and Null both mean "no date".
QDateTime dateOrInvalid(const QDateTime &value);

} // namespace patients

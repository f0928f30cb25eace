#pragma once

#include "platform/components/OutsideComponent.h"
#include "platform/db/Decimal.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace components {

// The value objects of the patient component, with the member names the
// windows read (Admission.Room.Station.Description, Patient.CivilStatus.
// Description, AttendingDoctor1.CompleteName, ...). Texts read from a Null
// are empty; dates are invalid (the old zero date) when not recorded.

struct CodedValue {
    QString Code;
    QString Description;
};

struct DoctorRecord {
    QString Code;          // empty when the slot holds no doctor
    QString CompleteName;  // "Lastname, Firstname Middlename"
};

struct AddressRecord {
    QString CompleteAddress;
};

struct AccountRecord {
    // The account's own number; the hospital number for a personal account.
    QString AccountNumber;
    // The company carrying the account; empty for a personal account.
    QString Company;
};

// A station; its value (Room.Station) is its code.
struct StationRecord {
    QString Code;
    QString Description;
};

struct RoomRecord {
    QString RoomID;
    // The price class letter, "A" to "H".
    QString RoomClassID;
    db::Decimal RoomRate;
    CodedValue Accomodation;
    StationRecord Station;
};

struct PatientRecord {
    QString HospitalNumber;
    QString Lastname;
    QString FirstName;
    QString MiddleName;
    QString Sex;              // "M" or "F"
    QDateTime BirthDate;      // invalid when none is recorded
    QString Age;              // at the stay's admission; empty for the master
    CodedValue CivilStatus;
    AccountRecord Account;
    AddressRecord Address;
    QString BloodType;
    QString BirthPlace;
    CodedValue Nationality;
    CodedValue Religion;
    struct {
        QString SpouseName;
    } Spouse;
    struct {
        QString FatherName;
    } Father;
    struct {
        QString MotherName;
    } Mother;

    // "Lastname, FirstName MiddleName", each part without trailing blanks (a
    // patient without a middle name ends with a blank).
    QString fullName() const
    {
        return Lastname.trimmed() + QStringLiteral(", ") + FirstName.trimmed() + QLatin1Char(' ')
               + MiddleName.trimmed();
    }
};

struct HistoryRecord {
    QString AdmittingDiagnosis;
    QString ChiefComplaint;
    QString AdmittingImpression;
    QString Height;
    QString Weight;
    QString FinalDiagnosis;
    QString procedures;
};

struct OPDHistoryRecord {
    QString ChiefComplaint;
    CodedValue Diagnosis1;
};

// The per-department cash-basis flags of billing: False places that
// department's charges to the account on cash basis. A flag billing never
// set reads True (not on cash basis), so that every window reads a missing
// flag alike.
struct CashBasisFlags {
    bool OkeyLab = true;
    bool OkeyXray = true;
    bool OkeyUltra = true;
    bool OkeyCT = true;
    bool OkeyPT = true;
    bool OkeyHS = true;
    bool OkeyRTS = true;
    bool OkeyNU = true;
    bool OkeyAU = true;
    bool OkeyPH = true;
    bool OkeyCS = true;
};

// One stay as the patient component gives it: an admission, or an
// emergency-room / out-patient visit (numbers ending in "B").
class StayRecord {
public:
    virtual ~StayRecord() = default;
    // Re-reads the stay from the database, so that a change billing made
    // since the window opened is seen. A stay that no longer exists keeps
    // what it held.
    virtual void Refresh() = 0;
    // Invalid (the old zero date) while the account is open.
    virtual QDateTime BillingDate() const = 0;
    // The stay's admission number; empty when nothing is loaded.
    virtual QString IDNumber() const { return QString(); }
};

// Everything the component knows of an admission (or of a visit validated
// as an admission: ValidateAdmission accepts "B" numbers).
struct AdmissionData {
    QString IDNumber;
    QString HospitalNumber;
    QDateTime AdmissionDate;
    QDateTime DischargeDate;   // invalid while admitted
    QDateTime BillingDate;     // invalid while the account is open
    QString Age;
    CodedValue HowAdmitted;
    PatientRecord Patient;
    HistoryRecord History;
    RoomRecord Room;
    AccountRecord Account;
    DoctorRecord AttendingDoctor1;
    DoctorRecord AttendingDoctor2;
    DoctorRecord AdmittingDoctor;
    DoctorRecord ReferringDoctor;
    CashBasisFlags Flags;
    // True for an emergency-room or out-patient visit.
    bool isOutPatientVisit = false;
};

class AdmissionRecord : public StayRecord {
public:
    QString IDNumber() const override { return m_data.IDNumber; }
    QDateTime BillingDate() const override { return m_data.BillingDate; }
    const QString &HospitalNumber() const { return m_data.HospitalNumber; }
    const QDateTime &AdmissionDate() const { return m_data.AdmissionDate; }
    const QDateTime &DischargeDate() const { return m_data.DischargeDate; }
    const QString &Age() const { return m_data.Age; }
    const CodedValue &HowAdmitted() const { return m_data.HowAdmitted; }
    const PatientRecord &Patient() const { return m_data.Patient; }
    const HistoryRecord &History() const { return m_data.History; }
    const RoomRecord &Room() const { return m_data.Room; }
    // The rate of the admission's room (the rate agreed at admission when
    // there is one).
    db::Decimal RoomRate() const { return m_data.Room.RoomRate; }
    const AccountRecord &Account() const { return m_data.Account; }
    const DoctorRecord &AttendingDoctor1() const { return m_data.AttendingDoctor1; }
    const DoctorRecord &AttendingDoctor2() const { return m_data.AttendingDoctor2; }
    const DoctorRecord &AdmittingDoctor() const { return m_data.AdmittingDoctor; }
    const DoctorRecord &ReferringDoctor() const { return m_data.ReferringDoctor; }
    bool OkeyLab() const { return m_data.Flags.OkeyLab; }
    bool OkeyXray() const { return m_data.Flags.OkeyXray; }
    bool OkeyUltra() const { return m_data.Flags.OkeyUltra; }
    bool OkeyCT() const { return m_data.Flags.OkeyCT; }
    bool OkeyPT() const { return m_data.Flags.OkeyPT; }
    bool OkeyHS() const { return m_data.Flags.OkeyHS; }
    bool OkeyRTS() const { return m_data.Flags.OkeyRTS; }
    bool OkeyNU() const { return m_data.Flags.OkeyNU; }
    bool OkeyAU() const { return m_data.Flags.OkeyAU; }
    bool OkeyPH() const { return m_data.Flags.OkeyPH; }
    bool OkeyCS() const { return m_data.Flags.OkeyCS; }
    const AdmissionData &data() const { return m_data; }
    bool isLoaded() const { return !m_data.IDNumber.isEmpty(); }

    // Admission.Patient.Refresh: re-reads the patient's master data.
    virtual void RefreshPatient() = 0;

    // Records the discharge of the admission (or of the emergency-room or
    // out-patient visit, into its own record): the discharge date-time as
    // "mm/dd/yyyy hh:mm:ss AM/PM", the result ("1" to "5") and disposition
    // ("1" to "6") codes, the acting user, and the room and attending
    // doctor of the discharge list's row. True when recorded. Its writes
    // join the transaction the caller has open on the shared connection.
    virtual bool DischargePatient(const QString &admissionId, const QString &dischargeDateTime,
                                  const QString &resultCode, const QString &dispositionCode, const QString &userId,
                                  const QString &roomId, const QString &doctorCode) = 0;
    // The same discharge written through the connection handed in (a save's
    // transaction on that connection, another desktop's connection) and no
    // other, so that the save's rows commit or roll back together and nothing
    // waits on a lock the save itself holds. A component that cannot write
    // through another connection discharges on its own.
    virtual bool DischargePatientOn(db::Connection &conn, const QString &admissionId,
                                    const QString &dischargeDateTime, const QString &resultCode,
                                    const QString &dispositionCode, const QString &userId, const QString &roomId,
                                    const QString &doctorCode)
    {
        Q_UNUSED(conn);
        return DischargePatient(admissionId, dischargeDateTime, resultCode, dispositionCode, userId, roomId,
                                doctorCode);
    }

protected:
    AdmissionData m_data;
};

struct OutPatientData {
    QString IDNumber;
    QString HospitalNumber;
    QDateTime AdmissionDate;
    QDateTime DischargeDate;
    QDateTime BillingDate;
    DoctorRecord Doctor1;
    DoctorRecord Doctor2;
    DoctorRecord Doctor3;
    OPDHistoryRecord OPDHistory;
    PatientRecord Patient;
};

// PatientClass.clsOutPatient: an emergency-room or out-patient visit.
class OutPatientRecord : public StayRecord {
public:
    QString IDNumber() const override { return m_data.IDNumber; }
    QDateTime BillingDate() const override { return m_data.BillingDate; }
    const QString &HospitalNumber() const { return m_data.HospitalNumber; }
    const QDateTime &AdmissionDate() const { return m_data.AdmissionDate; }
    const QDateTime &DischargeDate() const { return m_data.DischargeDate; }
    const DoctorRecord &Doctor1() const { return m_data.Doctor1; }
    const DoctorRecord &Doctor2() const { return m_data.Doctor2; }
    const DoctorRecord &Doctor3() const { return m_data.Doctor3; }
    const OPDHistoryRecord &OPDHistory() const { return m_data.OPDHistory; }
    const PatientRecord &Patient() const { return m_data.Patient; }
    const OutPatientData &data() const { return m_data; }

    // Loads the visit with that admission number of that patient; True when
    // found (the record then holds it), False leaves it as it was.
    virtual bool OpenOutPatient(const QString &admissionId, const QString &hospitalNumber) = 0;
    // clsOutPatient.Patient.LoadPatient and .Refresh.
    virtual bool LoadPatient(const QString &hospitalNumber) = 0;
    virtual void RefreshPatient() = 0;

protected:
    OutPatientData m_data;
};

// PatientMaster: a patient of the master file.
class PatientMasterRecord {
public:
    virtual ~PatientMasterRecord() = default;
    // True when found (the record then holds the patient); False leaves the
    // record as it was.
    virtual bool LoadPatient(const QString &hospitalNumber) = 0;
    virtual void Refresh() = 0;

    const QString &HospitalNumber() const { return m_data.HospitalNumber; }
    const QString &Lastname() const { return m_data.Lastname; }
    const QString &FirstName() const { return m_data.FirstName; }
    const QString &MiddleName() const { return m_data.MiddleName; }
    const AddressRecord &Address() const { return m_data.Address; }
    const QString &BloodType() const { return m_data.BloodType; }
    const AccountRecord &Account() const { return m_data.Account; }
    const PatientRecord &data() const { return m_data; }

protected:
    PatientRecord m_data;
};

// The patient component ("Tolvane.clsPatientSearch"): validates admissions,
// patients and rooms and gives the current admission's details. The
// patients subsystem implements it and registers it under its ProgID; other
// subsystems reach it through the global gPatientSearch.
//
// The component keeps one current admission, visit, patient and room, which
// the windows that validate them share. A window that must keep acting on
// its own patient whatever another window validates meanwhile (the chart)
// takes its own record from the look-ups by number instead.
class PatientSearch : public OutsideComponent {
public:
    static constexpr const char *progId = "Tolvane.clsPatientSearch";

    // The current admission (in-patient stay).
    virtual AdmissionRecord &Admission() = 0;
    // The current out-patient or emergency-room visit (PatientClass.clsOutPatient).
    virtual OutPatientRecord &OutPatient() = 0;
    // The current patient of the master file.
    virtual PatientMasterRecord &PatientMaster() = 0;
    // The room last validated.
    virtual const RoomRecord &Room() const = 0;

    // Loads the admission (an in-patient number, or a visit's "B" number)
    // as the current admission; True when found. A number not found leaves
    // the current admission as it was.
    virtual bool ValidateAdmission(const QString &admissionId) = 0;
    // Loads the patient as the current PatientMaster; True when found.
    virtual bool ValidatePatient(const QString &hospitalNumber) = 0;
    // Loads the room as the current Room; True when found. An empty room id
    // lets the nurse pick a room from a list (False when she picks none).
    virtual bool ValidateRoom(const QString &roomId) = 0;

    // Look-ups by number that leave the current records alone: a record of
    // its own for the caller, or null when not found.
    virtual std::unique_ptr<AdmissionRecord> FindAdmission(const QString &admissionId) = 0;
    virtual std::unique_ptr<OutPatientRecord> FindOutPatient(const QString &admissionId,
                                                             const QString &hospitalNumber) = 0;
    virtual std::unique_ptr<PatientMasterRecord> FindPatient(const QString &hospitalNumber) = 0;
};

} // namespace components

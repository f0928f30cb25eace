#include "patients/clsPatientSearch.h"

#include "platform/db/LoadedRecord.h"

#include "patients/frmRoomList.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ModalDialog.h"
#include "rules/AccountChecks.h"
#include "shell/Session.h"

#include <QDate>

namespace patients {

QDateTime dateOrInvalid(const QDateTime &value)
{
    if (!value.isValid() || value.date() == QDate(1899, 12, 30))
        return QDateTime();
    return value;
}

namespace {

using components::AdmissionData;
using components::DoctorRecord;
using components::OutPatientData;
using components::PatientRecord;
using components::RoomRecord;

// The age in whole years on a day, as the admission records it ("45 Y").
QString ageOn(const QDateTime &birth, const QDateTime &day)
{
    if (!birth.isValid() || !day.isValid())
        return QString();
    const QDate b = birth.date();
    const QDate d = day.date();
    int years = d.year() - b.year();
    if (d.month() < b.month() || (d.month() == b.month() && d.day() < b.day()))
        --years;
    return QStringLiteral("%1 Y").arg(years);
}

DoctorRecord readDoctor(db::Connection &conn, const QString &code)
{
    DoctorRecord d;
    d.Code = code.trimmed();
    if (d.Code.isEmpty())
        return d;
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT Lastname, Firstname, Middlename FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {d.Code});
    if (!rs.eof())
        d.CompleteName = (rs.text(QStringLiteral("Lastname")).trimmed() + QStringLiteral(", ")
                          + rs.text(QStringLiteral("Firstname")).trimmed() + QLatin1Char(' ')
                          + rs.text(QStringLiteral("Middlename")).trimmed())
                             .trimmed();
    return d;
}

// A flag billing never set reads True: not on cash basis.
bool flag(const db::Recordset &rs, const QString &column)
{
    return rs.isNull(column) || rs.boolean(column);
}

// The account of a stay: its own number, or the hospital number for a
// personal account; the company only for a company account.
components::AccountRecord account(const QString &accountNum, const QString &company, const QString &hospitalNumber)
{
    components::AccountRecord a;
    a.AccountNumber = accountNum.trimmed().isEmpty() ? hospitalNumber.trimmed() : accountNum.trimmed();
    if (a.AccountNumber != hospitalNumber.trimmed())
        a.Company = company.trimmed();
    return a;
}

} // namespace

bool clsPatientSearch::readPatient(db::Connection &conn, const QString &hospitalNumber, PatientRecord &out)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Sex, M.BirthDate, M.CivilStatusID, "
                       "CS.Description AS CivilStatus, M.Address, M.BloodType, M.BirthPlace, M.Nationality, M.Religion, "
                       "M.SpouseName, M.FatherName, M.MotherName, M.AccountNum, C.COMPANY "
                       "FROM PATIENT_DATA..tbMaster M "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoCivilStatus CS ON CS.CivilStatusID = M.CivilStatusID "
                       "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = M.AccountNum "
                       "WHERE M.HospNum = ?"),
        {hospitalNumber.trimmed()});
    if (rs.eof())
        return false;
    PatientRecord p;
    p.HospitalNumber = rs.text(QStringLiteral("HospNum"));
    p.Lastname = rs.text(QStringLiteral("LastName"));
    p.FirstName = rs.text(QStringLiteral("FirstName"));
    p.MiddleName = rs.text(QStringLiteral("MiddleName"));
    p.Sex = rs.text(QStringLiteral("Sex"));
    p.BirthDate = dateOrInvalid(rs.dateTime(QStringLiteral("BirthDate")));
    p.CivilStatus = {rs.text(QStringLiteral("CivilStatusID")), rs.text(QStringLiteral("CivilStatus"))};
    p.Address.CompleteAddress = rs.text(QStringLiteral("Address"));
    p.BloodType = rs.text(QStringLiteral("BloodType"));
    p.BirthPlace = rs.text(QStringLiteral("BirthPlace"));
    p.Nationality = {QString(), rs.text(QStringLiteral("Nationality"))};
    p.Religion = {QString(), rs.text(QStringLiteral("Religion"))};
    p.Spouse.SpouseName = rs.text(QStringLiteral("SpouseName"));
    p.Father.FatherName = rs.text(QStringLiteral("FatherName"));
    p.Mother.MotherName = rs.text(QStringLiteral("MotherName"));
    p.Account = account(rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("COMPANY")), p.HospitalNumber);
    out = p;
    return true;
}

bool clsPatientSearch::readRoom(db::Connection &conn, const QString &roomId, RoomRecord &out)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT R.RoomID, R.RoomClassID, R.RoomRate, R.AccomodationID, A.Description AS Accomodation, "
                       "R.StationID, S.Station "
                       "FROM BUILD_FILE..tbCoRoom R "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoAccomodation A ON A.AccomodationID = R.AccomodationID "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoStation S ON S.StationID = R.StationID "
                       "WHERE R.RoomID = ? AND ISNULL(R.Status, 'A') = 'A'"),
        {roomId.trimmed()});
    if (rs.eof())
        return false;
    RoomRecord r;
    r.RoomID = rs.text(QStringLiteral("RoomID"));
    r.RoomClassID = rs.text(QStringLiteral("RoomClassID"));
    r.RoomRate = rs.number(QStringLiteral("RoomRate"));
    r.Accomodation = {rs.text(QStringLiteral("AccomodationID")), rs.text(QStringLiteral("Accomodation"))};
    r.Station = {rs.text(QStringLiteral("StationID")), rs.text(QStringLiteral("Station"))};
    out = r;
    return true;
}

namespace {

// The room of a stay: the catalogue's room (active or not: a stay keeps its
// room), with the rate agreed at admission when there is one.
RoomRecord stayRoom(db::Connection &conn, const QString &roomId, const QString &stationId,
                    const QVariant &agreedRate)
{
    RoomRecord r;
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT R.RoomClassID, R.RoomRate, R.AccomodationID, A.Description AS Accomodation, "
                       "ISNULL(R.StationID, ?) AS StationID "
                       "FROM BUILD_FILE..tbCoRoom R "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoAccomodation A ON A.AccomodationID = R.AccomodationID "
                       "WHERE R.RoomID = ?"),
        {stationId, roomId.trimmed()});
    r.RoomID = roomId;
    r.Station.Code = stationId;
    if (!rs.eof()) {
        r.RoomClassID = rs.text(QStringLiteral("RoomClassID"));
        r.RoomRate = rs.number(QStringLiteral("RoomRate"));
        r.Accomodation = {rs.text(QStringLiteral("AccomodationID")), rs.text(QStringLiteral("Accomodation"))};
        r.Station.Code = rs.text(QStringLiteral("StationID"));
    }
    if (agreedRate.isValid() && !agreedRate.isNull())
        r.RoomRate = db::Recordset::valueToDecimal(agreedRate);
    const db::Recordset st = conn.open(QStringLiteral("SELECT Station FROM BUILD_FILE..tbCoStation WHERE StationID = ?"),
                                       {r.Station.Code});
    if (!st.eof())
        r.Station.Description = st.text(QStringLiteral("Station"));
    return r;
}

void readFlags(const db::Recordset &rs, components::CashBasisFlags &f)
{
    f.OkeyLab = flag(rs, QStringLiteral("OkeyLab"));
    f.OkeyXray = flag(rs, QStringLiteral("OkeyXray"));
    f.OkeyUltra = flag(rs, QStringLiteral("OkeyUltra"));
    f.OkeyCT = flag(rs, QStringLiteral("OkeyCT"));
    f.OkeyPT = flag(rs, QStringLiteral("OkeyPT"));
    f.OkeyHS = flag(rs, QStringLiteral("OkeyHS"));
    f.OkeyRTS = flag(rs, QStringLiteral("OkeyRTS"));
    f.OkeyNU = flag(rs, QStringLiteral("OkeyNU"));
    f.OkeyAU = flag(rs, QStringLiteral("OkeyAU"));
    f.OkeyPH = flag(rs, QStringLiteral("OkeyPH"));
    f.OkeyCS = flag(rs, QStringLiteral("OkeyCS"));
}

const char *const kFlagColumns = "X.OkeyLab, X.OkeyXray, X.OkeyUltra, X.OkeyCT, X.OkeyPT, X.OkeyHS, X.OkeyRTS, "
                                 "X.OkeyNU, X.OkeyAU, X.OkeyPH, X.OkeyCS";

bool readInPatient(db::Connection &conn, const QString &id, AdmissionData &a)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT P.IDNum, P.HospNum, P.AdmDate, P.DcrDate, P.BillingDate, P.Age, P.HowAdmittedID, "
                       "H.Description AS HowAdmitted, P.AccountNum, C.COMPANY, P.RoomID, P.StationID, P.RoomRate, "
                       "P.AttendingDr1, P.AttendingDr2, P.AdmittingDr, P.ReferringDr, ")
            + QLatin1String(kFlagColumns)
            + QStringLiteral(", HI.ADMDiagnosis, HI.ChiefComplaint, HI.AdmittingImpression, HI.Height, HI.Weight, "
                             "HI.FinalDiagnosis, HI.Procedures "
                             "FROM PATIENT_DATA..tbPatient P "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoHowAdmitted H ON H.HowAdmittedID = P.HowAdmittedID "
                             "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.AccountNum "
                             "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 X ON X.IDNum = P.IDNum "
                             "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory HI ON HI.IDNum = P.IDNum "
                             "WHERE P.IDNum = ?"),
        {id});
    if (rs.eof())
        return false;
    a = AdmissionData();
    a.IDNumber = rs.text(QStringLiteral("IDNum"));
    a.HospitalNumber = rs.text(QStringLiteral("HospNum"));
    a.AdmissionDate = dateOrInvalid(rs.dateTime(QStringLiteral("AdmDate")));
    a.DischargeDate = dateOrInvalid(rs.dateTime(QStringLiteral("DcrDate")));
    a.BillingDate = dateOrInvalid(rs.dateTime(QStringLiteral("BillingDate")));
    a.Age = rs.text(QStringLiteral("Age"));
    a.HowAdmitted = {rs.text(QStringLiteral("HowAdmittedID")), rs.text(QStringLiteral("HowAdmitted"))};
    a.Account = account(rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("COMPANY")), a.HospitalNumber);
    a.Room = stayRoom(conn, rs.text(QStringLiteral("RoomID")), rs.text(QStringLiteral("StationID")),
                      rs.value(QStringLiteral("RoomRate")));
    a.AttendingDoctor1 = readDoctor(conn, rs.text(QStringLiteral("AttendingDr1")));
    a.AttendingDoctor2 = readDoctor(conn, rs.text(QStringLiteral("AttendingDr2")));
    a.AdmittingDoctor = readDoctor(conn, rs.text(QStringLiteral("AdmittingDr")));
    a.ReferringDoctor = readDoctor(conn, rs.text(QStringLiteral("ReferringDr")));
    readFlags(rs, a.Flags);
    a.History.AdmittingDiagnosis = rs.text(QStringLiteral("ADMDiagnosis"));
    a.History.ChiefComplaint = rs.text(QStringLiteral("ChiefComplaint"));
    a.History.AdmittingImpression = rs.text(QStringLiteral("AdmittingImpression"));
    a.History.Height = rs.text(QStringLiteral("Height"));
    a.History.Weight = rs.text(QStringLiteral("Weight"));
    a.History.FinalDiagnosis = rs.text(QStringLiteral("FinalDiagnosis"));
    a.History.procedures = rs.text(QStringLiteral("Procedures"));
    return true;
}

bool readVisitAsAdmission(db::Connection &conn, const QString &id, AdmissionData &a)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT O.IDNum, O.HospNum, O.AdmDate, O.DcrDate, O.BillingDate, O.Age, O.AccountNum, C.COMPANY, "
                       "O.RoomID, O.StationID, O.Doctor1, O.Doctor2, O.Doctor3, ")
            + QLatin1String(kFlagColumns)
            + QStringLiteral(", HI.Diagnosis1, HI.ChiefComplaint, HI.AdmittingImpression, HI.Height, HI.Weight, "
                             "HI.FinalDiagnosis, HI.Procedures "
                             "FROM PATIENT_DATA..tbOutPatient O "
                             "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = O.AccountNum "
                             "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 X ON X.IDNum = O.IDNum "
                             "LEFT OUTER JOIN PATIENT_DATA..tbOutpatientHistory HI ON HI.IDNum = O.IDNum "
                             "WHERE O.IDNum = ?"),
        {id});
    if (rs.eof())
        return false;
    a = AdmissionData();
    a.isOutPatientVisit = true;
    a.IDNumber = rs.text(QStringLiteral("IDNum"));
    a.HospitalNumber = rs.text(QStringLiteral("HospNum"));
    a.AdmissionDate = dateOrInvalid(rs.dateTime(QStringLiteral("AdmDate")));
    a.DischargeDate = dateOrInvalid(rs.dateTime(QStringLiteral("DcrDate")));
    a.BillingDate = dateOrInvalid(rs.dateTime(QStringLiteral("BillingDate")));
    a.Age = rs.text(QStringLiteral("Age"));
    a.HowAdmitted = {QString(), QStringLiteral("EMERGENCY ROOM / OUT-PATIENT")};
    a.Account = account(rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("COMPANY")), a.HospitalNumber);
    a.Room = stayRoom(conn, rs.text(QStringLiteral("RoomID")), rs.text(QStringLiteral("StationID")), QVariant());
    a.AttendingDoctor1 = readDoctor(conn, rs.text(QStringLiteral("Doctor1")));
    a.AttendingDoctor2 = readDoctor(conn, rs.text(QStringLiteral("Doctor2")));
    a.AdmittingDoctor = a.AttendingDoctor1;
    readFlags(rs, a.Flags);
    a.History.AdmittingDiagnosis = rs.text(QStringLiteral("Diagnosis1"));
    a.History.ChiefComplaint = rs.text(QStringLiteral("ChiefComplaint"));
    a.History.AdmittingImpression = rs.text(QStringLiteral("AdmittingImpression"));
    a.History.Height = rs.text(QStringLiteral("Height"));
    a.History.Weight = rs.text(QStringLiteral("Weight"));
    a.History.FinalDiagnosis = rs.text(QStringLiteral("FinalDiagnosis"));
    a.History.procedures = rs.text(QStringLiteral("Procedures"));
    return true;
}

} // namespace

bool clsPatientSearch::readAdmission(db::Connection &conn, const QString &admissionId, AdmissionData &out)
{
    const QString id = admissionId.trimmed();
    if (id.isEmpty())
        return false;
    AdmissionData a;
    // The one rule of where a stay is kept says which table to read.
    if (!(rules::isOutPatientNumber(id) ? readVisitAsAdmission(conn, id, a) : readInPatient(conn, id, a)))
        return false;
    readPatient(conn, a.HospitalNumber, a.Patient);
    if (a.Age.trimmed().isEmpty())
        a.Age = ageOn(a.Patient.BirthDate, a.AdmissionDate);
    a.Patient.Age = a.Age;
    out = a;
    return true;
}

bool clsPatientSearch::readOutPatient(db::Connection &conn, const QString &admissionId, const QString &hospitalNumber,
                                      OutPatientData &out)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT O.IDNum, O.HospNum, O.AdmDate, O.DcrDate, O.BillingDate, O.Age, O.Doctor1, O.Doctor2, "
                       "O.Doctor3, HI.ChiefComplaint, HI.Diagnosis1 "
                       "FROM PATIENT_DATA..tbOutPatient O "
                       "LEFT OUTER JOIN PATIENT_DATA..tbOutpatientHistory HI ON HI.IDNum = O.IDNum "
                       "WHERE O.IDNum = ? AND O.HospNum = ?"),
        {admissionId.trimmed(), hospitalNumber.trimmed()});
    if (rs.eof())
        return false;
    OutPatientData o;
    o.IDNumber = rs.text(QStringLiteral("IDNum"));
    o.HospitalNumber = rs.text(QStringLiteral("HospNum"));
    o.AdmissionDate = dateOrInvalid(rs.dateTime(QStringLiteral("AdmDate")));
    o.DischargeDate = dateOrInvalid(rs.dateTime(QStringLiteral("DcrDate")));
    o.BillingDate = dateOrInvalid(rs.dateTime(QStringLiteral("BillingDate")));
    o.Doctor1 = readDoctor(conn, rs.text(QStringLiteral("Doctor1")));
    o.Doctor2 = readDoctor(conn, rs.text(QStringLiteral("Doctor2")));
    o.Doctor3 = readDoctor(conn, rs.text(QStringLiteral("Doctor3")));
    o.OPDHistory.ChiefComplaint = rs.text(QStringLiteral("ChiefComplaint"));
    o.OPDHistory.Diagnosis1.Description = rs.text(QStringLiteral("Diagnosis1"));
    const QString age = rs.text(QStringLiteral("Age"));
    readPatient(conn, o.HospitalNumber, o.Patient);
    o.Patient.Age = age.trimmed().isEmpty() ? ageOn(o.Patient.BirthDate, o.AdmissionDate) : age;
    out = o;
    return true;
}

// ---------------------------------------------------------------- records

class clsPatientSearch::Admission_ : public components::AdmissionRecord {
public:
    explicit Admission_(std::function<db::Connection &()> conn) : m_conn(std::move(conn)) {}

    bool load(const QString &admissionId) { return readAdmission(m_conn(), admissionId, m_data); }

    void Refresh() override
    {
        if (!m_data.IDNumber.isEmpty())
            load(m_data.IDNumber);
    }
    void RefreshPatient() override
    {
        if (!m_data.HospitalNumber.isEmpty()) {
            const QString age = m_data.Patient.Age;
            if (readPatient(m_conn(), m_data.HospitalNumber, m_data.Patient))
                m_data.Patient.Age = age;
        }
    }

    bool DischargePatient(const QString &admissionId, const QString &dischargeDateTime, const QString &resultCode,
                          const QString &dispositionCode, const QString &userId, const QString &roomId,
                          const QString &doctorCode) override
    {
        return DischargePatientOn(m_conn(), admissionId, dischargeDateTime, resultCode, dispositionCode, userId, roomId,
                                  doctorCode);
    }

    bool DischargePatientOn(db::Connection &conn, const QString &admissionId, const QString &dischargeDateTime,
                            const QString &resultCode, const QString &dispositionCode, const QString &userId,
                            const QString &roomId, const QString &doctorCode) override
    {
        Q_UNUSED(roomId);
        Q_UNUSED(doctorCode);
        const QDateTime when = text::parseOldDateTime(dischargeDateTime);
        if (!when.isValid())
            return false;
        // Only a stay not discharged yet is discharged: the count tells. A
        // visit kept on the ward keeps the same of its discharge in its own
        // record, where the one rule of where a stay is kept finds it.
        const int changed = db::changeWhere(
            conn,
            QStringLiteral("UPDATE %1 SET DcrDate = ?, ResultID = ?, DispositionID = ?, DischargedBy = ? "
                           "WHERE IDNum = ? AND DcrDate IS NULL")
                .arg(rules::stayTablesOf(admissionId).stay),
            {when, resultCode.trimmed(), dispositionCode.trimmed(), userId.trimmed(), admissionId.trimmed()});
        // Read back through the same connection: another one would not see
        // the discharge before the caller commits.
        if (changed > 0 && admissionId.trimmed() == m_data.IDNumber.trimmed()) {
            const QString loaded = m_data.IDNumber;
            readAdmission(conn, loaded, m_data);
        }
        return changed > 0;
    }

private:
    std::function<db::Connection &()> m_conn;
};

class clsPatientSearch::OutPatient_ : public components::OutPatientRecord {
public:
    explicit OutPatient_(std::function<db::Connection &()> conn) : m_conn(std::move(conn)) {}

    bool OpenOutPatient(const QString &admissionId, const QString &hospitalNumber) override
    {
        return readOutPatient(m_conn(), admissionId, hospitalNumber, m_data);
    }
    void Refresh() override
    {
        if (!m_data.IDNumber.isEmpty())
            readOutPatient(m_conn(), m_data.IDNumber, m_data.HospitalNumber, m_data);
    }
    bool LoadPatient(const QString &hospitalNumber) override
    {
        const QString age = m_data.Patient.Age;
        if (!readPatient(m_conn(), hospitalNumber, m_data.Patient))
            return false;
        m_data.Patient.Age = age;
        return true;
    }
    void RefreshPatient() override
    {
        if (!m_data.Patient.HospitalNumber.isEmpty())
            LoadPatient(m_data.Patient.HospitalNumber);
    }

private:
    std::function<db::Connection &()> m_conn;
};

class clsPatientSearch::Master_ : public components::PatientMasterRecord {
public:
    explicit Master_(std::function<db::Connection &()> conn) : m_conn(std::move(conn)) {}

    bool LoadPatient(const QString &hospitalNumber) override
    {
        return readPatient(m_conn(), hospitalNumber, m_data);
    }
    void Refresh() override
    {
        if (!m_data.HospitalNumber.isEmpty())
            readPatient(m_conn(), m_data.HospitalNumber, m_data);
    }

private:
    std::function<db::Connection &()> m_conn;
};

// ---------------------------------------------------------------- component

clsPatientSearch::clsPatientSearch()
{
    auto conn = [this]() -> db::Connection & { return this->conn(); };
    m_admission = std::make_unique<Admission_>(conn);
    m_outPatient = std::make_unique<OutPatient_>(conn);
    m_master = std::make_unique<Master_>(conn);
}

clsPatientSearch::~clsPatientSearch() = default;

db::Connection &clsPatientSearch::conn() const
{
    if (db::Connection *c = connection())
        return *c;
    return shell::connection();
}

components::AdmissionRecord &clsPatientSearch::Admission()
{
    return *m_admission;
}

components::OutPatientRecord &clsPatientSearch::OutPatient()
{
    return *m_outPatient;
}

components::PatientMasterRecord &clsPatientSearch::PatientMaster()
{
    return *m_master;
}

bool clsPatientSearch::ValidateAdmission(const QString &admissionId)
{
    return m_admission->load(admissionId);
}

bool clsPatientSearch::ValidatePatient(const QString &hospitalNumber)
{
    return m_master->LoadPatient(hospitalNumber);
}

bool clsPatientSearch::ValidateRoom(const QString &roomId)
{
    QString id = roomId.trimmed();
    if (id.isEmpty()) {
        id = pickRoom ? pickRoom() : frmRoomList::pick(conn());
        if (id.trimmed().isEmpty())
            return false;
    }
    return readRoom(conn(), id, m_room);
}

std::unique_ptr<components::AdmissionRecord> clsPatientSearch::FindAdmission(const QString &admissionId)
{
    auto record = std::make_unique<Admission_>([this]() -> db::Connection & { return conn(); });
    if (!record->load(admissionId))
        return nullptr;
    return record;
}

std::unique_ptr<components::OutPatientRecord> clsPatientSearch::FindOutPatient(const QString &admissionId,
                                                                               const QString &hospitalNumber)
{
    auto record = std::make_unique<OutPatient_>([this]() -> db::Connection & { return conn(); });
    if (!record->OpenOutPatient(admissionId, hospitalNumber))
        return nullptr;
    return record;
}

std::unique_ptr<components::PatientMasterRecord> clsPatientSearch::FindPatient(const QString &hospitalNumber)
{
    auto record = std::make_unique<Master_>([this]() -> db::Connection & { return conn(); });
    if (!record->LoadPatient(hospitalNumber))
        return nullptr;
    return record;
}

} // namespace patients

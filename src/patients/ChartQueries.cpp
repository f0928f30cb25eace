/*
 * Gathers from the hospital database what the chart shows of one stay. loadChartHeader takes the
 * stay from the patient component, then adds the account text, the diet and the membership with
 * its PhilHealth status through the smaller functions here, which can also be called alone.
 * Nothing is kept between calls: each function works on the connection it is given. Several
 * answers depend on whether the number is a visit's or an admission's, which decides the table
 * read or the rule applied.
 */
#include "patients/ChartQueries.h"

#include "patients/clsPatientSearch.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/stays/StayNumber.h"
#include "platform/text/OldForms.h"
#include "rules/AccountChecks.h"
#include "rules/SaveGates.h"

namespace patients {

QString philhealthStatus(const QString &admissionId, const QString &membership, bool hasMaster2Row,
                         const QString &master2)
{
    // Trimmed and upper-cased for the test only, so "123b " counts as a visit just as "123B" does.
    const QString id = admissionId.trimmed().toUpper();
    if (!id.endsWith(QLatin1Char('B'))) {
        const QString status = membership.trimmed();
        // An admission shows its membership text itself, whatever it says, and tbMaster2 has no
        // part in it.
        return QLatin1Char(' ') + (status.isEmpty() ? QStringLiteral("NON-PHIC") : status);
    }
    // A visit: the patient master's membership when it is recorded; with
    // nothing recorded anywhere the patient is not known to be a member.
    const QString value = hasMaster2Row ? master2.trimmed() : membership.trimmed();
    // A tbMaster2 row decides alone: "0" or blank gives " NON-PHIC" even when the stay has a
    // membership, and "1" gives " WITH-PHIC". Without a row, a membership text that is not blank
    // is enough.
    const bool member = hasMaster2Row ? !(value.isEmpty() || value == QLatin1String("0")) : !value.isEmpty();
    return QLatin1Char(' ') + (member ? QStringLiteral("WITH-PHIC") : QStringLiteral("NON-PHIC"));
}

ShownHistory readShownHistory(db::Connection &conn, const QString &admissionId)
{
    // The header's own reading of the stay (the patient component's), on the
    // connection given: what a save compares is read as what it shows was.
    components::AdmissionData stay;
    // A stay that cannot be read gives four empty texts, which a caller cannot tell from a stay
    // with nothing recorded.
    if (!clsPatientSearch::readAdmission(conn, admissionId, stay))
        return {};
    const components::HistoryRecord &h = stay.History;
    return {h.AdmittingDiagnosis, h.ChiefComplaint, h.Height, h.Weight};
}

QString dietOf(db::Connection &conn, const QString &admissionId)
{
    // The outer join keeps the ward row when its DietID has no entry in tbCoDiet; Diet is then
    // Null in that row.
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID "
                       "where tbpatient2.Idnum = ?"),
        {admissionId});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Diet"));
}

MembershipStatus loadMembershipStatus(db::Connection &conn, const QString &admissionId, const QString &hospitalNumber)
{
    MembershipStatus out;
    const QString id = admissionId.trimmed();
    const db::Recordset membership =
        conn.callProcedure(QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership"), {id});
    // With no row both texts stay empty, and an admission's status then becomes " NON-PHIC".
    if (!membership.eof()) {
        out.membership = membership.text(QStringLiteral("Membership"));
        out.admissionType = membership.text(QStringLiteral("ADMType"));
    }
    bool hasMaster2 = false;
    QString master2;
    // This test must agree with the one in philhealthStatus. If a visit were missed here,
    // hasMaster2 would stay false and the status would be judged on the membership instead of the
    // patient master.
    if (id.toUpper().endsWith(QLatin1Char('B'))) {
        // Isnull makes a row without a value read as '0', not a member. That differs from having
        // no row at all, which hasMaster2 records.
        const db::Recordset rs = conn.open(
            QStringLiteral("Select Isnull(Philhealth,'0') As Philhealth From PATIENT_DATA..tbMaster2 Where Hospnum = ?"),
            {hospitalNumber.trimmed()});
        hasMaster2 = !rs.eof();
        if (hasMaster2)
            master2 = rs.text(QStringLiteral("Philhealth"));
    }
    out.philhealth = philhealthStatus(id, out.membership, hasMaster2, master2);
    return out;
}

QString accountText(db::Connection &conn, const QString &admissionId)
{
    // Declared outside the try so that a failure in the second query still returns the first
    // account's text.
    QString text;
    try {
        // A visit's account is kept with the visit, which has one account
        // only: "PERSONAL" or its company, as an admission's first.
        const bool visit = stays::isVisitNumber(admissionId);
        // The two statements differ only in the table, tbOutPatient for a visit and tbpatient for
        // an admission. The company is joined on the first account number, and stays an empty text
        // when TBCOCOMPANY has no match.
        db::Recordset rs = conn.open(
            visit ? QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, "
                                   "ISNULL(C.COMPANY,'') as CompanyName  From PATIENT_DATA..tbOutPatient P  "
                                   "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUM  Where Idnum = ?")
                  : QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, "
                                   "ISNULL(C.COMPANY,'') as CompanyName  From PATIENT_DATA..tbpatient P  "
                                   "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUM  Where Idnum = ?"),
            {admissionId});
        if (!rs.eof()) {
            // An account number equal to the patient's own hospital number means a personal
            // account: with HospNum "1001", AccountNum "1001" gives "PERSONAL", while "C20" gives
            // the company's name.
            text = rs.text(QStringLiteral("AccountNum")) == rs.text(QStringLiteral("HospNum"))
                       ? QStringLiteral("PERSONAL")
                       : rs.text(QStringLiteral("CompanyName"));
        }
        if (visit)
            return text;
        // Same reading for the second account, AccountNumII, which is looked up for admissions
        // only.
        rs = conn.open(
            QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(AccountNumII,'') as AccountNum, "
                           "ISNULL(C.COMPANY,'') as CompanyName  From PATIENT_DATA..tbpatient P  "
                           "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUMII  Where Idnum = ?"),
            {admissionId});
        if (!rs.eof()) {
            const QString second = rs.text(QStringLiteral("AccountNum"));
            // The second account is added behind a slash, so a personal first account with a
            // company as the second reads "PERSONAL/" and the company's name. A blank second
            // number adds nothing, not even the slash.
            if (second == rs.text(QStringLiteral("HospNum")))
                text += QStringLiteral("/PERSONAL");
            else if (!second.trimmed().isEmpty())
                text += QLatin1Char('/') + rs.text(QStringLiteral("CompanyName"));
        }
    } catch (const db::DbError &) {
        // What was found stands.
    }
    return text;
}

ChartHeaderData loadChartHeader(db::Connection &conn, components::PatientSearch *patients, const QString &admissionId,
                                const QString &hospitalNumber, bool hmoRate)
{
    ChartHeaderData h;
    if (!patients)
        return h;
    // The component's current admission follows the chart for the windows
    // that read it; the chart itself keeps a record of its own.
    patients->Admission().Refresh();
    // Stays null when the number is not validated or the record is not found. In both cases the
    // header goes back with found still false and the rest blank.
    std::unique_ptr<components::AdmissionRecord> own;
    if (patients->ValidateAdmission(admissionId))
        own = patients->FindAdmission(admissionId);
    if (!own)
        return h;
    h.found = true;
    const components::AdmissionData &a = own->data();
    ChartPatientContext &p = h.patient;
    p.admissionId = admissionId;
    p.hospitalNumber = hospitalNumber;
    p.patientName = a.Patient.fullName();
    h.sex = a.Patient.Sex;
    h.civilStatus = a.Patient.CivilStatus.Description;
    // A date that was not recorded is invalid and must become an empty text here instead of being
    // formatted.
    h.birthDate = a.Patient.BirthDate.isValid() ? text::usDate(a.Patient.BirthDate.date()) : QString();
    h.admittingDiagnosis = a.History.AdmittingDiagnosis;
    h.chiefComplaint = a.History.ChiefComplaint;
    h.impression = a.History.AdmittingImpression;
    h.height = a.History.Height;
    h.weight = a.History.Weight;
    h.age = a.Age;
    h.room = a.Room.RoomID;
    h.dateAdmitted = a.AdmissionDate.isValid() ? text::usDateTime(a.AdmissionDate) : QString();
    h.dateDischarged = a.DischargeDate.isValid() ? text::usDateTime(a.DischargeDate) : QString();
    h.mannerOfAdmission = a.HowAdmitted.Description;
    h.admittingDoctor = a.AdmittingDoctor.CompleteName;
    h.attendingDoctor1 = a.AttendingDoctor1.CompleteName;
    h.attendingDoctor2 = a.AttendingDoctor2.CompleteName;

    p.admissionDate = a.AdmissionDate;
    p.dischargeDate = a.DischargeDate;
    p.roomId = a.Room.RoomID;
    p.roomClassId = a.Room.RoomClassID;
    // The switch is tested first, so the HMO query runs only when it is on. Only the class is
    // replaced by "H"; the rate set below remains the room's own.
    if (hmoRate && rules::isHmoPatient(conn, admissionId))
        p.roomClassId = QStringLiteral("H");
    p.roomRate = a.Room.RoomRate;
    p.attendingDoctorCode = a.AttendingDoctor1.Code;
    // Ownership of the same record passes to the patient context, and own is null from here on.
    // The record lives as long as some copy of the context's pointer does.
    p.admission = std::shared_ptr<components::AdmissionRecord>(std::move(own));

    // When the patient master is not found, the address, blood type and account stay empty. The
    // account query is then not run, although it needs only the admission number.
    if (const auto master = patients->FindPatient(hospitalNumber)) {
        p.address = master->Address().CompleteAddress;
        h.bloodType = master->BloodType();
        h.account = accountText(conn, admissionId);
    }
    // Unlike accountText, the two readings from here on let a database error through, and the
    // caller then gets no header at all.
    h.diet = dietOf(conn, admissionId);
    const MembershipStatus m = loadMembershipStatus(conn, admissionId, hospitalNumber);
    p.membership = m.membership;
    p.admissionType = m.admissionType;
    h.philhealth = m.philhealth;
    return h;
}

QString precautionsHistoryOf(const QString &admissionId)
{
    // "123B" followed by a blank picks the admission's history table, although other functions
    // here trim first. The empty test comes first because back() may not be called on an empty
    // text.
    const bool blanksAfter = !admissionId.isEmpty() && admissionId.back().isSpace();
    return stays::tablesFor(stays::isVisitNumber(admissionId) && !blanksAfter).history;
}

QString precautionsOf(db::Connection &conn, const QString &admissionId)
{
    // A table name cannot be a bound parameter, so it is put into the statement, and it comes from
    // the fixed choice of stays::tablesFor. The number is trimmed only for the comparison, after
    // the untrimmed one has chosen the table.
    const db::Recordset rs =
        conn.open(QStringLiteral("SELECT Precautions FROM %1 WHERE IDNum = ?").arg(precautionsHistoryOf(admissionId)),
                  {admissionId.trimmed()});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Precautions"));
}

bool hasRemoteControlCharges(db::Connection &conn, const QString &admissionId)
{
    return rules::hasRemoteControlCharges(conn, admissionId);
}

QList<QPair<QString, QString>> departmentsFrom(db::Connection &conn, const QString &procedure, const db::Params &args)
{
    QList<QPair<QString, QString>> out;
    db::Recordset rs = conn.callProcedure(procedure, args);
    // The list keeps the procedure's order and any repeated rows; no rows give an empty list.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.append({rs.text(QStringLiteral("RevenueID")), rs.text(QStringLiteral("ItemName"))});
    return out;
}

} // namespace patients

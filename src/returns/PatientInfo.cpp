/*
 * Looks up one stay by its number and returns the patient, ward, doctor and room as trimmed text.
 * The number itself decides which stay table is read, and a blank or unknown number gives no
 * value.
 */
#include "returns/PatientInfo.h"

#include "platform/db/Connection.h"
#include "rules/AccountChecks.h"

namespace returns {

namespace {

// The stay's row with its patient, ward and room: an admission among the
// in-patients, or an emergency-room or out-patient visit among the
// out-patients, whose attending doctor is its first doctor.
db::Recordset stayRow(db::Connection &conn, const QString &id)
{
    const rules::StayTables tables = rules::stayTablesOf(id);
    // Only the doctor column and the table name are put into the text; the number is bound as a
    // parameter. The outer joins keep a stay whose patient, station or room row is missing, and
    // ISNULL stops one missing name part from making the whole name null.
    return conn.open(
        QStringLiteral("SELECT A.IDNum, A.HospNum, ISNULL(A.StationID, '') AS StationID, ISNULL(S.Station, '') AS Station, "
                       "ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '') AS Name, "
                       "ISNULL(A.%1, '') AS Doctor, ISNULL(A.RoomID, '') AS RoomID, "
                       "ISNULL(R.RoomClassID, '') AS RoomClass, ISNULL(A.Age, '') AS Age, ISNULL(M.Sex, '') AS Sex "
                       "FROM %2 A "
                       "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = A.HospNum "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoStation S ON S.StationID = A.StationID "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = A.RoomID "
                       "WHERE A.IDNum = ?")
            .arg(tables.visit ? QStringLiteral("Doctor1") : QStringLiteral("AttendingDr1"), tables.stay),
        {id});
}

} // namespace

std::optional<PatientInfo> LoadInfo(db::Connection &conn, const QString &admissionNumber)
{
    const QString id = admissionNumber.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const db::Recordset rs = stayRow(conn, id);
    if (rs.eof())
        return std::nullopt;
    PatientInfo p;
    // Fields are read by position, so this order must follow the SELECT list. RoomNumber takes
    // RoomID and Room takes the room's class. Without a patient row the name is trimmed down to a
    // lone comma.
    p.AdmissionNumber = rs.text(0).trimmed();
    p.HospitalNumber = rs.text(1).trimmed();
    p.StationID = rs.text(2).trimmed();
    p.Station = rs.text(3).trimmed();
    p.PatientName = rs.text(4).trimmed();
    p.Doctor = rs.text(5).trimmed();
    p.RoomNumber = rs.text(6).trimmed();
    p.Room = rs.text(7).trimmed();
    p.Age = rs.text(8).trimmed();
    p.Sex = rs.text(9).trimmed();
    return p;
}

} // namespace returns

#include "returns/PatientInfo.h"

#include "platform/db/Connection.h"

namespace returns {

std::optional<PatientInfo> LoadInfo(db::Connection &conn, const QString &admissionNumber)
{
    const QString id = admissionNumber.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT A.IDNum, A.HospNum, ISNULL(A.StationID, '') AS StationID, ISNULL(S.Station, '') AS Station, "
                       "ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '') AS Name, "
                       "ISNULL(A.AttendingDr1, '') AS Doctor, ISNULL(A.RoomID, '') AS RoomID, "
                       "ISNULL(R.RoomClassID, '') AS RoomClass, ISNULL(A.Age, '') AS Age, ISNULL(M.Sex, '') AS Sex "
                       "FROM PATIENT_DATA..tbPatient A "
                       "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = A.HospNum "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoStation S ON S.StationID = A.StationID "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = A.RoomID "
                       "WHERE A.IDNum = ?"),
        {id});
    if (rs.eof())
        return std::nullopt;
    PatientInfo p;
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

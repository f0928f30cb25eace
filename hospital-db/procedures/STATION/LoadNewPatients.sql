-- The admissions of a station that wait for the ward's acknowledgement. A
-- visit the ward keeps is on the ward's patient list without one, so it
-- never waits here.
-- Columns by position: hospital number, admission number, name, admission
-- date-time, room.
CREATE PROCEDURE STATION..LoadNewPatients
    @StationID varchar(10)
AS
SELECT P.HospNum, P.IDNum,
       RTRIM(ISNULL(M.LastName, '')) + ', ' + RTRIM(ISNULL(M.FirstName, '')) + ' ' + RTRIM(ISNULL(M.MiddleName, '')) AS PatientName,
       P.AdmDate, P.RoomID
FROM PATIENT_DATA..tbPatient P
INNER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
WHERE P.StationID = @StationID AND P.StationAcknowledged IS NULL AND P.DcrDate IS NULL
ORDER BY P.AdmDate, P.IDNum;

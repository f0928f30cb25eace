-- Prepares the discharge report of a ward for a day: the patients the ward
-- discharged on that date, for this desktop (earlier rows of this desktop
-- are dropped first). The ward's patients are its admissions and the
-- emergency-room or out-patient visits moved into one of its rooms (kept in
-- tbOutPatient, with their result, disposition and discharging user as an
-- admission's).
CREATE PROCEDURE STATION..Nurse_dischargeList
    @StationCode varchar(10),
    @ReportDate datetime
AS
DELETE FROM STATION..tbNurseDischargeList WHERE Hostname = HOST_NAME();
INSERT INTO STATION..tbNurseDischargeList (Hostname, StationID, ReportDate, IDNum, HospNum, PatientName, RoomID,
                                           AdmDate, DcrDate, ResultID, DispositionID, DischargedBy)
SELECT HOST_NAME(), @StationCode, @ReportDate, P.IDNum, P.HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')),
       P.RoomID, P.AdmDate, P.DcrDate, P.ResultID, P.DispositionID, P.DischargedBy
FROM PATIENT_DATA..tbPatient P
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
WHERE P.StationID = @StationCode
  AND P.DcrDate >= @ReportDate
  AND P.DcrDate < DATEADD(day, 1, @ReportDate)
UNION ALL
SELECT HOST_NAME(), @StationCode, @ReportDate, O.IDNum, O.HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')),
       O.RoomID, O.AdmDate, O.DcrDate, O.ResultID, O.DispositionID, O.DischargedBy
FROM PATIENT_DATA..tbOutPatient O
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
WHERE O.StationID = @StationCode
  AND O.DcrDate >= @ReportDate
  AND O.DcrDate < DATEADD(day, 1, @ReportDate);

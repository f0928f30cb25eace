-- Prepares the census of a ward for a day: every patient who was in the ward
-- during the day, marked admitted that day, discharged that day or still in
-- the ward at its end; for this desktop (earlier rows of this desktop are
-- dropped first). The ward's patients are its admissions and the
-- emergency-room or out-patient visits moved into one of its rooms (kept in
-- tbOutPatient).
CREATE PROCEDURE PATIENT_DATA..sp_Adm_CensusByStation
    @CensusDate datetime,
    @StationCode varchar(10)
AS
DELETE FROM PATIENT_DATA..tbAdmCensusByStation WHERE Hostname = HOST_NAME();
INSERT INTO PATIENT_DATA..tbAdmCensusByStation (Hostname, StationID, CensusDate, IDNum, HospNum, PatientName, RoomID,
                                                AdmDate, DcrDate, AdmittedToday, DischargedToday, Remaining)
SELECT HOST_NAME(), @StationCode, @CensusDate, P.IDNum, P.HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')),
       P.RoomID, P.AdmDate, P.DcrDate,
       CASE WHEN P.AdmDate >= @CensusDate THEN 1 ELSE 0 END,
       CASE WHEN P.DcrDate < DATEADD(day, 1, @CensusDate) THEN 1 ELSE 0 END,
       CASE WHEN P.DcrDate IS NULL OR P.DcrDate >= DATEADD(day, 1, @CensusDate) THEN 1 ELSE 0 END
FROM PATIENT_DATA..tbPatient P
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
WHERE P.StationID = @StationCode
  AND P.AdmDate < DATEADD(day, 1, @CensusDate)
  AND (P.DcrDate IS NULL OR P.DcrDate >= @CensusDate)
UNION ALL
SELECT HOST_NAME(), @StationCode, @CensusDate, O.IDNum, O.HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')),
       O.RoomID, O.AdmDate, O.DcrDate,
       CASE WHEN O.AdmDate >= @CensusDate THEN 1 ELSE 0 END,
       CASE WHEN O.DcrDate < DATEADD(day, 1, @CensusDate) THEN 1 ELSE 0 END,
       CASE WHEN O.DcrDate IS NULL OR O.DcrDate >= DATEADD(day, 1, @CensusDate) THEN 1 ELSE 0 END
FROM PATIENT_DATA..tbOutPatient O
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
WHERE O.StationID = @StationCode
  AND O.AdmDate < DATEADD(day, 1, @CensusDate)
  AND (O.DcrDate IS NULL OR O.DcrDate >= @CensusDate);

-- The ward's patients with a final discharge order (sent, processed or
-- forwarded) whose discharge instructions and medication sheet are not
-- written yet: those still in the ward and those discharged today, from the
-- server's midnight to the next (the last 24 hours would bring back, in the
-- morning, patients who went home last night). Every desktop polls this every
-- few seconds for years: the still admitted and the day's discharges are
-- branches of their own, each seeking its range of the ward's index by
-- discharge date (named: with a table's statistics older than its rows, a
-- scan in the order of admission numbers can look cheaper), so that the
-- ward's past stays are never read. The ward's patients are its admissions
-- and the emergency-room or out-patient visits moved into one of its rooms
-- (kept in tbOutPatient, whose first doctor is the attending one). Columns by
-- position: admission no., hospital no., patient name, date discharged (Null
-- while in the ward), date ordered, date admitted, room, attending doctor.
CREATE PROCEDURE Station..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet
    @StationCode varchar(10)
AS
SELECT P.IDNum,
       P.HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')) AS [Patient Name],
       P.DcrDate AS [Date Discharged],
       (SELECT MAX(N.NoticeDate) FROM STATION..TBNURSEDISCHARGENOTICE N
         WHERE N.IDNUM = P.IDNum AND N.RECORDSTATUS IN ('F', 'P', 'Y')) AS [Date Ordered],
       P.AdmDate AS [Date Admitted],
       P.RoomID AS Room,
       P.AttendingDr1 AS Doctor
FROM PATIENT_DATA..tbPatient P WITH (INDEX(ix_station))
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
WHERE P.StationID = @StationCode
  AND P.DcrDate IS NULL
  AND EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N
               WHERE N.IDNUM = P.IDNum AND N.RECORDSTATUS IN ('F', 'P', 'Y'))
  AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseDischargeInstructions D WHERE D.IDNum = P.IDNum)
UNION ALL
SELECT P.IDNum,
       P.HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')),
       P.DcrDate,
       (SELECT MAX(N.NoticeDate) FROM STATION..TBNURSEDISCHARGENOTICE N
         WHERE N.IDNUM = P.IDNum AND N.RECORDSTATUS IN ('F', 'P', 'Y')),
       P.AdmDate,
       P.RoomID,
       P.AttendingDr1
FROM PATIENT_DATA..tbPatient P WITH (INDEX(ix_station))
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
WHERE P.StationID = @StationCode
  AND P.DcrDate >= DATEADD(day, DATEDIFF(day, 0, GETDATE()), 0)
  AND P.DcrDate < DATEADD(day, DATEDIFF(day, 0, GETDATE()) + 1, 0)
  AND EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N
               WHERE N.IDNUM = P.IDNum AND N.RECORDSTATUS IN ('F', 'P', 'Y'))
  AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseDischargeInstructions D WHERE D.IDNum = P.IDNum)
UNION ALL
SELECT O.IDNum,
       O.HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')),
       O.DcrDate,
       (SELECT MAX(N.NoticeDate) FROM STATION..TBNURSEDISCHARGENOTICE N
         WHERE N.IDNUM = O.IDNum AND N.RECORDSTATUS IN ('F', 'P', 'Y')),
       O.AdmDate,
       O.RoomID,
       O.Doctor1
FROM PATIENT_DATA..tbOutPatient O WITH (INDEX(ix_station))
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
WHERE O.StationID = @StationCode
  AND O.DcrDate IS NULL
  AND EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N
               WHERE N.IDNUM = O.IDNum AND N.RECORDSTATUS IN ('F', 'P', 'Y'))
  AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseDischargeInstructions D WHERE D.IDNum = O.IDNum)
UNION ALL
SELECT O.IDNum,
       O.HospNum,
       RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')),
       O.DcrDate,
       (SELECT MAX(N.NoticeDate) FROM STATION..TBNURSEDISCHARGENOTICE N
         WHERE N.IDNUM = O.IDNum AND N.RECORDSTATUS IN ('F', 'P', 'Y')),
       O.AdmDate,
       O.RoomID,
       O.Doctor1
FROM PATIENT_DATA..tbOutPatient O WITH (INDEX(ix_station))
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
WHERE O.StationID = @StationCode
  AND O.DcrDate >= DATEADD(day, DATEDIFF(day, 0, GETDATE()), 0)
  AND O.DcrDate < DATEADD(day, DATEDIFF(day, 0, GETDATE()) + 1, 0)
  AND EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N
               WHERE N.IDNUM = O.IDNum AND N.RECORDSTATUS IN ('F', 'P', 'Y'))
  AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseDischargeInstructions D WHERE D.IDNum = O.IDNum)
ORDER BY IDNum;

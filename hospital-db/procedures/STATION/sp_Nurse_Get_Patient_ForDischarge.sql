-- The ward's patients whose discharge billing has processed (notice 'P')
-- and who are still in the ward: admissions, and emergency-room or
-- out-patient visits moved into one of the ward's rooms (kept in
-- tbOutPatient, whose first doctor is the attending one). Columns by
-- position for the discharge
-- list: admission no., hospital no., patient name, date ordered, "Good Up
-- To", date admitted, room, attending doctor, date cleared. The most overdue
-- patient comes first (a patient without a discharge slip last), so that the
-- main window's poll can judge the whole ward by the first row's "Good Up
-- To".
CREATE PROCEDURE Station..sp_Nurse_Get_Patient_ForDischarge
    @StationCode varchar(10)
AS
SELECT X.*
FROM (
    SELECT P.IDNum,
           P.HospNum,
           RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')) AS [Patient Name],
           (SELECT MAX(N.NoticeDate) FROM STATION..TBNURSEDISCHARGENOTICE N
             WHERE N.IDNUM = P.IDNum AND N.RECORDSTATUS = 'P') AS [Date Ordered],
           (SELECT MAX(S.GoodUpTo) FROM BILLING..tbBillDischargeSlip S WHERE S.IDNum = P.IDNum) AS [Good Up To],
           P.AdmDate AS [Date Admitted],
           P.RoomID AS Room,
           P.AttendingDr1 AS Doctor,
           (SELECT MAX(S.SlipDate) FROM BILLING..tbBillDischargeSlip S WHERE S.IDNum = P.IDNum) AS [Date Cleared]
    FROM PATIENT_DATA..tbPatient P
    LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
    WHERE P.StationID = @StationCode
      AND P.DcrDate IS NULL
      AND EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = P.IDNum AND N.RECORDSTATUS = 'P')
    UNION ALL
    SELECT O.IDNum,
           O.HospNum,
           RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')),
           (SELECT MAX(N.NoticeDate) FROM STATION..TBNURSEDISCHARGENOTICE N
             WHERE N.IDNUM = O.IDNum AND N.RECORDSTATUS = 'P'),
           (SELECT MAX(S.GoodUpTo) FROM BILLING..tbBillDischargeSlip S WHERE S.IDNum = O.IDNum),
           O.AdmDate,
           O.RoomID,
           O.Doctor1,
           (SELECT MAX(S.SlipDate) FROM BILLING..tbBillDischargeSlip S WHERE S.IDNum = O.IDNum)
    FROM PATIENT_DATA..tbOutPatient O
    LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
    WHERE O.StationID = @StationCode
      AND O.DcrDate IS NULL
      AND EXISTS (SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE N WHERE N.IDNUM = O.IDNum AND N.RECORDSTATUS = 'P')
) X
ORDER BY CASE WHEN X.[Good Up To] IS NULL THEN 1 ELSE 0 END, X.[Good Up To], X.IDNum;

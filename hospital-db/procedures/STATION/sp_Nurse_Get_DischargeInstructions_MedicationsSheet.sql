-- The stay's patient data for the discharge instructions and medication
-- sheet, with the sheet written so far (TransNum 0 when none): an
-- admission's, or an emergency-room or out-patient visit's (kept in
-- tbOutPatient with its own history, its first two doctors the physicians).
CREATE PROCEDURE Station..sp_Nurse_Get_DischargeInstructions_MedicationsSheet
    @IDNum varchar(20)
AS
SELECT ISNULL(CS.Description, '') AS CivilStatus,
       CASE WHEN M.Sex = 'M' THEN 'MALE' WHEN M.Sex = 'F' THEN 'FEMALE' ELSE '' END AS Sex,
       ISNULL(P.Age, '') AS Age,
       RTRIM(ISNULL(D1.Lastname + ', ' + D1.Firstname, '')
             + ISNULL(' / ' + D2.Lastname + ', ' + D2.Firstname, '')) AS Physician,
       ISNULL(H.FinalDiagnosis, '') AS FinalDiagnosis,
       ISNULL(S.Instructions, '') AS Instructions,
       ISNULL(S.Medications, '') AS Medications,
       ISNULL(S.CheckUpTo, '') AS CheckUpTo,
       ISNULL(S.CheckUpInOn, '') AS CheckUpInOn,
       ISNULL(S.TransNum, 0) AS TransNum
FROM PATIENT_DATA..tbPatient P
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
LEFT JOIN BUILD_FILE..tbCoCivilStatus CS ON CS.CivilStatusID = M.CivilStatusID
LEFT JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum
LEFT JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = P.AttendingDr1
LEFT JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = P.AttendingDr2
LEFT JOIN STATION..tbNurseDischargeInstructions S ON S.IDNum = P.IDNum
WHERE P.IDNum = @IDNum
UNION ALL
SELECT ISNULL(CS.Description, ''),
       CASE WHEN M.Sex = 'M' THEN 'MALE' WHEN M.Sex = 'F' THEN 'FEMALE' ELSE '' END,
       ISNULL(O.Age, ''),
       RTRIM(ISNULL(D1.Lastname + ', ' + D1.Firstname, '')
             + ISNULL(' / ' + D2.Lastname + ', ' + D2.Firstname, '')),
       ISNULL(H.FinalDiagnosis, ''),
       ISNULL(S.Instructions, ''),
       ISNULL(S.Medications, ''),
       ISNULL(S.CheckUpTo, ''),
       ISNULL(S.CheckUpInOn, ''),
       ISNULL(S.TransNum, 0)
FROM PATIENT_DATA..tbOutPatient O
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
LEFT JOIN BUILD_FILE..tbCoCivilStatus CS ON CS.CivilStatusID = M.CivilStatusID
LEFT JOIN PATIENT_DATA..tbOutpatientHistory H ON H.IDNum = O.IDNum
LEFT JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = O.Doctor1
LEFT JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = O.Doctor2
LEFT JOIN STATION..tbNurseDischargeInstructions S ON S.IDNum = O.IDNum
WHERE O.IDNum = @IDNum;

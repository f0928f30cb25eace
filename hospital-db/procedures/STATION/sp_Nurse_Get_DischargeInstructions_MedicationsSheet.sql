-- The admission's patient data for the discharge instructions and
-- medication sheet, with the sheet written so far (TransNum 0 when none).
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
WHERE P.IDNum = @IDNum;

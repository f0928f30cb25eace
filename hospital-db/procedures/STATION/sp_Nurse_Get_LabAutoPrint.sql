-- The laboratory results verified for the ward's patients (its admissions
-- and the visits it keeps) and not printed yet, oldest first. The
-- verified-results window uses the columns by position: patient, exam,
-- request time, charge slip, request number, admission.
CREATE PROCEDURE STATION..sp_Nurse_Get_LabAutoPrint
    @StationCode varchar(10)
AS
SELECT RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')) AS [Patient Name],
       V.ExamName AS [Examination],
       ISNULL((SELECT MAX(C.RequestDate) FROM STATION..tbNurseCommunicationFile C WHERE C.IDNum = V.IDNum AND C.RequestNum = V.RequestNum),
              V.VerifiedDate) AS [Date Requested],
       V.ChargeSlip AS [Charge Slip],
       V.RequestNum AS [Request No.],
       V.IDNum AS [Adm. No.],
       V.VerifiedBy AS [Verified By]
FROM STATION..tbNurseVerifiedResults V
LEFT JOIN PATIENT_DATA..tbPatient P ON P.IDNum = V.IDNum
LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IDNum = V.IDNum
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = COALESCE(P.HospNum, O.HospNum)
WHERE V.StationID = @StationCode AND V.SectionID = 'LB' AND V.PrintedDate IS NULL
ORDER BY V.VerifiedDate, V.ResultID;

-- The radiology results of one section (1 x-ray, 2 CT scan, 3 ultrasound)
-- verified for the ward's patients and not printed yet, oldest first, with
-- what the printed result shows of the patient. Used by position: patient,
-- exam, request time, charge slip, request number, admission, hospital
-- number, room, sex, age, address, civil status, attending doctor, reading
-- doctor.
CREATE PROCEDURE STATION..sp_Nurse_Get_RadiologyAutoPrint
    @StationCode varchar(10),
    @Type int
AS
SELECT RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')) AS [Patient Name],
       V.ExamName AS [Examination],
       ISNULL((SELECT MAX(C.RequestDate) FROM STATION..tbNurseCommunicationFile C WHERE C.RequestNum = V.RequestNum),
              V.VerifiedDate) AS [Date Requested],
       V.ChargeSlip AS [Charge Slip],
       V.RequestNum AS [Request No.],
       V.IDNum AS [Adm. No.],
       P.HospNum AS [Hospital No.],
       P.RoomID AS [Room],
       M.Sex,
       P.Age,
       M.Address,
       CS.Description AS [Civil Status],
       RTRIM(ISNULL(D.Lastname, '') + ', ' + ISNULL(D.Firstname, '') + ' ' + ISNULL(D.Middlename, '')) AS [Attending Doctor],
       (SELECT MAX(RTRIM(ISNULL(R.DrLastName, '') + ', ' + ISNULL(R.DrFirstName, '') + ' ' + ISNULL(R.DrMiddleName, '')))
          FROM (SELECT X.Requestnum, X.DrLastName, X.DrFirstName, X.DrMiddleName FROM RADIOLOGY..tbXRResult X WHERE @Type = 1
                UNION ALL
                SELECT C2.Requestnum, C2.DrLastName, C2.DrFirstName, C2.DrMiddleName FROM RADIOLOGY..tbCTResult C2 WHERE @Type = 2
                UNION ALL
                SELECT U.Requestnum, U.DrLastName, U.DrFirstName, U.DrMiddleName FROM RADIOLOGY..tbUlResult U WHERE @Type = 3) R
         WHERE R.Requestnum = V.RequestNum) AS [Radiologist]
FROM STATION..tbNurseVerifiedResults V
LEFT JOIN PATIENT_DATA..tbPatient P ON P.IDNum = V.IDNum
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
LEFT JOIN BUILD_FILE..tbCoCivilStatus CS ON CS.CivilStatusID = M.CivilStatusID
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.AttendingDr1
WHERE V.StationID = @StationCode AND V.PrintedDate IS NULL
  AND V.SectionID = CASE @Type WHEN 1 THEN 'XR' WHEN 2 THEN 'CT' WHEN 3 THEN 'US' ELSE '' END
ORDER BY V.VerifiedDate, V.ResultID;

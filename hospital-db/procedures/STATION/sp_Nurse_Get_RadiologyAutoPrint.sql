-- The radiology results of one section (1 x-ray, 2 CT scan, 3 ultrasound)
-- verified for the ward's patients and not printed yet, oldest first, with
-- what the printed result shows of the patient: of an admission or of a
-- visit the ward keeps (its first doctor attending). Used by position: patient,
-- exam, request time, charge slip, request number, admission, hospital
-- number, room, sex, age, address, civil status, attending doctor, reading
-- doctor.
CREATE PROCEDURE STATION..sp_Nurse_Get_RadiologyAutoPrint
    @StationCode varchar(10),
    @Type int
AS
SELECT RTRIM(ISNULL(M.LastName, '') + ', ' + ISNULL(M.FirstName, '') + ' ' + ISNULL(M.MiddleName, '')) AS [Patient Name],
       V.ExamName AS [Examination],
       ISNULL((SELECT MAX(C.RequestDate) FROM STATION..tbNurseCommunicationFile C WHERE C.IDNum = V.IDNum AND C.RequestNum = V.RequestNum),
              V.VerifiedDate) AS [Date Requested],
       V.ChargeSlip AS [Charge Slip],
       V.RequestNum AS [Request No.],
       V.IDNum AS [Adm. No.],
       COALESCE(P.HospNum, O.HospNum) AS [Hospital No.],
       COALESCE(P.RoomID, O.RoomID) AS [Room],
       M.Sex,
       COALESCE(P.Age, O.Age) AS Age,
       M.Address,
       CS.Description AS [Civil Status],
       RTRIM(ISNULL(D.Lastname, '') + ', ' + ISNULL(D.Firstname, '') + ' ' + ISNULL(D.Middlename, '')) AS [Attending Doctor],
       CASE WHEN COALESCE(X.Requestnum, C2.Requestnum, U.Requestnum) IS NULL THEN NULL
            ELSE RTRIM(ISNULL(COALESCE(X.DrLastName, C2.DrLastName, U.DrLastName), '') + ', '
                       + ISNULL(COALESCE(X.DrFirstName, C2.DrFirstName, U.DrFirstName), '') + ' '
                       + ISNULL(COALESCE(X.DrMiddleName, C2.DrMiddleName, U.DrMiddleName), '')) END AS [Radiologist]
FROM STATION..tbNurseVerifiedResults V
LEFT JOIN PATIENT_DATA..tbPatient P ON P.IDNum = V.IDNum
LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IDNum = V.IDNum
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = COALESCE(P.HospNum, O.HospNum)
LEFT JOIN BUILD_FILE..tbCoCivilStatus CS ON CS.CivilStatusID = M.CivilStatusID
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = COALESCE(P.AttendingDr1, O.Doctor1)
LEFT JOIN RADIOLOGY..tbXRResult X ON @Type = 1 AND X.Requestnum = V.RequestNum
LEFT JOIN RADIOLOGY..tbCTResult C2 ON @Type = 2 AND C2.Requestnum = V.RequestNum
LEFT JOIN RADIOLOGY..tbUlResult U ON @Type = 3 AND U.Requestnum = V.RequestNum
WHERE V.StationID = @StationCode AND V.PrintedDate IS NULL
  AND V.SectionID = CASE @Type WHEN 1 THEN 'XR' WHEN 2 THEN 'CT' WHEN 3 THEN 'US' ELSE '' END
ORDER BY V.VerifiedDate, V.ResultID;

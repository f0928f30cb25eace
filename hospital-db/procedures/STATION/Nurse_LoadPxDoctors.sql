-- Attending doctors 3 to 15 of an admission with their names: 3 to 5 from
-- the admission's AttendingDr5 to AttendingDr7, 6 to 15 from tbPatientDoctors.
-- An emergency-room or out-patient visit (kept in tbOutPatient) has a third
-- doctor (Doctor3) and no others. "" for a slot without a doctor.
CREATE PROCEDURE STATION..Nurse_LoadPxDoctors
    @IDNum varchar(20)
AS
SELECT
       ISNULL(P.AttendingDr5, '') AS ADr3Code,
       CASE ISNULL(P.AttendingDr5, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D3.Lastname, '') + ', ' + ISNULL(D3.Firstname, '') + ' ' + ISNULL(D3.Middlename, '')) END AS ADr3Name,
       ISNULL(P.AttendingDr6, '') AS ADr4Code,
       CASE ISNULL(P.AttendingDr6, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D4.Lastname, '') + ', ' + ISNULL(D4.Firstname, '') + ' ' + ISNULL(D4.Middlename, '')) END AS ADr4Name,
       ISNULL(P.AttendingDr7, '') AS ADr5Code,
       CASE ISNULL(P.AttendingDr7, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D5.Lastname, '') + ', ' + ISNULL(D5.Firstname, '') + ' ' + ISNULL(D5.Middlename, '')) END AS ADr5Name,
       ISNULL(S6.DoctorID, '') AS ADr6Code,
       CASE ISNULL(S6.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D6.Lastname, '') + ', ' + ISNULL(D6.Firstname, '') + ' ' + ISNULL(D6.Middlename, '')) END AS ADr6Name,
       ISNULL(S7.DoctorID, '') AS ADr7Code,
       CASE ISNULL(S7.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D7.Lastname, '') + ', ' + ISNULL(D7.Firstname, '') + ' ' + ISNULL(D7.Middlename, '')) END AS ADr7Name,
       ISNULL(S8.DoctorID, '') AS ADr8Code,
       CASE ISNULL(S8.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D8.Lastname, '') + ', ' + ISNULL(D8.Firstname, '') + ' ' + ISNULL(D8.Middlename, '')) END AS ADr8Name,
       ISNULL(S9.DoctorID, '') AS ADr9Code,
       CASE ISNULL(S9.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D9.Lastname, '') + ', ' + ISNULL(D9.Firstname, '') + ' ' + ISNULL(D9.Middlename, '')) END AS ADr9Name,
       ISNULL(S10.DoctorID, '') AS ADr10Code,
       CASE ISNULL(S10.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D10.Lastname, '') + ', ' + ISNULL(D10.Firstname, '') + ' ' + ISNULL(D10.Middlename, '')) END AS ADr10Name,
       ISNULL(S11.DoctorID, '') AS ADr11Code,
       CASE ISNULL(S11.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D11.Lastname, '') + ', ' + ISNULL(D11.Firstname, '') + ' ' + ISNULL(D11.Middlename, '')) END AS ADr11Name,
       ISNULL(S12.DoctorID, '') AS ADr12Code,
       CASE ISNULL(S12.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D12.Lastname, '') + ', ' + ISNULL(D12.Firstname, '') + ' ' + ISNULL(D12.Middlename, '')) END AS ADr12Name,
       ISNULL(S13.DoctorID, '') AS ADr13Code,
       CASE ISNULL(S13.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D13.Lastname, '') + ', ' + ISNULL(D13.Firstname, '') + ' ' + ISNULL(D13.Middlename, '')) END AS ADr13Name,
       ISNULL(S14.DoctorID, '') AS ADr14Code,
       CASE ISNULL(S14.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D14.Lastname, '') + ', ' + ISNULL(D14.Firstname, '') + ' ' + ISNULL(D14.Middlename, '')) END AS ADr14Name,
       ISNULL(S15.DoctorID, '') AS ADr15Code,
       CASE ISNULL(S15.DoctorID, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D15.Lastname, '') + ', ' + ISNULL(D15.Firstname, '') + ' ' + ISNULL(D15.Middlename, '')) END AS ADr15Name
FROM PATIENT_DATA..tbPatient P
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D3 ON D3.DoctorID = P.AttendingDr5
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D4 ON D4.DoctorID = P.AttendingDr6
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D5 ON D5.DoctorID = P.AttendingDr7
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S6 ON S6.IDNum = P.IDNum AND S6.Slot = 6
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D6 ON D6.DoctorID = S6.DoctorID
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S7 ON S7.IDNum = P.IDNum AND S7.Slot = 7
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D7 ON D7.DoctorID = S7.DoctorID
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S8 ON S8.IDNum = P.IDNum AND S8.Slot = 8
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D8 ON D8.DoctorID = S8.DoctorID
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S9 ON S9.IDNum = P.IDNum AND S9.Slot = 9
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D9 ON D9.DoctorID = S9.DoctorID
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S10 ON S10.IDNum = P.IDNum AND S10.Slot = 10
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D10 ON D10.DoctorID = S10.DoctorID
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S11 ON S11.IDNum = P.IDNum AND S11.Slot = 11
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D11 ON D11.DoctorID = S11.DoctorID
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S12 ON S12.IDNum = P.IDNum AND S12.Slot = 12
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D12 ON D12.DoctorID = S12.DoctorID
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S13 ON S13.IDNum = P.IDNum AND S13.Slot = 13
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D13 ON D13.DoctorID = S13.DoctorID
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S14 ON S14.IDNum = P.IDNum AND S14.Slot = 14
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D14 ON D14.DoctorID = S14.DoctorID
LEFT OUTER JOIN PATIENT_DATA..tbPatientDoctors S15 ON S15.IDNum = P.IDNum AND S15.Slot = 15
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D15 ON D15.DoctorID = S15.DoctorID
WHERE P.IDNum = RTRIM(@IDNum)
UNION ALL
SELECT ISNULL(O.Doctor3, ''),
       CASE ISNULL(O.Doctor3, '') WHEN '' THEN '' ELSE RTRIM(ISNULL(D3.Lastname, '') + ', ' + ISNULL(D3.Firstname, '') + ' ' + ISNULL(D3.Middlename, '')) END,
       '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', ''
FROM PATIENT_DATA..tbOutPatient O
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D3 ON D3.DoctorID = O.Doctor3
WHERE O.IDNum = RTRIM(@IDNum);

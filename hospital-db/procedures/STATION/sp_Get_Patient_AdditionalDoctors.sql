-- The stay's further attending doctors, with their names: an admission's
-- third and fourth, then those from the sixth on in slot order; a visit's
-- third (a visit keeps three).
CREATE PROCEDURE STATION..sp_Get_Patient_AdditionalDoctors
    @IDNum varchar(20)
AS
SELECT X.ID, RTRIM(ISNULL(D.Lastname, '') + ', ' + ISNULL(D.Firstname, '') + ' ' + ISNULL(D.Middlename, '')) AS Name, X.Slot
FROM (
    SELECT AttendingDr3 AS ID, 3 AS Slot FROM PATIENT_DATA..tbPatient
     WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND ISNULL(AttendingDr3, '') <> ''
    UNION ALL
    SELECT AttendingDr4 AS ID, 4 AS Slot FROM PATIENT_DATA..tbPatient
     WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND ISNULL(AttendingDr4, '') <> ''
    UNION ALL
    SELECT DoctorID AS ID, Slot FROM PATIENT_DATA..tbPatientDoctors
     WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND ISNULL(DoctorID, '') <> ''
    UNION ALL
    SELECT Doctor3 AS ID, 3 AS Slot FROM PATIENT_DATA..tbOutPatient
     WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND ISNULL(Doctor3, '') <> ''
) X
LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = X.ID
ORDER BY X.Slot;

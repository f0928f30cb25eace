-- Stores the doctors of an admission by slot: attending doctors 1 and 2,
-- 3 to 5 (AttendingDr5 to AttendingDr7), the admitting and the referring
-- doctor on the admission, attending doctors 6 to 15 in tbPatientDoctors.
-- A call with the ten-code form leaves doctors 6 to 15 empty. Every slot whose
-- doctor changes is dated in TBUPDATEDRLOGS. An emergency-room or out-patient
-- visit (kept in tbOutPatient) keeps its first, second and third doctors
-- (Doctor1 to Doctor3, from the first three slots); it has no place for the
-- others.
CREATE PROCEDURE STATION..sp_Nurse_Update_Patient_Doctors
    @IDNum varchar(20),
    @Dr0 varchar(20) = '',
    @Dr1 varchar(20) = '',
    @Dr2 varchar(20) = '',
    @Dr3 varchar(20) = '',
    @Dr4 varchar(20) = '',
    @Dr5 varchar(20) = '',
    @Dr6 varchar(20) = '',
    @Dr7 varchar(20) = '',
    @Dr8 varchar(20) = '',
    @Dr9 varchar(20) = '',
    @Dr10 varchar(20) = '',
    @Dr11 varchar(20) = '',
    @Dr12 varchar(20) = '',
    @Dr13 varchar(20) = '',
    @Dr14 varchar(20) = '',
    @Dr15 varchar(20) = '',
    @Dr16 varchar(20) = ''
AS
INSERT INTO STATION..TBUPDATEDRLOGS (IDNUM) SELECT RTRIM(@IDNum)
WHERE NOT EXISTS (SELECT 1 FROM STATION..TBUPDATEDRLOGS WHERE IDNUM = RTRIM(@IDNum));
UPDATE STATION..TBUPDATEDRLOGS
   SET DR2 = CASE WHEN ISNULL((SELECT ISNULL(AttendingDr2, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = RTRIM(@IDNum)),
                              (SELECT ISNULL(Doctor2, '') FROM PATIENT_DATA..tbOutPatient WHERE IDNum = RTRIM(@IDNum))) <> ISNULL(@Dr1, '') THEN GETDATE() ELSE DR2 END,
       DR3 = CASE WHEN ISNULL((SELECT ISNULL(AttendingDr5, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = RTRIM(@IDNum)),
                              (SELECT ISNULL(Doctor3, '') FROM PATIENT_DATA..tbOutPatient WHERE IDNum = RTRIM(@IDNum))) <> ISNULL(@Dr2, '') THEN GETDATE() ELSE DR3 END,
       DR4 = CASE WHEN (SELECT ISNULL(AttendingDr6, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = RTRIM(@IDNum)) <> ISNULL(@Dr3, '') THEN GETDATE() ELSE DR4 END,
       DR5 = CASE WHEN (SELECT ISNULL(AttendingDr7, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = RTRIM(@IDNum)) <> ISNULL(@Dr4, '') THEN GETDATE() ELSE DR5 END,
       DR16 = CASE WHEN (SELECT ISNULL(AdmittingDr, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = RTRIM(@IDNum)) <> ISNULL(@Dr5, '') THEN GETDATE() ELSE DR16 END,
       DR17 = CASE WHEN (SELECT ISNULL(ReferringDr, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = RTRIM(@IDNum)) <> ISNULL(@Dr6, '') THEN GETDATE() ELSE DR17 END,
       DR6 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 6), '') <> ISNULL(@Dr7, '') THEN GETDATE() ELSE DR6 END,
       DR7 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 7), '') <> ISNULL(@Dr8, '') THEN GETDATE() ELSE DR7 END,
       DR8 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 8), '') <> ISNULL(@Dr9, '') THEN GETDATE() ELSE DR8 END,
       DR9 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 9), '') <> ISNULL(@Dr10, '') THEN GETDATE() ELSE DR9 END,
       DR10 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 10), '') <> ISNULL(@Dr11, '') THEN GETDATE() ELSE DR10 END,
       DR11 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 11), '') <> ISNULL(@Dr12, '') THEN GETDATE() ELSE DR11 END,
       DR12 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 12), '') <> ISNULL(@Dr13, '') THEN GETDATE() ELSE DR12 END,
       DR13 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 13), '') <> ISNULL(@Dr14, '') THEN GETDATE() ELSE DR13 END,
       DR14 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 14), '') <> ISNULL(@Dr15, '') THEN GETDATE() ELSE DR14 END,
       DR15 = CASE WHEN ISNULL((SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum) AND Slot = 15), '') <> ISNULL(@Dr16, '') THEN GETDATE() ELSE DR15 END
 WHERE IDNUM = RTRIM(@IDNum);
UPDATE PATIENT_DATA..tbPatient
   SET AttendingDr1 = @Dr0,
       AttendingDr2 = @Dr1,
       AttendingDr5 = @Dr2,
       AttendingDr6 = @Dr3,
       AttendingDr7 = @Dr4,
       AdmittingDr = @Dr5,
       ReferringDr = @Dr6
 WHERE IDNum = RTRIM(@IDNum);
UPDATE PATIENT_DATA..tbOutPatient
   SET Doctor1 = @Dr0,
       Doctor2 = @Dr1,
       Doctor3 = @Dr2
 WHERE IDNum = RTRIM(@IDNum);
DELETE FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = RTRIM(@IDNum);
INSERT INTO PATIENT_DATA..tbPatientDoctors (IDNum, Slot, DoctorID)
SELECT IDNum, Slot, DoctorID FROM (
SELECT RTRIM(@IDNum) AS IDNum, 6 AS Slot, @Dr7 AS DoctorID UNION ALL
SELECT RTRIM(@IDNum), 7, @Dr8 UNION ALL
SELECT RTRIM(@IDNum), 8, @Dr9 UNION ALL
SELECT RTRIM(@IDNum), 9, @Dr10 UNION ALL
SELECT RTRIM(@IDNum), 10, @Dr11 UNION ALL
SELECT RTRIM(@IDNum), 11, @Dr12 UNION ALL
SELECT RTRIM(@IDNum), 12, @Dr13 UNION ALL
SELECT RTRIM(@IDNum), 13, @Dr14 UNION ALL
SELECT RTRIM(@IDNum), 14, @Dr15 UNION ALL
SELECT RTRIM(@IDNum), 15, @Dr16
) X
WHERE ISNULL(DoctorID, '') <> '';

-- Stages one radiology result for its printed report: one row for the
-- printing user, the admission (trimmed, as the report's parameter) and the
-- desktop that prints it. The caller has removed that desktop's earlier row.
CREATE PROCEDURE RADIOLOGY..SPRADIO_ResultPrint
    @PatientName varchar(160),
    @HospNum varchar(20),
    @AttendingDr varchar(160),
    @ExamName varchar(200),
    @CivilStatus varchar(20),
    @Age varchar(20),
    @Sex varchar(10),
    @AdmNum varchar(20),
    @XrayNum varchar(20),
    @RoomID varchar(20),
    @TransDate varchar(30),
    @Interpretation text,
    @Radiologist varchar(200),
    @Address varchar(300),
    @TelNum varchar(20),
    @XrayNum2 varchar(20),
    @ControlNum varchar(20),
    @UserID varchar(20),
    @Radiologist2 varchar(120),
    @Remarks varchar(500),
    @Spare21 varchar(100),
    @RadCode varchar(20),
    @Radiologist3 varchar(120),
    @Radiologist4 varchar(120)
AS
INSERT INTO RADIOLOGY..tbRadioResult (UserID, AdmNum, Hostname, PatientName, HospNum, AttendingDr, ExamName,
    CivilStatus, Age, Sex, XrayNum, RoomID, TransDate, Interpretation, Radiologist, Address, TelNum, XrayNum2,
    ControlNum, Radiologist2, Remarks, Spare21, RadCode, Radiologist3, Radiologist4)
VALUES (LTRIM(RTRIM(@UserID)), LTRIM(RTRIM(@AdmNum)), HOST_NAME(), @PatientName, @HospNum, @AttendingDr, @ExamName,
    @CivilStatus, @Age, @Sex, @XrayNum, @RoomID, @TransDate, @Interpretation, @Radiologist, @Address, @TelNum,
    @XrayNum2, @ControlNum, @Radiologist2, @Remarks, @Spare21, @RadCode, @Radiologist3, @Radiologist4);

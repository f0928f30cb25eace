-- Records a diet notice and makes its diet the patient's current one. The
-- counselling mark is kept as it is when the ward does not send one.
CREATE PROCEDURE STATION..Nurse_AppendDiet
    @IDNum varchar(20),
    @HospNum varchar(20),
    @DietID varchar(10),
    @NoticeDate datetime,
    @Remarks varchar(250),
    @PostedBy varchar(100),
    @ExtraMeal varchar(1),
    @Counseling varchar(1) = NULL
AS
INSERT INTO STATION..tbNurseDietNotice (IDNum, HospNum, DietID, NoticeDate, Remarks, PostedBy, ExtraMeal, DietCounseling)
VALUES (@IDNum, @HospNum, @DietID, @NoticeDate, @Remarks, @PostedBy, @ExtraMeal, @Counseling);
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum)
SELECT @IDNum WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient2 WHERE IDNum = @IDNum);
UPDATE PATIENT_DATA..tbPatient2
   SET DietID = @DietID, DietRemarks = @Remarks, isDietCounseling = ISNULL(@Counseling, isDietCounseling)
 WHERE IDNum = @IDNum;

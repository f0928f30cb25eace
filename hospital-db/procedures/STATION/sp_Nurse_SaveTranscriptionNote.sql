-- One line of a pharmacy transcription note. The cell texts arrive as the
-- window holds them (a quantity such as "1/2" stays text).
CREATE PROCEDURE STATION..sp_Nurse_SaveTranscriptionNote
    @HospNum varchar(20),
    @IDNum varchar(20),
    @PatientType varchar(1),
    @ItemID varchar(20),
    @Amount money,
    @Quantity varchar(10),
    @Dosage varchar(20),
    @Blank1 varchar(10),
    @TransDate datetime,
    @RevenueID varchar(10),
    @DoctorCode varchar(20),
    @Blank2 varchar(10),
    @UserID varchar(20),
    @Remarks varchar(200),
    @Description varchar(200),
    @StationID varchar(10),
    @Flag varchar(1),
    @GenericFlag varchar(5),
    @AssessNum varchar(20),
    @RoomID varchar(20)
AS
INSERT INTO STATION..tbNurseTranscription (HospNum, IDNum, PatientType, ItemID, Amount, Quantity, Dosage, TransDate,
    RevenueID, DoctorCode, UserID, Remarks, Description, StationID, Flag, GenericFlag, AssessNum, RoomID)
VALUES (@HospNum, @IDNum, @PatientType, @ItemID, @Amount, @Quantity, @Dosage, @TransDate, @RevenueID, @DoctorCode,
    @UserID, @Remarks, @Description, @StationID, @Flag, @GenericFlag, @AssessNum, @RoomID);

-- A ward's notice that a patient needs a dialysis treatment; it waits for
-- the dialysis unit (recordstatus Null).
CREATE PROCEDURE HEMODIALYSIS..sp_Save_Hemodialysis_Request
    @HospNum varchar(20),
    @IDNum varchar(20),
    @TransDate datetime,
    @Ward varchar(10),
    @Room varchar(20),
    @Class varchar(1),
    @HemoDateTime datetime,
    @Duration varchar(50),
    @AccessType varchar(1),
    @DialyzerID varchar(10),
    @ConsultantID varchar(20),
    @ResidentID varchar(20),
    @Diagnosis varchar(1000),
    @Dialysate varchar(1),
    @Heparin varchar(100),
    @Others varchar(1000),
    @ProtamineSulfate varchar(100),
    @TransactionType varchar(1),
    @PatientType varchar(1)
AS
INSERT INTO HEMODIALYSIS..tbHemo_Communication (HospNum, idnum, Transdate, Ward, Room, Class, HemoDateTime, Duration,
    AccessType, DialyzerID, ConsultantID, ResidentID, Diagnosis, Dialysate, Heparin, Others, ProtamineSulfate,
    TransactionType, PatientType, recordstatus)
VALUES (@HospNum, @IDNum, @TransDate, @Ward, @Room, @Class, @HemoDateTime, @Duration, @AccessType, @DialyzerID,
    @ConsultantID, @ResidentID, @Diagnosis, @Dialysate, @Heparin, @Others, @ProtamineSulfate, @TransactionType,
    @PatientType, NULL);

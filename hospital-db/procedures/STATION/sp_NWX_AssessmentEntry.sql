-- One open line of an assessment (cash, walk-in or clinical). The clinical
-- window adds the exam remarks and the specimen.
CREATE PROCEDURE STATION..sp_NWX_AssessmentEntry
    @HospNum varchar(20),
    @IDNum varchar(20),
    @PatientName varchar(100),
    @TransDate datetime,
    @ItemID varchar(20),
    @Quantity float,
    @AssessNum varchar(20),
    @Amount money,
    @UserID varchar(20),
    @RevenueID varchar(10),
    @RequestDocID varchar(20),
    @RequestDocName varchar(100),
    @Remarks varchar(1000) = '',
    @SpecimenID varchar(20) = ''
AS
INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, RecordStatus,
    HospNum, PatientName, UserID, RequestDocID, RequestDocName, Remarks, SpecimenID, Status)
VALUES (@AssessNum, @IDNum, @RevenueID, @ItemID, @Quantity, @Amount, @TransDate, NULL,
    @HospNum, @PatientName, @UserID, @RequestDocID, @RequestDocName, @Remarks, @SpecimenID, NULL);

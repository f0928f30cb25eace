-- Saves the admission's discharge instructions and medication sheet: the
-- sheet loaded (TransNum), or the admission's own when none was loaded, is
-- updated when the texts changed; an admission without a sheet gets one.
CREATE PROCEDURE STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet
    @IDNum varchar(20),
    @Instructions varchar(4000),
    @Medications varchar(4000),
    @UserID varchar(20),
    @EncodedBy varchar(20),
    @CheckUpTo varchar(200),
    @CheckUpInOn varchar(200),
    @Changed varchar(5),
    @TransNum int
AS
UPDATE STATION..tbNurseDischargeInstructions
   SET Instructions = @Instructions, Medications = @Medications, CheckUpTo = @CheckUpTo,
       CheckUpInOn = @CheckUpInOn, UserID = @UserID, TransDate = GETDATE()
 WHERE IDNum = @IDNum AND (TransNum = @TransNum OR @TransNum = 0) AND @Changed = 'True';
INSERT INTO STATION..tbNurseDischargeInstructions (IDNum, Instructions, Medications, CheckUpTo, CheckUpInOn, UserID, TransDate)
SELECT @IDNum, @Instructions, @Medications, @CheckUpTo, @CheckUpInOn, @EncodedBy, GETDATE()
WHERE NOT EXISTS (SELECT 1 FROM STATION..tbNurseDischargeInstructions WHERE IDNum = @IDNum);

-- Revokes one line of a transcription note while the pharmacy has not
-- processed it.
CREATE PROCEDURE STATION..sp_Nurse_RevokeTranscriptionNotes
    @IDNum varchar(20),
    @ItemID varchar(20),
    @AssessNum varchar(20)
AS
UPDATE STATION..tbNurseTranscription
SET RecordStatus = 'R', RevokeDate = GETDATE()
WHERE IDNum = @IDNum AND ItemID = @ItemID AND AssessNum = @AssessNum
  AND ISNULL(RecordStatus, '') = '' AND ISNULL(OrderNum, '') = '';

-- Revokes an open assessment (every line of the number); a processed or
-- already revoked one stays as it is.
CREATE PROCEDURE STATION..sp_Nurse_Revoke_Assessment
    @IDNum varchar(20),
    @RefID varchar(20),
    @UserID varchar(20),
    @Reason varchar(500)
AS
UPDATE BILLING..tbCashAssessment
SET Status = 'REVOKED', RevokedBy = @UserID, RevokeReason = @Reason, RevokeDate = GETDATE()
WHERE IDNum = @IDNum AND Refnum = @RefID
  AND ISNULL(Status, '') NOT IN ('Given', 'REVOKED');

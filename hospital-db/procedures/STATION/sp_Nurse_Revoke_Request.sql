-- Revokes a request that is still pending; a processed or revoked one is
-- left as it is.
CREATE PROCEDURE STATION..sp_Nurse_Revoke_Request
    @RequestNum varchar(20),
    @UserID varchar(20),
    @Remarks varchar(200)
AS
UPDATE STATION..tbNurseCommunicationFile
SET RecordStatus = 'R', RevokeBy = @UserID, RevokeDate = GETDATE(), RevokeRemarks = @Remarks
WHERE RequestNum = @RequestNum AND ISNULL(RecordStatus, '') = '';

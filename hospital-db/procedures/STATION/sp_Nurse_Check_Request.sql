-- The state of one request: who sent it, and whether and by whom it was
-- processed ('X') or revoked ('R').
CREATE PROCEDURE STATION..sp_Nurse_Check_Request
    @RequestNum varchar(20)
AS
SELECT StationID, RecordStatus, RevokeBy, RevokeDate, ProcessBy, ProcessDate
FROM STATION..tbNurseCommunicationFile
WHERE RequestNum = @RequestNum;

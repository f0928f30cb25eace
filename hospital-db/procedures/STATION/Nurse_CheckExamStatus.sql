-- The ward's pending request for the same item of the same section, if any:
-- the program tells the nurse when it was requested.
CREATE PROCEDURE STATION..Nurse_CheckExamStatus
    @IDNum varchar(20),
    @ItemID varchar(20),
    @RevenueID varchar(10)
AS
SELECT TOP 1 RequestDate AS Requestdate, RequestNum, StationID
FROM STATION..tbNurseCommunicationFile
WHERE IDNum = @IDNum AND ItemID = @ItemID AND RevenueID = @RevenueID
  AND ISNULL(RecordStatus, '') = ''
ORDER BY RequestDate DESC;

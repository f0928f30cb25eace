-- The admission's requests to the sections that are still pending.
CREATE PROCEDURE STATION..List_PendingRequest
    @IDNum varchar(20)
AS
SELECT RequestNum, RevenueID, ItemID, Description, RequestDate
FROM STATION..tbNurseCommunicationFile
WHERE IDNum = @IDNum AND ISNULL(RecordStatus, '') = ''
ORDER BY RequestDate;

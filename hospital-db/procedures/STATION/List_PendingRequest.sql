-- The admission's requests to the sections that are still pending, by the
-- program's own rule of a pending request.
CREATE PROCEDURE STATION..List_PendingRequest
    @IDNum varchar(20)
AS
SELECT NC.RequestNum, NC.RevenueID, NC.ItemID, NC.Description, NC.RequestDate
FROM STATION..tbNurseCommunicationFile NC
WHERE NC.IDNum = @IDNum AND $(PendingRequest)
ORDER BY NC.RequestDate;

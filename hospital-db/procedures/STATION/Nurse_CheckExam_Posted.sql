-- The same item of the same section processed today (server date), if any.
CREATE PROCEDURE STATION..Nurse_CheckExam_Posted
    @IDNum varchar(20),
    @ItemID varchar(20),
    @RevenueID varchar(10)
AS
SELECT TOP 1 ProcessDate, ProcessBy, RequestNum
FROM STATION..tbNurseCommunicationFile
WHERE IDNum = @IDNum AND ItemID = @ItemID AND RevenueID = @RevenueID
  AND RecordStatus = 'X'
  AND DATEDIFF(day, ProcessDate, GETDATE()) = 0
ORDER BY ProcessDate DESC;

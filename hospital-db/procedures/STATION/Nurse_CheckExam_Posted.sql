-- The same item of the same section processed today (server date): every
-- exam request processed today and every charge of the department posted
-- today (not a reversal), the newest first.
CREATE PROCEDURE STATION..Nurse_CheckExam_Posted
    @IDNum varchar(20),
    @ItemID varchar(20),
    @RevenueID varchar(10)
AS
SELECT ProcessDate, ProcessBy, RequestNum
FROM (SELECT ProcessDate, ProcessBy, RequestNum
      FROM STATION..tbNurseCommunicationFile
      WHERE IDNum = @IDNum AND ItemID = @ItemID AND RevenueID = @RevenueID
        AND RecordStatus = 'X'
        AND DATEDIFF(day, ProcessDate, GETDATE()) = 0
      UNION ALL
      SELECT TransDate AS ProcessDate, UserID AS ProcessBy, ReferenceNum AS RequestNum
      FROM STATION..tbNurseLogBook
      WHERE IDNum = @IDNum AND ItemID = @ItemID AND RevenueID = @RevenueID
        AND RecordStatus = 'X' AND Quantity > 0
        AND DATEDIFF(day, TransDate, GETDATE()) = 0) P
ORDER BY ProcessDate DESC;

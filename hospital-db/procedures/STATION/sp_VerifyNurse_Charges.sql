-- The net amount of an item of a slip: what was posted less what was
-- revoked (0 once it is revoked).
CREATE PROCEDURE STATION..sp_VerifyNurse_Charges
    @IDNum varchar(20),
    @ItemID varchar(20),
    @RefNum varchar(20),
    @RevenueID varchar(10)
AS
SELECT SUM(Amount) AS Amount
FROM STATION..tbNurseLogBook
WHERE IDNum = @IDNum AND ItemID = @ItemID AND ReferenceNum = @RefNum AND RevenueID = @RevenueID
  AND RecordStatus = 'X'
HAVING COUNT(*) > 0;

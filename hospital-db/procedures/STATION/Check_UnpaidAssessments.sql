-- The unpaid cash-assessment lines of an admission in one department (its
-- revenue code): a line neither paid ('Given') nor revoked.
CREATE PROCEDURE STATION..Check_UnpaidAssessments
    @IDNum varchar(20),
    @DeptCode varchar(10)
AS
SELECT Refnum, IDNum, RevenueID, ItemID, Amount
FROM BILLING..tbCashAssessment
WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND RevenueID = @DeptCode
  AND ISNULL(Status, '') NOT IN ('Given', 'REVOKED');

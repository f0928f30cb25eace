-- The assessments of an admission, one row per line, newest first (11
-- columns). 'CASH' lists the walk-ins of the last seven days.
CREATE PROCEDURE STATION..sp_NWX_AssessmentStatus
    @IDNum varchar(20)
AS
SELECT A.Refnum AS RefID, A.PatientName, A.RevenueID, A.ItemID, A.Amount, A.Refnum AS AssessNum, A.Quantity,
       ISNULL(R.ItemName, A.RevenueID) AS Description, A.TransDate, A.UserID, ISNULL(A.Status, '') AS Status
FROM BILLING..tbCashAssessment A
LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = A.RevenueID
WHERE A.IDNum = @IDNum
  AND (@IDNum <> 'CASH' OR A.TransDate >= DATEADD(day, -7, GETDATE()))
ORDER BY A.TransDate DESC, A.Refnum DESC;

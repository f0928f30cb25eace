-- The cash assessments of an admission, newest first, as the chart's
-- Nurses Activity page lists them (11 columns). The second argument ('WX')
-- asks for the assessment window's form; until that window exists it gets
-- the same list.
CREATE PROCEDURE STATION..sp_Nurse_Clinical_AssessmentStatus
    @IDNum varchar(20),
    @Mode varchar(5) = ''
AS
SELECT A.IDNum, A.RevenueID, A.Refnum AS [Ref. No.], A.ItemID, A.Amount, A.Quantity, A.TransDate,
       ISNULL(R.ItemName, A.RevenueID) AS [Department],
       CONVERT(varchar(10), A.TransDate, 101) AS [Date], A.RecordStatus,
       CASE WHEN A.RecordStatus = 'P' THEN 'PAID' ELSE 'UNPAID' END AS [Status]
FROM BILLING..tbCashAssessment A
LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = A.RevenueID
WHERE A.IDNum = @IDNum
ORDER BY A.TransDate DESC;

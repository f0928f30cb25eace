-- The days the admission's laboratory results span: the number of day
-- columns of the results table (first to last result day) and the first
-- day. No row when the admission has no result.
CREATE PROCEDURE STATION..sp_Nurse_GetPatient_LabResult_MaxCol
    @IDNum varchar(20)
AS
SELECT DATEDIFF(day, MIN(R.ResultDate), MAX(R.ResultDate)) + 1 AS maxcol,
       CONVERT(datetime, CONVERT(varchar(10), MIN(R.ResultDate), 121)) AS StartDate
FROM LABORATORY..tbLabResult R
WHERE R.IDNum = LTRIM(RTRIM(@IDNum)) AND R.ResultDate IS NOT NULL
GROUP BY R.IDNum;

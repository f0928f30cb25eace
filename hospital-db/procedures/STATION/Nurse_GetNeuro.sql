-- The admission's neurology examinations with their result files.
CREATE PROCEDURE STATION..Nurse_GetNeuro
    @IDNum varchar(20)
AS
SELECT R.Code, R.Description, R.RequestDate AS [Request Date/Time], R.ChargeSlip AS [Charge Slip],
       R.RequestNum AS [Request No.], R.Section, R.FileNumber AS [File Number]
FROM NEUROLOGY..tbNeuroResult R
WHERE R.IDNum = @IDNum
ORDER BY R.RequestDate, R.FileNumber;

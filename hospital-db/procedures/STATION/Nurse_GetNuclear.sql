-- The admission's nuclear-medicine results.
CREATE PROCEDURE STATION..Nurse_GetNuclear
    @IDNum varchar(20)
AS
SELECT R.RequestNum AS [TRANS. NO.], R.ExamName AS [EXAM. NAME], R.RequestDate AS [TRANS. DATE],
       R.ResultDate AS [RESULT DATE], R.DrLastName AS [DR. LASTNAME], R.DrFirstName AS [DR. FIRSTNAME],
       R.DrMiddleName AS [Dr. MiddleName], R.Interpretation
FROM NUCLEAR..tbNMResult R
WHERE R.IDNum = @IDNum
ORDER BY R.RequestDate, R.RequestNum;

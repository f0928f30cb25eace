-- The admission's rehabilitation-medicine results.
CREATE PROCEDURE STATION..Nurse_GetPT
    @IDNum varchar(20)
AS
SELECT R.RefNum AS [REF. NO], R.RequestNum AS [REQ. NO], R.ExamName AS [EXAM. NAME],
       R.ResultDate AS [RESULT DATE], R.Result AS result, R.InitialEvaluation AS INITIALEVALUATION,
       R.Endorsement
FROM REHAB..tbPTResult R
WHERE R.IDNum = @IDNum
ORDER BY R.ResultDate, R.RefNum;

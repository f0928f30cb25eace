-- The exams of a heart-station package request, each with its form.
CREATE PROCEDURE STATION..sp_Nurse_HS_Result_PackageExams
    @IDNum varchar(20),
    @RequestNum varchar(20)
AS
SELECT R.FormType, R.RequestNum, R.ExamName
FROM HEARTSTATION..tbHSResult R
WHERE R.IDNum = LTRIM(RTRIM(@IDNum)) AND R.PackageRequestNum = LTRIM(RTRIM(@RequestNum))
ORDER BY R.RequestDate, R.RequestNum;

-- The admission's heart-station results: single exams with their form and
-- package requests (no form); the exams of a package are listed through
-- their package.
CREATE PROCEDURE STATION..Nurse_GetHrt
    @IDNum varchar(20)
AS
SELECT R.RequestNum AS [Request No.], R.ExamName AS [EXAMINATION NAME], R.RequestDate AS [TRANS. DATE],
       R.ResultDate AS [RESULT DATE], R.FormType AS Form, R.AttendingDr AS [ATTN. DOCTOR],
       R.Cardiologist AS CARDIOLOGIST
FROM HEARTSTATION..tbHSResult R
WHERE R.IDNum = @IDNum AND R.PackageRequestNum IS NULL
ORDER BY R.RequestDate, R.RequestNum;

-- The admission's laboratory results for the table by day: by section, the
-- results of one examination together, each examination's in date order.
CREATE PROCEDURE STATION..sp_Nurse_GetPatient_LabResult_NormalValues
    @IDNum varchar(20)
AS
SELECT R.SectionName AS Section, R.LabExam AS Exam, R.NormalValue, R.ResultDate AS Resultdate,
       R.Result AS result, R.LabExamID
FROM LABORATORY..tbLabResult R
WHERE R.IDNum = LTRIM(RTRIM(@IDNum))
ORDER BY R.SectionName, R.LabExam, R.ResultDate, R.ResultID;

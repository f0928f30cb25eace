-- The member exams of a laboratory profile; no row when the exam is not a
-- profile.
CREATE PROCEDURE STATION..sp_Nurse_Get_ProfileList
    @ExamID varchar(20)
AS
SELECT P.ExamID, M.LabExam AS ExamName, P.ProfileID, F.LabExam AS ProfileName
FROM BUILD_FILE..tbCoLabProfile P
LEFT OUTER JOIN BUILD_FILE..tbCoLabExam M ON M.LabexamID = P.ExamID
LEFT OUTER JOIN BUILD_FILE..tbCoLabExam F ON F.LabexamID = P.ProfileID
WHERE P.ProfileID = @ExamID
ORDER BY P.SortOrder, P.ExamID;

-- The professional fee of an exam for a price class; no row when the exam
-- has none for that class.
CREATE PROCEDURE Station..Nurse_GetPFAmountByClass
    @ExamID varchar(20),
    @RoomClass varchar(1)
AS
SELECT Rate
FROM BUILD_FILE..tbCoExamPFByClass
WHERE ExamID = @ExamID AND RoomClass = @RoomClass;

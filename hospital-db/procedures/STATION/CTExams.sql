-- A section's catalogue as its pick-list reads it.
CREATE PROCEDURE STATION..CTExams
AS
SELECT Status, CtExam AS Description, CtExamID AS Code
FROM BUILD_FILE..tbCoCTExam;

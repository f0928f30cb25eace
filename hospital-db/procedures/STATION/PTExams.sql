-- A section's catalogue as its pick-list reads it.
CREATE PROCEDURE STATION..PTExams
AS
SELECT Status, PTExam AS Description, PTExamID AS Code
FROM BUILD_FILE..tbCoPTExam;

-- A section's catalogue as its pick-list reads it.
CREATE PROCEDURE STATION..HSExams
AS
SELECT Status, HSExam AS Description, HSExamID AS Code
FROM BUILD_FILE..tbCoHSExam;

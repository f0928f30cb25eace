-- A section's catalogue as its pick-list reads it.
CREATE PROCEDURE STATION..NuclearExams
AS
SELECT Status, NucExam AS Description, NucExamID AS Code
FROM BUILD_FILE..tbCoNucExam;

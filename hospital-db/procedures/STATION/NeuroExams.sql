-- A section's catalogue as its pick-list reads it.
CREATE PROCEDURE STATION..NeuroExams
AS
SELECT Status, NeuroExam AS Description, NeuroExamID AS Code
FROM BUILD_FILE..tbCoNeuroExam;

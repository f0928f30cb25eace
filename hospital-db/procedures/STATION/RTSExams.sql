-- A section's catalogue as its pick-list reads it.
CREATE PROCEDURE STATION..RTSExams
AS
SELECT Status, RTSExam AS Description, RTSExamID AS Code
FROM BUILD_FILE..tbCoRTSExam;

-- A section's catalogue as its pick-list reads it.
CREATE PROCEDURE STATION..AudioExams
AS
SELECT Status, AudioExam AS Description, AudioExamID AS Code
FROM BUILD_FILE..tbCoAudioExam;

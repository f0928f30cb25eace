-- The ultrasound catalogue as the chart's exam lists read it.
CREATE PROCEDURE STATION..UltraExams
AS
SELECT Status, UltraExam AS Description, UltraexamID AS Code, Common
FROM BUILD_FILE..tbCoUltraExam;

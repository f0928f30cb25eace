-- The x-ray catalogue as the chart's exam lists read it.
CREATE PROCEDURE STATION..XrayExams
AS
SELECT Status, XrayExam AS Description, XrayexamID AS Code, Common
FROM BUILD_FILE..tbCoXrayExam;

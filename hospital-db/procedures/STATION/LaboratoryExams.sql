-- The laboratory catalogue as the chart's exam lists read it.
CREATE PROCEDURE STATION..LaboratoryExams
AS
SELECT Status, LabExam AS Description, LabexamID AS Code, LabSectionID AS sectioncode, Common
FROM BUILD_FILE..tbCoLabExam;

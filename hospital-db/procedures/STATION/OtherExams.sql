-- The service sections of the chart's "Other Departments" list.
CREATE PROCEDURE STATION..OtherExams
AS
SELECT RevenueID, ItemName
FROM STATION..tbNurseOtherExams;

-- A row when the admission has lasted 24 hours by the server's clock.
CREATE PROCEDURE STATION..CheckIfStayedOneDay
    @IDNum varchar(20)
AS
SELECT IDNum
FROM PATIENT_DATA..tbPatient
WHERE IDNum = @IDNum AND DATEADD(hour, 24, AdmDate) <= GETDATE();

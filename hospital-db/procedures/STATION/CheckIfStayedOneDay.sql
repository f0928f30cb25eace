-- A row when the stay has lasted 24 hours by the server's clock: an
-- admission, or an emergency-room or out-patient visit (tbOutPatient).
CREATE PROCEDURE STATION..CheckIfStayedOneDay
    @IDNum varchar(20)
AS
SELECT IDNum
FROM PATIENT_DATA..tbPatient
WHERE IDNum = @IDNum AND DATEADD(hour, 24, AdmDate) <= GETDATE()
UNION ALL
SELECT IDNum
FROM PATIENT_DATA..tbOutPatient
WHERE IDNum = @IDNum AND DATEADD(hour, 24, AdmDate) <= GETDATE();

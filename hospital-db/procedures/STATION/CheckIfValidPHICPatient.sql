-- A row when the admission's patient is a valid national health insurance
-- member for this stay.
CREATE PROCEDURE STATION..CheckIfValidPHICPatient
    @IDNum varchar(20)
AS
SELECT IDNum
FROM STATION..tbNursePatientClass
WHERE IDNum = @IDNum AND PHICMember = 1;

-- Whether the admission's patient is international ('Y').
CREATE PROCEDURE STATION..CheckIfInternational
    @IDNum varchar(20)
AS
SELECT isInternational
FROM STATION..tbNursePatientClass
WHERE IDNum = @IDNum;

-- The radiology class of the admission's patient ('P' = HMO member).
CREATE PROCEDURE RADIOLOGY..Radiology_CheckIfHMO
    @IDNum varchar(20)
AS
SELECT Class
FROM RADIOLOGY..tbRadPatientClass
WHERE IDNum = @IDNum;

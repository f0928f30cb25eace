-- The operation procedures posted to an admission, in the order they were
-- posted; read by position.
CREATE PROCEDURE STATION..sp_Get_Patient_CurrentPostedProcedure
    @IDNum varchar(20)
AS
SELECT RVSCode AS [RVS Code], Description, RUV AS [RUV Points], OperationDate AS [Operation Date],
       HospitalFee AS [Hospital Fee], ProfessionalFee AS [Professional Fee], CaseRate AS [Case Rate]
FROM STATION..tbNursePostedProcedure
WHERE IdNum = LTRIM(RTRIM(@IDNum))
ORDER BY OperationDate, RVSCode;

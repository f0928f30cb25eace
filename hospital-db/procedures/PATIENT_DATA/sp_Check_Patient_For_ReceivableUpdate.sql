-- Whether late charges may still be posted: 1 while billing has not
-- invoiced the account, 0 once it has.
CREATE PROCEDURE PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate
    @IDNum varchar(20)
AS
SELECT IsReceivableUpdate FROM PATIENT_DATA..tbPatient WHERE IDNum = @IDNum
UNION ALL
SELECT IsReceivableUpdate FROM PATIENT_DATA..tbOutPatient WHERE IDNum = @IDNum;

-- The rate type of an out-patient or emergency-room visit.
CREATE PROCEDURE PATIENT_DATA..sp_Get_OPD_Classification
    @IDNum varchar(20)
AS
SELECT RateType
FROM BILLING..tbBillOPDClassification
WHERE IDNum = @IDNum;

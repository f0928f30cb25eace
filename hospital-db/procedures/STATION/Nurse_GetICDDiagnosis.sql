-- The final diagnoses saved with an admission's discharge order, in order;
-- the ICD code alone (the order's grid fills the rest).
CREATE PROCEDURE STATION..Nurse_GetICDDiagnosis
    @IDNum varchar(20)
AS
SELECT DIAGNOSISID AS ICD
FROM PATIENT_DATA..TBPATIENTDIAGNOSIS
WHERE IDNUM = @IDNum
ORDER BY ORDERNUMBER;

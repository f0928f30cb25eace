-- A row when billing placed any department of the account on cash basis
-- (the patient list's rule: an Okey flag of 0).
CREATE PROCEDURE Station..sp_Nurse_Check_Patient_If_CashBasis
    @IDNum varchar(20),
    @PatientType varchar(1) = 'I'
AS
SELECT X.IDNum
FROM PATIENT_DATA..tbPatient2 X
WHERE X.IDNum = @IDNum
  AND (ISNULL(X.OkeyWX, 0) = 0 OR X.OkeyLab = 0 OR X.OkeyXray = 0 OR X.OkeyUltra = 0 OR X.OkeyCT = 0
       OR X.OkeyPT = 0 OR X.OkeyHS = 0 OR X.OkeyRTS = 0 OR X.OkeyNU = 0 OR X.OkeyAU = 0
       OR X.OkeyPH = 0 OR X.OkeyCS = 0);

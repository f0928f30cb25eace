-- The clinical departments whose requests the admission must pay before the
-- service: those billing placed on cash basis for it, or every clinical
-- department when the ward may assess without that condition
-- (@WithoutValidation 1). Code and name, in the catalogue's order.
CREATE PROCEDURE STATION..sp_Nurse_Get_Assess_ClinicalDeparment
    @IDNum varchar(20),
    @WithoutValidation int = 0
AS
SELECT R.RevenueID, R.ItemName
FROM BUILD_FILE..tbCoRevenueCode R
LEFT OUTER JOIN PATIENT_DATA..tbPatient2 X ON X.IDNum = @IDNum
WHERE (R.RevenueID = 'LB' AND (@WithoutValidation = 1 OR X.OkeyLab = 0))
   OR (R.RevenueID = 'XR' AND (@WithoutValidation = 1 OR X.OkeyXray = 0))
   OR (R.RevenueID = 'US' AND (@WithoutValidation = 1 OR X.OkeyUltra = 0))
   OR (R.RevenueID = 'CT' AND (@WithoutValidation = 1 OR X.OkeyCT = 0))
   OR (R.RevenueID = 'PT' AND (@WithoutValidation = 1 OR X.OkeyPT = 0))
   OR (R.RevenueID = 'HS' AND (@WithoutValidation = 1 OR X.OkeyHS = 0))
   OR (R.RevenueID = 'NU' AND (@WithoutValidation = 1 OR X.OkeyNU = 0))
   OR (R.RevenueID = 'PA' AND (@WithoutValidation = 1 OR X.OkeyRTS = 0))
ORDER BY R.RevenueID;

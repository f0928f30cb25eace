-- The billing transactions of an admission, for the CDF figures of kidney
-- patients. The second argument is not used for an admission.
CREATE PROCEDURE BILLING..sp_billing_search_for_patient_transactions_Kidney
    @IDNum varchar(20),
    @OPDIDNum varchar(20)
AS
SELECT RevenueID, Amount, ItemID, DrCr, LGRP, LocationID, hemorequest
FROM BILLING..tbBillPatientTransaction
WHERE IdNum = LTRIM(RTRIM(@IDNum))
ORDER BY TransID;

-- The billing transactions of an emergency-room or out-patient visit (the
-- second argument), for the CDF figures of kidney patients.
CREATE PROCEDURE BILLING..sp_billing_search_for_patient_transactions_Kidney_Consolidated
    @IDNum varchar(20),
    @OPDIDNum varchar(20)
AS
SELECT RevenueID, Amount, ItemID, DrCr, LGRP, LocationID, hemorequest
FROM BILLING..tbBillPatientTransaction
WHERE IdNum = LTRIM(RTRIM(@OPDIDNum))
ORDER BY TransID;

-- The billing transactions of an admission, for the CDF figures of kidney
-- patients: billing's transactions held under the admission's number (the
-- shared list of the kidney searches). The statement of account reads the
-- same rows, so that both show one hospital bill. The second argument is
-- not used for an admission.
CREATE PROCEDURE BILLING..sp_billing_search_for_patient_transactions_Kidney
    @IDNum varchar(20),
    @OPDIDNum varchar(20)
AS
SELECT RevenueID, Amount, ItemID, DrCr, LGRP, LocationID, hemorequest
FROM $(KidneyBillingTransactions) T
WHERE T.BillIDNum = LTRIM(RTRIM(@IDNum))
ORDER BY T.Source, T.Seq;

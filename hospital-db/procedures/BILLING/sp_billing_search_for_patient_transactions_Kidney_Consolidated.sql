-- The billing transactions of an emergency-room or out-patient visit (the
-- second argument), for the CDF figures of kidney patients: the same list
-- the admission's search reads (the shared list of the kidney searches),
-- for the visit's number, under which billing holds all of a visit's rows.
-- The statement of account reads the same rows, so that both show one
-- hospital bill for a visit as for a stay. The first argument is not used
-- for a visit.
CREATE PROCEDURE BILLING..sp_billing_search_for_patient_transactions_Kidney_Consolidated
    @IDNum varchar(20),
    @OPDIDNum varchar(20)
AS
SELECT RevenueID, Amount, ItemID, DrCr, LGRP, LocationID, hemorequest
FROM $(KidneyBillingTransactions) T
WHERE T.BillIDNum = LTRIM(RTRIM(@OPDIDNum))
ORDER BY T.Source, T.Seq;

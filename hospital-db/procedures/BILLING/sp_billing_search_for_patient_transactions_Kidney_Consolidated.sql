-- The billing transactions of an emergency-room or out-patient visit (the
-- second argument), for the CDF figures of kidney patients: the same rows
-- the admission's search reads (billing's own transactions, the ward's
-- postings on the daily bill, the doctors' fees the discharge order sent),
-- all of which billing holds under the visit's number. The statement of
-- account reads the same rows, so that both show one hospital bill for a
-- visit as for a stay. The first argument is not used for a visit.
CREATE PROCEDURE BILLING..sp_billing_search_for_patient_transactions_Kidney_Consolidated
    @IDNum varchar(20),
    @OPDIDNum varchar(20)
AS
SELECT RevenueID, Amount, ItemID, DrCr, LGRP, LocationID, hemorequest
FROM (
    SELECT 0 AS Source, TransID AS Seq, RevenueID, Amount, ItemID, DrCr, LGRP, LocationID, hemorequest
    FROM BILLING..tbBillPatientTransaction
    WHERE IdNum = LTRIM(RTRIM(@OPDIDNum))
    UNION ALL
    SELECT 1, 0, RevenueID, Amount, ItemID, 'C', 'I', '', NULL
    FROM BILLING..tbBillDailyBill
    WHERE IDNum = LTRIM(RTRIM(@OPDIDNum))
    UNION ALL
    SELECT 2, ORDERNUMBER, 'MD', PF, DOCTORID, 'P', 'I', '', NULL
    FROM STATION..TBNURSEPROFFEES
    WHERE IDNUM = LTRIM(RTRIM(@OPDIDNum))
) T
ORDER BY Source, Seq;

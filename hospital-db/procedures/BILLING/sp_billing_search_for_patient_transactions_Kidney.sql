-- The billing transactions of an admission, for the CDF figures of kidney
-- patients: billing's own transactions (rooms, doctors' fees, discounts,
-- payments ...), the ward's postings on the daily bill and the doctors'
-- fees the discharge order sent, all of which billing holds for the same
-- admission. The statement of account reads the same rows, so that both
-- show one hospital bill. The second argument is not used for an admission.
CREATE PROCEDURE BILLING..sp_billing_search_for_patient_transactions_Kidney
    @IDNum varchar(20),
    @OPDIDNum varchar(20)
AS
SELECT RevenueID, Amount, ItemID, DrCr, LGRP, LocationID, hemorequest
FROM (
    SELECT 0 AS Source, TransID AS Seq, RevenueID, Amount, ItemID, DrCr, LGRP, LocationID, hemorequest
    FROM BILLING..tbBillPatientTransaction
    WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT 1, 0, RevenueID, Amount, ItemID, 'C', 'I', '', NULL
    FROM BILLING..tbBillDailyBill
    WHERE IDNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT 2, ORDERNUMBER, 'MD', PF, DOCTORID, 'P', 'I', '', NULL
    FROM STATION..TBNURSEPROFFEES
    WHERE IDNUM = LTRIM(RTRIM(@IDNum))
) T
ORDER BY Source, Seq;

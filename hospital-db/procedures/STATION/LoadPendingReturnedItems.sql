-- The return requests of an admission, medicines and supplies alike, newest
-- first: pending ones (no status) read "PENDING", revoked ones "REVOKED",
-- the others "PROCESSED". A row without a status is listed only while it is
-- an open request: a return the ward posted itself (its credit memo is on
-- the patient's stock card) was never a request.
CREATE PROCEDURE STATION..LoadPendingReturnedItems
    @IDNum varchar(20)
AS
SELECT CR.RequestDate AS "Date/Time Requested", CR.ChargeSlip AS "Ref. No.", CR.ItemID AS Code,
    ISNULL(M.ItemName, '') AS Description, CR.QtyReturned AS Qty, CR.Amount AS "Net Amount",
    CASE WHEN ISNULL(CR.RecordStatus, '') = '' THEN 'PENDING' WHEN CR.RecordStatus = 'R' THEN 'REVOKED' ELSE 'PROCESSED' END AS Status,
    CR.CreditMemo AS "Credit Memo"
FROM INVENTORY..TBPHARMACOMMUNICATION CR
LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = CR.ItemID
WHERE CR.IDNum = @IDNum
  AND (ISNULL(CR.RecordStatus, '') <> '' OR $(OpenReturnRequest))
ORDER BY CR.RequestDate DESC;

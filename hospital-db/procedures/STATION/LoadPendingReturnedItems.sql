-- The return requests of an admission, newest first: pending ones (no
-- status) read "PENDING", revoked ones "REVOKED", the others "PROCESSED".
-- A return the ward posted itself (its credit memo is on the patient's stock
-- card while the file row has no status) was never a request and is not
-- listed. With a revenue ('PC' medicines, 'CC' supplies) only that kind.
CREATE PROCEDURE STATION..LoadPendingReturnedItems
    @IDNum varchar(20),
    @RevenueID varchar(10) = ''
AS
SELECT C.RequestDate AS "Date/Time Requested", C.ChargeSlip AS "Ref. No.", C.ItemID AS Code,
    ISNULL(M.ItemName, '') AS Description, C.QtyReturned AS Qty, C.Amount AS "Net Amount",
    CASE WHEN ISNULL(C.RecordStatus, '') = '' THEN 'PENDING' WHEN C.RecordStatus = 'R' THEN 'REVOKED' ELSE 'PROCESSED' END AS Status,
    C.CreditMemo AS "Credit Memo"
FROM INVENTORY..TBPHARMACOMMUNICATION C
LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = C.ItemID
WHERE C.IDNum = @IDNum
  AND (ISNULL(@RevenueID, '') = '' OR C.RevenueID = @RevenueID)
  AND NOT (ISNULL(C.RecordStatus, '') = ''
           AND EXISTS (SELECT 1 FROM INVENTORY..tbInvStockcard S
                       WHERE S.IDNum = C.IDNum AND S.ItemID = C.ItemID AND S.CreditMemoNum = C.CreditMemo))
ORDER BY C.RequestDate DESC;

-- The return requests of an admission, newest first: pending ones (no
-- status) read "PENDING", revoked ones "REVOKED", the others "PROCESSED".
CREATE PROCEDURE STATION..LoadPendingReturnedItems
    @IDNum varchar(20)
AS
SELECT C.RequestDate AS "Date/Time Requested", C.ChargeSlip AS "Ref. No.", C.ItemID AS Code,
    ISNULL(M.ItemName, '') AS Description, C.QtyReturned AS Qty, C.Amount AS "Net Amount",
    CASE WHEN ISNULL(C.RecordStatus, '') = '' THEN 'PENDING' WHEN C.RecordStatus = 'R' THEN 'REVOKED' ELSE 'PROCESSED' END AS Status,
    C.CreditMemo AS "Credit Memo"
FROM INVENTORY..TBPHARMACOMMUNICATION C
LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = C.ItemID
WHERE C.IDNum = @IDNum
ORDER BY C.RequestDate DESC;

-- Revokes a request that is still pending; a processed or revoked one is
-- left as it is. A request that was charged to the patient's bill when it
-- was ordered (direct charging) has that charge reversed by a line of the
-- opposite sign under the same reference, so that the bill is as it was
-- before the order. The charge reversed is the request's own, its quantity
-- and amount as it was charged: the laboratory charges every line of a save
-- under one reference, and a second request of the same exam there keeps
-- its charge. Nothing is reversed once the bill holds nothing of the exam
-- under that reference.
CREATE PROCEDURE STATION..sp_Nurse_Revoke_Request
    @RequestNum varchar(20),
    @UserID varchar(20),
    @Remarks varchar(200)
AS
INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID)
SELECT B.Refnum, B.IDNum, B.RevenueID, B.ItemID, -C.Quantity, -C.Amount, GETDATE(), @UserID
FROM STATION..tbNurseCommunicationFile C
INNER JOIN BILLING..tbBillDailyBill B
    ON B.IDNum = C.IDNum AND B.RevenueID = C.RevenueID AND B.ItemID = C.ItemID
   AND (B.Refnum = C.RequestNum OR B.Refnum = C.ReferenceNum)
WHERE C.RequestNum = @RequestNum AND ISNULL(C.RecordStatus, '') = '' AND C.Charged = 1
GROUP BY B.Refnum, B.IDNum, B.RevenueID, B.ItemID, C.Quantity, C.Amount
HAVING SUM(B.Amount) <> 0 OR SUM(B.Quantity) <> 0;
UPDATE STATION..tbNurseCommunicationFile
SET RecordStatus = 'R', RevokeBy = @UserID, RevokeDate = GETDATE(), RevokeRemarks = @Remarks
WHERE RequestNum = @RequestNum AND ISNULL(RecordStatus, '') = '';

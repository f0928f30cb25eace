-- The stock movements of one medicine of the admission under one charge
-- slip (mode 3: the ward's view of a posting transaction): the issue and
-- any return or revocation against it (a revocation, TransType 'D', is
-- no return: it is named as such).
CREATE PROCEDURE INVENTORY..Drug_ListPostedDrugs
    @IDNum varchar(20),
    @Mode varchar(2),
    @ItemID varchar(20),
    @RefNum varchar(20)
AS
SELECT S.TransDate AS [Trans. Date], ISNULL(S.LocationID, '') AS Location, ISNULL(S.UserID, '') AS [Issued By],
       S.ItemID AS Code, ISNULL(I.ItemName, '') AS Description,
       CASE WHEN S.TransType = 'D' THEN 'REVOKED' WHEN S.Quantity < 0 THEN 'RETURN' ELSE 'ISSUE' END AS [Transaction],
       S.Quantity AS Qty, S.Amount, S.Refnum, ISNULL(S.DosageID, '') AS Dosage, ISNULL(S.RoomID, '') AS Room,
       ISNULL(S.RevenueID, '') AS Revenue, S.SequenceNumber
FROM INVENTORY..tbInvStockcard S
LEFT JOIN INVENTORY..tbInvMaster I ON I.ItemID = S.ItemID
WHERE S.IDNum = @IDNum AND S.ItemID = @ItemID AND S.Refnum = @RefNum
ORDER BY S.TransDate, S.SequenceNumber;
